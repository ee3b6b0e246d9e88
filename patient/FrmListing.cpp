/*
 * Searches patients and applies the clicked one in the way the opener asked for. A search always
 * goes through the hidden box TxtPatient: loading the window or pressing Enter in the visible box
 * sets its text, and its change event runs the query and refills the grid. A click then reads the
 * patient number from the row and branches on EtatFenetre.ModeListing. The opener must therefore
 * set the mode, and the name to look for if there is one, before the window loads. Every click
 * ends by unloading the window, even when the choice was refused or failed.
 */
#include "patient/FrmListing.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "patient/Ident_Pat.h"
#include "patient/Liens.h"
#include "patient/Patient.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "patient/Etat.h"

#include <QShowEvent>
#include <algorithm>

using namespace platform::ui;
namespace patient {

using common::EtatChemins;
using common::EtatFenetre;

using platform::Variant;
using platform::db::DbError;

namespace {
// Colour numbers hold blue in the high byte (0xBBGGRR), so this is blue 64 with no red or green.
constexpr ColorNumber kBleuNuit = 0x400000;

// The hourglass is taken off first, since the callers may have set it and the message waits for
// the user.
void erreurBase(const QString& quoi, const DbError& e) {
    setScreenMousePointer(vbDefault);
    services().msgBox(quoi + QStringLiteral("\n") + common::TexteErreurBase(e), vbOKOnly | vbCritical,
                      QStringLiteral("Erreur"));
}
}  // namespace

FrmListing::FrmListing() : Form(QStringLiteral("FrmListing"), QStringLiteral("Listing patients"), 6480, 5595) {
    build({{LblNomPatient, "LblNomPatient", QStringLiteral("Nom du patient"), 720, 270, 1335, 255},
           {TxtPatient1, "TxtPatient1", QString(), 2160, 240, 2295, 325},
           {TxtPatient, "TxtPatient", QString(), 240, 4680, 1095, 285},
           {Grille1, "Grille1", QString(), 120, 1080, 6255, 3135},
           {BTN_ANNULER, "BTN_ANNULER", QStringLiteral("&Annuler"), 2640, 4440, 1215, 975}});
    setBackColor(kBleuNuit);
    LblNomPatient->setBackStyle(0);
    LblNomPatient->setForeColor(vbWhite);
    LblNomPatient->setFontName(QStringLiteral("Arial"));
    LblNomPatient->setFontSize(9.75);
    // Needed for the search: only a multi-line box puts Enter into its text as a line break, which
    // TxtPatient1_Change waits for.
    TxtPatient1->setMultiLine(true);
    TxtPatient1->setFontName(QStringLiteral("Times New Roman"));
    TxtPatient1->setFontSize(9.75);
    TxtPatient->setVisible(false);
    Grille1->setCols(5);
    Grille1->setRows(2);
    Grille1->setFixedRows(1);
    Grille1->setFixedCols(0);
    Grille1->setSelectionMode(1);
    BTN_ANNULER->setCancel(true);
    BTN_ANNULER->setMousePointer(vbCustom);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The search hangs on this connection: the code sets TxtPatient's text and does not call the
    // search itself.
    connect(TxtPatient, &TextBox::change, this, [this] { TxtPatient_Change(); });
    connect(TxtPatient1, &TextBox::change, this, [this] { TxtPatient1_Change(); });
    connect(Grille1, &Control::click, this, [this] { Grille1_Click(); });
    connect(BTN_ANNULER, &Control::click, this, [this] { BTN_ANNULER_Click(); });
}

void FrmListing::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\listing_patient.jpg"));
    const QString nom = EtatFenetre.NomRecherche.trimmed();
    // Without a name from the opener no search runs, and the grid keeps the blank row given by the
    // constructor.
    if (nom.isEmpty()) return;
    TxtPatient->setText(nom);
}

void FrmListing::onActivate() { setScreenMousePointer(vbDefault); }

