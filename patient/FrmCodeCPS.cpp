/*
 * Collects a short secret code and lends it to the caller once. The window hides itself instead of
 * unloading, so the text is still in the box when PrendCode fetches it and wipes it. Each
 * activation also empties the box, so a code left over from an earlier showing is not offered
 * again.
 */
#include "patient/FrmCodeCPS.h"

using namespace platform::ui;

namespace patient {

FrmCodeCPS::FrmCodeCPS() : Form(QStringLiteral("FrmCodeCPS"), QStringLiteral("Code de la carte PS"), 4680, 1995) {
    build({{LblCode, "LblCode", QStringLiteral("Saississez votre code confidentiel"), 720, 360, 3375, 495},
           {TxtCodeCPS, "TxtCodeCPS", QString(), 1680, 1080, 1215, 425}});
    setBackColor(0x00C000);
    LblCode->setBackStyle(0);
    LblCode->setForeColor(0xC00000);
    for (Control* c : std::initializer_list<Control*>{LblCode, TxtCodeCPS}) {
        c->setFontName(QStringLiteral("Times New Roman"));
        c->setFontSize(12);
    }
    TxtCodeCPS->setBackColor(vbWhite);
    TxtCodeCPS->setPasswordChar(QStringLiteral("*"));
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(TxtCodeCPS, &Control::keyUp, this, [this](int&, int) { TxtCodeCPS_KeyUp(); });
}

void FrmCodeCPS::onActivate() { TxtCodeCPS->setText(QString()); }

void FrmCodeCPS::TxtCodeCPS_KeyUp() {
    // Only the length counts, checked as a key is released: "12ab" closes the window just as
    // "1234" does.
    if (TxtCodeCPS->text().size() == 4) hide();
}

QString FrmCodeCPS::PrendCode() {
    const QString code = TxtCodeCPS->text();
    TxtCodeCPS->setText(QString());
    return code;
}

}  // namespace patient
