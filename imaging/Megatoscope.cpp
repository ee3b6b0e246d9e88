/*
 * Sets up a white form that takes its window state on loading, and shows it modally through the
 * form registry.
 */
#include "imaging/Megatoscope.h"

#include "platform/ui/FormRegistry.h"

namespace imaging {

Megatoscope::Megatoscope() : Form(QStringLiteral("Megatoscope"), QStringLiteral("Mégatoscope"), 9600, 7200) {
    setBackColor(0xFFFFFF);
    setMinMaxButtons(false, false);
    setMoveable(false);
}

void Megatoscope::onLoad() { setWindowState(2); }

void AfficheMegatoscope() { platform::ui::form<Megatoscope>().show(platform::ui::vbModal); }

}  // namespace imaging
