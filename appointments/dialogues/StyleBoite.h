#pragma once
// The look of the appointment book's dialogs: fixed size, no minimise or maximise button, absent
// from the task bar, centred on the window that opens them.
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"

namespace appointments {

namespace carnet {

inline void StyleBoite(platform::ui::Form& f) {
    f.setFixedSize(f.size());
    f.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

inline void CentreSur(platform::ui::Form& f, const QWidget* proprietaire) {
    if (!proprietaire) return;
    const QRect r = proprietaire->frameGeometry();
    f.QWidget::move(r.center() - QPoint(f.QWidget::width() / 2, f.QWidget::height() / 2));
}

// A dialog opened from window `depuis`, from the registry that loaded it.
template <class F>
F& BoiteDe(const platform::ui::Form& depuis) {
    return (depuis.registry() ? *depuis.registry() : platform::ui::forms()).get<F>();
}

}  // namespace carnet

}  // namespace appointments
