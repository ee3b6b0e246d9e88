/*
 * Shows the number the next reminder level will take, creates that level and opens the document of
 * an existing one. Loading fills the caption, the hidden number box and the list through
 * litNiveaux. Both click handlers take the same path: routeWord first, then prepareEnTete, and
 * only then the level's own document, so an early failure leaves the levels untouched. On success
 * prepareEnTete leaves the hourglass showing, and the handler must clear it; failures go through
 * afficheErreur, which clears it itself.
 */
#include "followup/GestionRelances.h"

#include "common/documents/EnTeteRelance.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "followup/LettresRelance.h"
#include "platform/core/Variant.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

using namespace platform::ui;
namespace followup {

using common::EtatPraticien;

using platform::Variant;
using platform::db::DbError;
using platform::word::WordDocument;

GestionRelances::GestionRelances()
    : Form(QStringLiteral("GestionRelances"), QStringLiteral("Gestion des Relances"), 6600, 2700) {
    build({
        {NouvelleRelance, "NouvelleRelance", QStringLiteral("Nouvelle Lettre de Relance :"), 840, 360, 5415, 375},
        {Label1, "Label1", QStringLiteral("Modifier une Lettre de Relance :"), 1320, 960, 3735, 255},
        {ListeNumRelance, "ListeNumRelance", QString(), 5160, 960, 975, 360},
        {NumRelance, "NumRelance", QString(), 240, 360, 375, 285},
        {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 2880, 1560, 1200, 855},
    });
    setBackColor(0x0000C000);
    for (Control* c : std::initializer_list<Control*>{NouvelleRelance, Label1, ListeNumRelance}) {
        c->setFontName(QStringLiteral("Arial"));
        c->setFontSize(9.75);
        c->setFontBold(true);
    }
    Label1->setForeColor(0x00C0FFFF);
    Label1->setAlignment(vbRightJustify);
    Label1->setBackStyle(0);
    cmdAnnuler->setToolTipText(QStringLiteral("Annuler"));
    cmdAnnuler->setFontName(QStringLiteral("Comic Sans MS"));
    cmdAnnuler->setFontSize(9);
    cmdAnnuler->setFontBold(true);
    cmdAnnuler->setCancel(true);
    NumRelance->setVisible(false);
    ListeNumRelance->setStyle(2);
    ListeNumRelance->setSorted(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(NouvelleRelance, &Control::click, this, [this] { NouvelleRelance_Click(); });
    connect(ListeNumRelance, &Control::click, this, [this] { ListeNumRelance_Click(); });
    connect(cmdAnnuler, &Control::click, this, [this] { unload(); });
}

void GestionRelances::onLoad() {
    const QSize ecran = services().screenSize();
    // The screen size is turned from pixels into the window's units at 15 to a pixel: a screen
    // 1920 wide gives 28800, so a window 6600 wide starts at (28800 - 6600) / 2 = 11100.
    move((ecran.width() * 15 - width()) / 2, (ecran.height() * 15 - height()) / 2);
    common::ExecuteSansArret([this] { litNiveaux(); });
}

// Runs at load and again after a creation, so that the caption, the hidden box and the list agree.
// Clearing the list first keeps a second run from showing each level twice.
void GestionRelances::litNiveaux() {
    const NiveauxRelance n = LitNiveauxRelance();
    NouvelleRelance->setCaption(QStringLiteral("Nouvelle Lettre de Relance (Relance n° ") +
                                QString::number(n.prochain) + QStringLiteral(") :"));
    NumRelance->setText(QString::number(n.prochain));
    ListeNumRelance->clear();
    for (const QString& s : n.liste) ListeNumRelance->addItem(s);
}

bool GestionRelances::routeWord() {
    if (EtatPraticien.PratWord) return true;
    services().msgBox(
        QStringLiteral(
            "Les Relances ne fonctionnent que si vous possèdez une licence de Word supèrieure ou égale à Word97 !"),
        vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
    return false;
}

void GestionRelances::afficheErreur(const QString& description) {
    // The pointer goes back to normal before the two boxes, because a caller may have failed while
    // the hourglass set by prepareEnTete was still showing.
    setScreenMousePointer(vbDefault);
    services().msgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"),
                      vbOKOnly | vbCritical);
    services().msgBox(description, vbOKOnly | vbCritical, QStringLiteral("Description de l'erreur"));
}

// Reads the header values for the current practitioner and patient, then writes them into the
// header document. Either step can fail; the user is then told here, and a caller that gets false
// has only to return.
bool GestionRelances::prepareEnTete() {
    const long prat = long(Variant(common::CodePratEnCours()).toLong());
    const std::optional<common::NumeroPatient> patient = common::session().patient.numero();
    common::EnTeteRelance e;
    try {
        e = common::LitEnTeteRelance(prat, patient, services().now().date(), QStringLiteral("500"),
                                     QStringLiteral("1"));
    } catch (const DbError& err) {
        afficheErreur(err.description());
        return false;
    }
    if (QString erreur; !PrepareEnTeteRelance(e.cellules, &erreur)) {
        afficheErreur(erreur);
        return false;
    }
    setScreenMousePointer(vbHourglass);
    return true;
}

void GestionRelances::ListeNumRelance_Click() {
    if (!routeWord()) return;
    const long n = long(Variant(ListeNumRelance->text()).toLong());
    if (!prepareEnTete()) return;
    const QString chemin = CheminNiveauRelance(n);
    WordDocument doc;
    // The empty path is tested first, so open is not tried for a level without a document. The
    // same test then picks the message: the missing level's number, or the word processor's own
    // error.
    if (chemin.isEmpty() || !doc.open(chemin)) {
        afficheErreur(chemin.isEmpty() ? QStringLiteral("Le document de la relance n° %1 n'existe pas.").arg(n)
                                       : doc.error());
        return;
    }
    doc.show();
    setScreenMousePointer(vbDefault);
}

void GestionRelances::NouvelleRelance_Click() {
    if (!routeWord()) return;
    if (!prepareEnTete()) return;
    long n = 0;
    try {
        // The level is created only once the header is ready, so a header failure adds no level. A
        // database error here ends the command before a document is opened or the list reread.
        n = CreeNiveauRelance();
    } catch (const DbError& e) {
        afficheErreur(e.description());
        return;
    }
    WordDocument doc;
    if (doc.open(CheminNiveauRelance(n))) doc.show();
    setScreenMousePointer(vbDefault);
    // Creating a level changes both the next number and the list, so they are read again from the
    // records rather than adjusted by hand.
    common::ExecuteSansArret([this] { litNiveaux(); });
}

}  // namespace followup
