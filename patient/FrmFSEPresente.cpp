/*
 * Shows a fixed warning that the caller can lock on screen through the text of a hidden box.
 */
#include "patient/FrmFSEPresente.h"

using namespace platform::ui;

namespace patient {

FrmFSEPresente::FrmFSEPresente()
    : Form(QStringLiteral("FrmFSEPresente"), QStringLiteral("FSE déjà ouverte"), 4680, 1995) {
    build({{VientDe, "VientDe", QString(), 120, 0, 495, 285}, {Label1, "Label1", QString(), 480, 360, 3975, 1095}});
    setBackColor(0x0000FF);
    // Never shown to the user: the box only carries the caller's lock.
    VientDe->setVisible(false);
    Label1->setBackColor(0x0000FF);
    Label1->setFontName(QStringLiteral("MS Sans Serif"));
    Label1->setFontSize(9.75);
    Label1->setFontBold(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void FrmFSEPresente::onLoad() {
    Label1->setCaption(
        QStringLiteral("Une FSE est déjà présente sous télémaque !\n Veuillez soit la valider, soit l'annuler."));
}

// Any text in VientDe refuses the closing, whatever it says, so the caller must empty the box
// before unloading the window.
void FrmFSEPresente::onUnload(int& cancel) {
    // Held open by the caller: the window stays on screen.
    if (!VientDe->text().isEmpty()) cancel = 1;
}

}  // namespace patient
