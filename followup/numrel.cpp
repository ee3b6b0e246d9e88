/*
 * Puts a reminder number at the end of the selected line of a list that belongs to another window.
 * The opener must set ListeImpayes before a click for the line to change, and the list must still
 * exist then. Each panel leads to cmdnumrel_Click, which edits the list and unloads the form.
 */
#include "followup/numrel.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Texte.h"
#include "platform/ui/Services.h"

namespace followup {

using platform::ui::Panel3D;

// The design: an inner area of 3270 x 540 twips, its frame and caption bar around it.
numrel::numrel() : Form(QStringLiteral("numrel"), QStringLiteral("Numéro de relance"), 3360, 945) {
    build({
        {cmdnumrel, "cmdnumrel", 0, QStringLiteral("1"), 180, 120, 495, 315},
        {cmdnumrel, "cmdnumrel", 1, QStringLiteral("2"), 780, 120, 495, 315},
        {cmdnumrel, "cmdnumrel", 2, QStringLiteral("3"), 1380, 120, 495, 315},
        {cmdnumrel, "cmdnumrel", 3, QStringLiteral("4"), 1980, 120, 495, 315},
        {cmdnumrel, "cmdnumrel", 4, QString(), 2580, 120, 495, 315},
    });
    move(2475, 3075);
    setBackColor(0x00C0C0C0);
    for (int i = 0; i < 5; ++i) {
        cmdnumrel(i)->setFontBold(true);
        connect(cmdnumrel(i), &platform::ui::Control::click, this, [this, i] { cmdnumrel_Click(i); });
    }
}

void numrel::onLoad() {
    const QSize ecran = platform::ui::services().screenSize();
    if (ecran == QSize(640, 480)) return;
    // At 15 twips to the pixel, 800 x 600 gives W = 12000 and H = 9000, hence a strip of 4237 x
    // 1181 with its first panel at 225, 150.
    const double W = ecran.width() * 15.0, H = ecran.height() * 15.0;
    const int largeur = qRound(W * 35.31 / 100), hauteur = qRound(H * 13.125 / 100);
    move(qRound(W * 25.15 / 100), qRound(H * 37.91 / 100), largeur, hauteur);
    // From the size given: the window's own reading of it follows only once it is shown.
    const double w = largeur, h = hauteur, sw = largeur, sh = hauteur;
    const double p[] = {5.3, 23, 40.7, 58.4, 76.1};
    for (int k = 0; k < 5; ++k)
        cmdnumrel(k)->move(qRound(w * p[k] / 100), qRound(h * 12.7 / 100), qRound(sw * 15.14 / 100),
                           qRound(sh * 58.33 / 100));
}

void numrel::onActivate() {
    if (common::EtatFenetre.AffichageGris) setBackColor(0x00C0C0C0);
}

void numrel::cmdnumrel_Click(int index) {
    if (ListeImpayes && ListeImpayes->listIndex() >= 0) {
        const int i = ListeImpayes->listIndex();
        // The cut at 68 also drops a number added earlier: choosing 2 and later 3 leaves only the
        // 3.
        const QString ligne = common::AjusteLongueur(ListeImpayes->list(i), 68) + QStringLiteral("   ") +
                              cmdnumrel(index)->caption().trimmed();
        ListeImpayes->removeItem(i);
        ListeImpayes->addItem(ligne, i);
        // The index was saved before the removal, so the rewritten line can be selected again at
        // its old place.
        ListeImpayes->setListIndex(i);
    }
    unload();
}

}  // namespace followup