void FrmListing::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    // Measured as the window's Left, Top, Width and Height are (the window system may add its frame only once
    // the window is on screen).
    const QRect ecran = services().desktopArea();
    // Moves a window back only if its far edge passes the screen's. On a screen 800 wide, a window
    // 432 wide placed at 417 would end at 849, so it goes to 800 - 432 = 368. A window larger than
    // the screen starts at the screen's own edge, so its beginning stays in sight.
    const auto dedans = [](int debut, int taille, int debutEcran, int finEcran) {
        return debut + taille > finEcran ? std::max(debutEcran, finEcran - taille) : debut;
    };
    // QRect's right() and bottom() are the last pixels inside, hence the + 1 to get the end of the
    // screen.
    const QPoint place(dedans(x(), QWidget::width(), ecran.left(), ecran.right() + 1),
                       dedans(y(), QWidget::height(), ecran.top(), ecran.bottom() + 1));
    if (place != QPoint(x(), y())) QWidget::move(place);
}

// Runs at each change of the box and does nothing until the text ends with a line break.
void FrmListing::TxtPatient1_Change() {
    const QString t = TxtPatient1->text();
    if (!t.endsWith(QLatin1Char('\n'))) return;
    // Enter at the end of the text: the text without its line break becomes the search text.
    QString recherche = t;
    while (recherche.endsWith(QLatin1Char('\n')) || recherche.endsWith(QLatin1Char('\r'))) recherche.chop(1);
    TxtPatient->setText(recherche);
    // This raises the change event again; the empty text has no line break, so the second call
    // returns at once.
    TxtPatient1->setText(QString());
}

void FrmListing::TxtPatient_Change() {
    setScreenMousePointer(vbHourglass);
    // Only the header stays, so the rows of the previous search are gone even if this one fails.
    Grille1->setRows(1);
    std::vector<LignePatientTrouve> lignes;
    try {
        lignes = RecherchePatients(TxtPatient->text(), common::LitNumeroPatient(*TxtPatient));
    } catch (const DbError& e) {
        erreurBase(QStringLiteral("La recherche des patients n'a pas pu être faite."), e);
        // Gives the grid back its blank row, as after a search that finds nobody.
        Grille1->setRows(2);
        return;
    }
    Grille1->setRedraw(false);
    for (const LignePatientTrouve& l : lignes) {
        Grille1->addItem(l.nom + QLatin1Char('\t') + l.prenom + QLatin1Char('\t') + l.numero + QLatin1Char('\t') +
                         l.dateNais + QLatin1Char('\t') + l.derniereVisite);
        // The row just added is the last one, and all five of its cells take the colour. A line
        // without a colour keeps the grid's own.
        if (l.couleur) {
            const int r = Grille1->rows() - 1;
            for (int c = 0; c < 5; ++c) Grille1->model()->setBack(r, c, *l.couleur);
        }
    }
    Grille1->setRedraw(true);
    if (Grille1->rows() == 1) Grille1->setRows(2);  // the grid keeps one empty row under its header
    // The widths are set after the format string, so that these are the ones that stay.
    Grille1->setFormatString(QStringLiteral("<Nom Patient |<Prénom Patient |^N° |^Date N |^Derniere Vis."));
    const int largeurs[5] = {1450, 1450, 800, 1100, 1100};
    for (int c = 0; c < 5; ++c) Grille1->setColWidth(c, largeurs[c]);
    setScreenMousePointer(vbDefault);
}

void FrmListing::BTN_ANNULER_Click() { unload(); }

void FrmListing::Grille1_Click() {
    const int r = Grille1->row();
    // Column 2 holds the patient number. The header is ruled out by its row, and the blank row by
    // having no number to read.
    const auto numero = r >= Grille1->fixedRows() ? common::LitNumeroPatient(*Grille1, r, 2) : std::nullopt;
    const QString nom = r >= Grille1->fixedRows() ? Grille1->textMatrix(r, 0).trimmed() : QString();
    const QString prenom = r >= Grille1->fixedRows() ? Grille1->textMatrix(r, 1).trimmed() : QString();
    // A click on the header or in an empty list chooses nobody and changes nothing.
    if (!numero) {
        setScreenMousePointer(vbDefault);
        unload();
        return;
    }
    const common::NumeroPatient n = *numero;
    const QDate jour = services().now().date();
    setScreenMousePointer(vbHourglass);
    // The mode decides what the choice does; a value other than 5, 1 or 3 only closes the window.
    if (EtatFenetre.ModeListing == 5) {
        if (common::FenetrePrincipale) {
            try {
                // The patient is read again first: if he is not found, the main window keeps its
                // current patient.
                if (LitFichePatient(n, jour))
                    common::FenetrePrincipale->RendPatientEnCours(n, common::VarianteIndicateurs::Complete);
            } catch (const DbError& e) {
                setScreenMousePointer(vbDefault);
                // SignaleSiPatientDisparu tells the user itself when the error means a vanished
                // patient; the general message is for the other errors, so only one of the two
                // appears.
                if (!common::SignaleSiPatientDisparu(e))
                    erreurBase(QStringLiteral("Le patient n'a pas pu être rendu courant."), e);
            }
        }
    } else if (EtatFenetre.ModeListing == 1) {
        auto& f = form<Ident_Pat>();
        // The record is prepared and its lists filled before the patient is displayed. Lists that
        // cannot be read are reported, but the patient is displayed all the same.
        f.PrepareNouveauPatient();
        try {
            f.RemplitListes();
        } catch (const DbError& e) {
            erreurBase(QStringLiteral("Les listes de la fiche patient n'ont pas pu être lues."), e);
        }
        // Only a patient really displayed enters the log of viewed files.
        if (f.AfficheDonneesPatient(n)) {
            try {
                AjoutePatientVisualise(n, jour);
            } catch (const DbError&) {
                // The list of opened files is a log: the record is shown without it.
            }
        }
    } else if (EtatFenetre.ModeListing == 3) {
        auto& f = form<Ident_Pat>();
        // A link needs a patient on both sides, so a record that shows no numbered patient yet is
        // refused before anything is written.
        const auto patient = f.numeroAffiche();
        if (!patient) {
            setScreenMousePointer(vbDefault);
            services().msgBox(QStringLiteral("Vous devez d'abord créer le Patient !"), vbOKOnly | vbCritical,
                              QStringLiteral("Action Impossible"));
        } else {
            NomsLien choisi;
            ResultatLien r = ResultatLien::Enregistre;
            try {
                // Zero links to the family head, any other value to the insured person. Both calls
                // fill choisi, whose names are shown in the record after a success.
                r = EtatDesDossiers.TypeLienListing == 0
                        ? EnregistreLienFamilial(*patient, f.Nom->text(), f.Prenom->text(), n, &choisi)
                        : EnregistreLienAssure(*patient, f.Nom->text(), f.Prenom->text(), n, &choisi);
            } catch (const DbError& e) {
                setScreenMousePointer(vbDefault);
                if (!common::SignaleSiPatientDisparu(e)) erreurBase(QStringLiteral("Le lien n'a pas été enregistré."), e);
                unload();
                return;
            }
            setScreenMousePointer(vbDefault);
            switch (r) {
                case ResultatLien::Enregistre:
                    // The record's boxes change only once the link is stored, so a refusal leaves
                    // them showing the former link. The test must match the one that chose the
                    // call above, or the names would land in the other link's boxes. The value in
                    // lue is kept along with the names.
                    if (EtatDesDossiers.TypeLienListing == 0) {
                        f.NLienFam->setText(choisi.nom);
                        f.PLienfam->setText(choisi.prenom);
                        f.lienFamilialLu = choisi.lue;
                    } else {
                        f.AssureSocN->setText(choisi.nom);
                        f.AssureSocP->setText(choisi.prenom);
                        f.lienAssureLu = choisi.lue;
                    }
                    break;
                case ResultatLien::ChoisiDejaMembre:
                    services().msgBox(
                        QStringLiteral("Le patient sur lequel vous voulez créer un lien en possède déjà un !"),
                        vbOKOnly | vbCritical, QStringLiteral("Action impossible"));
                    break;
                case ResultatLien::PatientDejaChef:
                    services().msgBox(QStringLiteral("Le patient est déjà lien familial pour un autre patient !"),
                                      vbOKOnly | vbCritical, QStringLiteral("Action impossible"));
                    break;
                case ResultatLien::LuiMeme:
                    services().msgBox(QStringLiteral("Un patient ne peut pas être son propre lien familial !"),
                                      vbOKOnly | vbCritical, QStringLiteral("Action impossible"));
                    break;
                // Nothing is shown here for this result; the window just closes.
                case ResultatLien::ChoisiAbsent: break;
            }
        }
    }
    // Reached by all the modes, so the pointer is restored even where a branch has not done it.
    setScreenMousePointer(vbDefault);
    unload();
}

}  // namespace patient
