// Every window of Molvex fits the screens it runs on, 1024x768 and 800x600: the main window fills the
// screen, no window is larger than it, no visible control is cut by the edge of its window or frame,
// no two buttons lie over each other and no caption is cut. Set MOLVEX_SCREENS to a folder to keep a
// picture of each window.
#include "DemarrageFixture.h"
#include "acts/ActeInitialisation.h"
#include "acts/catalogue/CouleurActe.h"
#include "acts/EcritSoin.h"
#include "acts/catalogue/FFCODESOIN.h"
#include "acts/reglements/FFamille.h"
#include "acts/catalogue/FamSeul.h"
#include "acts/catalogue/GesCodeSS.h"
#include "acts/GestActes.h"
#include "acts/reglements/LGREG.h"
#include "acts/LgActe.h"
#include "acts/LgCom.h"
#include "acts/LettreDevalidation.h"
#include "acts/honoraires/DatNotHo.h"
#include "acts/honoraires/NoHono2.h"
#include "acts/reglements/OpeCpte.h"
#include "acts/catalogue/ParamPlanBouche.h"
#include "chart/PlanBouche.h"
#include "claims/feuilles/DuplFssN.h"
#include "claims/feuilles/Duplfentn.h"
#include "claims/feuilles/EntExeN.h"
#include "claims/feuilles/FentN.h"
#include "claims/feuilles/FrecT.h"
#include "claims/feuilles/FssN.h"
#include "claims/transmission/ListingReglementsAuto.h"
#include "claims/transmission/MailKORSA.h"
#include "claims/transmission/MiseAJourLots.h"
#include "claims/historique/frmDetailFSE.h"
#include "claims/historique/frmHistoFSE.h"
#include "claims/transmission/frmParamCOM.h"
#include "contacts/FrmAjouterContact.h"
#include "contacts/FrmRepTel.h"
#include "contacts/ListingContact.h"
#include "followup/CriteresStats.h"
#include "followup/FrmJournee.h"
#include "followup/GestionRelances.h"
#include "followup/Impaye2.h"
#include "followup/ImpressionStats.h"
#include "followup/ListingOstrel.h"
#include "followup/Statistiques.h"
#include "mainwindow/DateEditionHisto.h"
#include "mainwindow/SelectionChemin.h"
#include "patient/AjouterAlarme.h"
#include "patient/FenetresListings.h"
#include "patient/ListingClient.h"
#include "followup/numrel.h"
#include "patient/CreationEmpreinte.h"
#include "patient/FrmBeneficiaireVitale.h"
#include "patient/FrmCodeCPS.h"
#include "patient/FrmFSEPresente.h"
#include "patient/FrmListing.h"
#include "patient/Ident_Pat.h"
#include "patient/VisualiserAlarmes.h"
#include "patient/fdossier.h"
#include "patient/flist2.h"
#include "platform/claims/StandInDesk.h"
#include "platform/print/ReportPreview.h"
#include "prescriptions/EcritMed.h"
#include "prescriptions/FNOMMED.h"
#include "prescriptions/LgMedic.h"
#include "prescriptions/Lmedic.h"
#include "prescriptions/MajContreIndic.h"
#include "prescriptions/Medic.h"
#include "prescriptions/majfam.h"
#include "quotes/Fdevis.h"
#include "quotes/Fnumdev.h"
#include "quotes/PhrasesDevis.h"
#include "quotes/ldevis.h"
#include "settings/CouleurPatientPraticien.h"
#include "settings/FparamNoPrat.h"
#include "settings/Fpass.h"
#include "settings/FrmApropos.h"
#include "settings/FrmConvertisseurs.h"
#include "settings/ModifMotPasse.h"
#include "settings/NouvellesPreferences.h"
#include "settings/PARAMPR.h"
#include "settings/ParamImp.h"
#include "settings/ParamPerso.h"
#include "settings/ParametrageCabinet.h"
#include "settings/TestCouleur1.h"
#include "settings/preference.h"
#include "tests/support/Captures.h"
#include "tests/support/Construction.h"
#include "tests/support/MiseEnPage.h"
#include "common/programme/Globals.h"

#include <QMap>
#include <QSet>
#include <cmath>
#include <functional>

using acts::ActeInitialisation;
using acts::CouleurActe;
using acts::CouleurActesDevis;
using acts::EcritSoin;
using acts::EditeurCodesRapides;
using acts::FamSeul;
using acts::FFamille;
using acts::FFCODESOIN;
using acts::GesCodeSS;
using acts::GestActes;
using acts::LgActe;
using acts::LgCom;
using acts::LGREG;
using acts::OpeCpte;
using acts::ParamPlanBouche;
using chart::PlanBouche;
using claims::Duplfentn;
using claims::DuplFssN;
using claims::EntExeN;
using claims::FentN;
using claims::FrecT;
using claims::frmDebut;
using claims::frmDetailFSE;
using claims::frmHistoFSE;
using claims::frmParamCOM;
using claims::FssN;
using claims::ListingReglementsAuto;
using claims::MailKORSA;
using claims::MiseAJourLots;
using common::EtatTypeCabinet;
using contacts::FrmAjouterContact;
using contacts::FrmRepTel;
using contacts::ListingContact;
using followup::CriteresStats;
using followup::FrmJournee;
using followup::GestionRelances;
using followup::Impaye2;
using followup::ImpressionStats;
using followup::ListingOstrel;
using followup::numrel;
using followup::Statistiques;
using mainwindow::HistoBase;
using mainwindow::SelectionChemin;
using patient::AjouterAlarme;
using patient::CorrectionErreur;
using patient::CreationEmpreinte;
using patient::fdossier;
using patient::flist2;
using patient::FrmBeneficiaireVitale;
using patient::FrmCodeCPS;
using patient::FrmFSEPresente;
using patient::FrmListing;
using patient::Ident_Pat;
using patient::ListingClient;
using patient::ListingFichesPatientsVisualisees;
using patient::ListingPatientCrees;
using patient::ListingPatientsAnniv;
using patient::ListingPatientsRDV;
using patient::VisualiserAlarmes;
using prescriptions::EcritMed;
using prescriptions::FNOMMED;
using prescriptions::LgMedic;
using prescriptions::Lmedic;
using prescriptions::majfam;
using prescriptions::Medic;
using quotes::Fdevis;
using quotes::Fnumdev;
using quotes::ldevis;
using quotes::PhrasesDevis;
using settings::FparamNoPrat;
using settings::Fpass;
using settings::ModifMotPasse;
using settings::ParametrageCabinet;
using settings::PARAMPR;
using settings::preference;

using namespace demarragetest;
using namespace platform::ui;

namespace {

// The tests that loop over this array restart the program once per entry, the wide screen first,
// and trace the width so that a failure tells which size it came from.
const QSize kEcrans[] = {QSize(1024, 768), QSize(800, 600)};

// Adds to the start-up fixture a restart at a chosen screen size and the saving of pictures. The
// tests work on the fixture's shared `registre`, which a restart replaces, so a reference to a
// window of the former registry must not be used after `redemarre`.
class MiseEnPage : public DemarrageMolvex {
protected:
    // Molvex started anew on a screen of that size; its main window.
    HistoBase* redemarre(QSize ecran) {
        // The running program is ended before its registry is destroyed by the assignment below,
        // and the check on `ended()` keeps it from being ended twice. `setForms` has to follow the
        // assignment, as it hands over the pointer of the new registry, and `demarre` comes last
        // so that the main window starts with it in place.
        if (!registre->ended()) registre->endProgram();
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        // Delivers the events that the start has queued, such as resizes and layout, so that
        // callers measure settled geometry.
        QCoreApplication::processEvents();
        return h;
    }
    // Takes any form, the main window as well as the secondary ones. The size is passed in because
    // it belongs to the file name, which keeps the pictures of the two screens apart.
    static void garde(Form& f, QSize ecran) {
        // An empty folder name means that no pictures are wanted, and nothing is grabbed.
        // Otherwise the name is the form's own followed by the screen size, in the pattern
        // name-800x600.png.
        const QString dossier = testsupport::dossierCaptures(QStringLiteral("mise-en-page"));
        if (!dossier.isEmpty())
            f.grab().save(dossier + QStringLiteral("/%1-%2x%3.png").arg(f.name()).arg(ecran.width()).arg(ecran.height()));
    }
};

// The secondary windows of Molvex, each loaded as its openers load it; a name in parentheses tells a
// second state of the same window.
struct Fenetre {
    // Shown in the trace of a failure, and compared with the class names found in the sources
    // after being cut at its first space. It must therefore begin with the bare class name,
    // without namespace, and any note on the state must come after a space.
    const char* nom;
    // Receives the registry at the call instead of holding one, because the list outlives each
    // registry that `redemarre` replaces.
    std::function<Form&(FormRegistry&)> charge;
};

// Makes the entry of a window that needs no preparation. The lambda captures nothing and the
// window is fetched when the entry is called, so building the list loads no window.
template <class F>
Fenetre fenetre(const char* nom) {
    return {nom, [](FormRegistry& r) -> Form& { return r.get<F>(); }};
}

// The list is built at the first call and then shared by the test that shows the windows and the
// one that compares the names with the sources. A new window class needs an entry here, or that
// second test fails.
const std::vector<Fenetre>& Fenetres() {
    static const std::vector<Fenetre> liste = {
        fenetre<ActeInitialisation>("ActeInitialisation"),
        fenetre<AjouterAlarme>("AjouterAlarme"),
        fenetre<platform::claims::BureauFSE>("BureauFSE"),
        fenetre<CorrectionErreur>("CorrectionErreur"),
        fenetre<CouleurActe>("CouleurActe"),
        fenetre<CouleurActesDevis>("CouleurActesDevis"),
        fenetre<CreationEmpreinte>("CreationEmpreinte"),
        fenetre<CriteresStats>("CriteresStats"),
        fenetre<acts::DatNotHo>("DatNotHo"),
        fenetre<mainwindow::DateEditionHisto>("DateEditionHisto"),
        fenetre<DuplFssN>("DuplFssN"),
        fenetre<Duplfentn>("Duplfentn"),
        fenetre<EcritMed>("EcritMed"),
        fenetre<EcritSoin>("EcritSoin"),
        fenetre<EntExeN>("EntExeN"),
        fenetre<FFCODESOIN>("FFCODESOIN"),
        fenetre<FFamille>("FFamille"),
        fenetre<FNOMMED>("FNOMMED"),
        fenetre<FamSeul>("FamSeul"),
        fenetre<Fdevis>("Fdevis"),
        {"Fdevis (estimation des remboursements)",
         [](FormRegistry& r) -> Form& {
             // The ordinary entry for this class was unloaded before this one runs, so the frame
             // made visible here belongs to a separate load and does not affect the earlier check.
             Fdevis& f = r.get<Fdevis>();
             f.cadrecomm->setVisible(true);
             return f;
         }},
        fenetre<FentN>("FentN"),
        fenetre<Fnumdev>("Fnumdev"),
        fenetre<PhrasesDevis>("PhrasesDevis"),
        fenetre<FparamNoPrat>("FparamNoPrat"),
        fenetre<Fpass>("Fpass"),
        fenetre<FrecT>("FrecT"),
        fenetre<FrmAjouterContact>("FrmAjouterContact"),
        fenetre<FrmBeneficiaireVitale>("FrmBeneficiaireVitale"),
        fenetre<FrmCodeCPS>("FrmCodeCPS"),
        fenetre<FrmFSEPresente>("FrmFSEPresente"),
        fenetre<FrmJournee>("FrmJournee"),
        fenetre<FrmListing>("FrmListing"),
        fenetre<FrmRepTel>("FrmRepTel"),
        fenetre<FssN>("FssN"),
        fenetre<GesCodeSS>("GesCodeSS"),
        fenetre<GestActes>("GestActes"),
        fenetre<GestionRelances>("GestionRelances"),
        fenetre<Ident_Pat>("Ident_Pat"),
        fenetre<Impaye2>("Impaye2"),
        fenetre<ImpressionStats>("ImpressionStats"),
        fenetre<LGREG>("LGREG"),
        fenetre<LgActe>("LgActe"),
        {"LgActe (orthodontiste)",
         [](FormRegistry& r) -> Form& {
             // Set before the window is fetched, so that loading already sees this cabinet type.
             // It is a global value: the test that calls the entry puts the former one back after
             // each window, otherwise the windows that follow would be loaded under this type too.
             EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
             return r.get<LgActe>();
         }},
        fenetre<LgCom>("LgCom"),
        fenetre<acts::LettreDevalidation>("LettreDevalidation"),
        fenetre<LgMedic>("LgMedic"),
        fenetre<ListingClient>("ListingClient"),
        fenetre<ListingContact>("ListingContact"),
        fenetre<ListingFichesPatientsVisualisees>("ListingFichesPatientsVisualisees"),
        fenetre<ListingOstrel>("ListingOstrel"),
        fenetre<ListingPatientCrees>("ListingPatientCrees"),
        fenetre<ListingPatientsAnniv>("ListingPatientsAnniv"),
        fenetre<ListingPatientsRDV>("ListingPatientsRDV"),
        fenetre<ListingReglementsAuto>("ListingReglementsAuto"),
        fenetre<Lmedic>("Lmedic"),
        fenetre<MailKORSA>("MailKORSA"),
        fenetre<Medic>("Medic"),
        fenetre<MiseAJourLots>("MiseAJourLots"),
        fenetre<ModifMotPasse>("ModifMotPasse"),
        fenetre<acts::NoHono2>("NoHono2"),
        fenetre<OpeCpte>("OpeCpte"),
        fenetre<PARAMPR>("PARAMPR"),
        fenetre<settings::ParamImp>("ParamImp"),
        fenetre<ParamPlanBouche>("ParamPlanBouche"),
        fenetre<ParametrageCabinet>("ParametrageCabinet"),
        fenetre<PlanBouche>("PlanBouche"),
        fenetre<platform::print::ReportPreview>("ReportPreview"),
        fenetre<SelectionChemin>("SelectionChemin"),
        fenetre<Statistiques>("Statistiques"),
        fenetre<VisualiserAlarmes>("VisualiserAlarmes"),
        fenetre<fdossier>("fdossier"),
        fenetre<flist2>("flist2"),
        fenetre<frmDebut>("frmDebut"),
        fenetre<frmDetailFSE>("frmDetailFSE"),
        fenetre<frmHistoFSE>("frmHistoFSE"),
        fenetre<frmParamCOM>("frmParamCOM"),
        fenetre<ldevis>("ldevis"),
        fenetre<majfam>("majfam"),
        fenetre<numrel>("numrel"),
        fenetre<preference>("preference"),
        // The practitioner's personal settings, the converter and the about box.
        fenetre<settings::ParamPerso>("ParamPerso"),
        fenetre<settings::NouvellesPreferences>("NouvellesPreferences"),
        fenetre<settings::TestCouleur1>("TestCouleur1"),
        fenetre<settings::CouleurPatientPraticien>("CouleurPatientPraticien"),
        fenetre<settings::FrmConvertisseurs>("FrmConvertisseurs"),
        fenetre<settings::FrmApropos>("FrmApropos"),
        fenetre<prescriptions::MajContreIndic>("MajContreIndic"),
    };
    return liste;
}

}  // namespace

// Restarts at each size, then checks the main window's outer frame, its state and the layout of
// its controls before keeping a picture.
TEST_F(MiseEnPage, TheMainWindowFillsTheScreenAndKeepsItsControlsWholeAtBothSizes) {
    for (QSize ecran : kEcrans) {
        SCOPED_TRACE(ecran.width());
        HistoBase* h = redemarre(ecran);
        // A fatal check, since the lines below dereference the pointer.
        ASSERT_NE(h, nullptr);
        // The comparison takes in the window's border and title bar as well as its content. At
        // 800x600 the frame must start at 0,0 and be exactly 800 wide and 600 high, so a shift of
        // one pixel fails.
        EXPECT_EQ(h->frameGeometry(), QRect(QPoint(0, 0), ecran));
        EXPECT_EQ(h->windowState(), 2);
        // Each defect becomes a failure of its own that does not stop the test, so one run lists
        // them all. An empty list passes.
        for (const QString& d : testsupport::DefautsMiseEnPage(*h, ecran, 0)) ADD_FAILURE() << d.toStdString();
        garde(*h, ecran);
    }
}

// Takes the windows of the list one at a time at each size: load, show, let events run, measure,
// keep a picture, unload. The measures come after the events because a window that has just been
// shown may still have layout work queued.
TEST_F(MiseEnPage, EveryOtherWindowFitsTheScreenWithNothingCutOrCoveredAtBothSizes) {
    // Loading some windows on a new practice says what they miss (no patient, no date): not the subject.
    services.setFailureHandler(nullptr);
    // Kept before any entry of the list runs, since one of them changes this global value.
    const QString typeCabinet = EtatTypeCabinet.TypeCabinetEnCours;
    for (QSize ecran : kEcrans) {
        SCOPED_TRACE(ecran.width());
        ASSERT_NE(redemarre(ecran), nullptr);
        for (const Fenetre& fe : Fenetres()) {
            SCOPED_TRACE(fe.nom);
            // Loading goes through the entry, not straight through the registry, so that the
            // entries with a second state can prepare it.
            Form& f = fe.charge(*registre);
            f.show();
            QCoreApplication::processEvents();
            for (const QString& d : testsupport::DefautsMiseEnPage(f, ecran)) ADD_FAILURE() << d.toStdString();
            garde(f, ecran);
            // The window is closed before the next one is loaded, so that windows do not pile up
            // over the run. `f` must not be used after this.
            registre->unload(&f, vbFormCode);
            // Done after every window and not just after the entry that changes the type, so an
            // entry added later may change it too without disturbing its neighbours.
            EtatTypeCabinet.TypeCabinetEnCours = typeCabinet;
        }
    }
}

// The list above names every window class of Molvex's folders, so that a new window is checked too.
TEST_F(MiseEnPage, TheListHoldsEveryWindowOfMolvex) {
    // The class names as the source folders declare them, the reference against which the list is
    // checked. A new source folder that holds windows has to be added to these names, or its
    // windows go unnoticed.
    QSet<QString> fenetres =
        testsupport::FenetresDesSources({"acts", "chart", "claims", "common", "contacts", "followup", "mainwindow", "patient",
                                         "prescriptions", "quotes", "settings", "platform"});
    // The bases that are never shown themselves, the main windows (checked above) and the start window,
    // which has no control.
    for (const char* hors : {"HistoBase", "EditeurCodesRapides", "EditeurFamilles", "Histo", "Histo2", "Demarrage", "ListingJournalPatients"})
        fenetres.remove(QString::fromUtf8(hors));
    // The text before the first space is the class name: "LgActe (orthodontiste)" gives "LgActe",
    // which the set merges with the plain entry. Several states of one window thus count once.
    QSet<QString> listees;
    for (const Fenetre& fe : Fenetres()) listees.insert(QString::fromUtf8(fe.nom).section(u' ', 0, 0));
    // Guards against a scan that finds little or nothing, for instance after a folder has moved:
    // with an empty set the next loop would pass without checking anything.
    EXPECT_GT(fenetres.size(), 50);
    // The two loops compare both ways. This one finds a window that exists in the sources but is
    // not in the list, the next one a listed name that the sources no longer have.
    for (const QString& f : fenetres) EXPECT_TRUE(listees.contains(f)) << f.toStdString() << " n'est pas vérifiée";
    for (const QString& f : listees) EXPECT_TRUE(fenetres.contains(f)) << f.toStdString() << " n'est plus une fenêtre";
}

// Checks the date column first with the font the program starts with, then with another family set
// on the grid.
TEST_F(MiseEnPage, TheHistoryShowsItsDatesWholeAtBothSizesWhateverTheFont) {
    for (QSize ecran : kEcrans) {
        SCOPED_TRACE(ecran.width());
        HistoBase* h = redemarre(ecran);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(testsupport::ColonneMontreEntier(*h->HistoGrid, 0, QStringLiteral("17/12/2026")));
        // A desktop that draws wider (another family, a screen of more dots per inch) gives the same date
        // more pixels: the column follows.
        QFont large = h->HistoGrid->widget()->font();
        // The font is a copy of the grid's current one with its family replaced, so the size stays
        // as it was. Where this family is not installed Qt picks a substitute, and the check still
        // runs.
        large.setFamily(QStringLiteral("DejaVu Sans"));
        h->HistoGrid->widget()->setFont(large);
        // Needed between the new font and the second check: the redraw is what gives the column
        // the chance to follow the font.
        h->RedessineHisto();
        EXPECT_TRUE(testsupport::ColonneMontreEntier(*h->HistoGrid, 0, QStringLiteral("28/08/2008")));
    }
}

namespace {

// The colours of a picture, each with its number of pixels.
QMap<QRgb, int> couleurs(const QImage& image) {
    // A colour met for the first time enters the map with a count of 0 and is then incremented, so
    // the counts add up to width times height. An image with no pixels gives an empty map.
    QMap<QRgb, int> n;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++n[image.pixel(x, y)];
    return n;
}

// The relative luminance defined by WCAG, from 0 for black to 1 for white. Transparency is not
// taken into account.
double luminance(QColor c) {
    // Undoes the sRGB encoding of one channel given from 0 to 1: a straight line for very dark
    // values, a power curve above. For 119 of 255, about 0.467, it gives about 0.184.
    auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The three weights add up to 1, so a grey has the luminance of its single channel value, and
    // green counts far more than blue.
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

// The contrast of two colours, from 1 (the same) to 21 (black on white).
double contraste(QColor a, QColor b) {
    // Taking the larger value over the smaller makes the order of the arguments indifferent. The
    // 0.05 keeps the divisor above zero for black: black and white give 1.05 / 0.05 = 21.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The telephone directory at both sizes: a post code whole in its column, and the caption of the
// name filter readable on what lies behind it.
TEST_F(MiseEnPage, TheDirectoryShowsPostCodesWholeAndAReadableCaptionAtBothSizes) {
    for (QSize ecran : kEcrans) {
        SCOPED_TRACE(ecran.width());
        ASSERT_NE(redemarre(ecran), nullptr);
        FrmRepTel& w = registre->get<FrmRepTel>();
        w.show();
        QCoreApplication::processEvents();
        // Two codes made of different digits are tried, as digits may differ in width in a
        // proportional font.
        EXPECT_TRUE(testsupport::ColonneMontreEntier(*w.MSFlexGrid1, 5, QStringLiteral("69000")));
        EXPECT_TRUE(testsupport::ColonneMontreEntier(*w.MSFlexGrid1, 5, QStringLiteral("75020")));
        const QWidget* l = w.LblNom->widget();
        // Both colours are read through the label's own roles, so the check follows whichever
        // palette entries the label is really drawn with.
        const QColor texte = l->palette().color(l->foregroundRole());
        // A label that does not fill its background lets the window show through, so the text is
        // then compared with the window's colour instead of the label's unused one.
        const QColor fond = l->autoFillBackground() ? l->palette().color(l->backgroundRole())
                                                    : w.palette().color(w.backgroundRole());
        // 4.5 is the minimum WCAG sets at level AA for text of ordinary size. Grey 119,119,119 on
        // white reaches about 4.48 and would fail, while 118,118,118 reaches about 4.54 and
        // passes.
        EXPECT_GE(contraste(texte, fond), 4.5) << texte.name().toStdString() << " sur " << fond.name().toStdString();
        garde(w, ecran);
        registre->unload(&w, vbFormCode);
    }
}

// The agreement request's back page at both sizes: nothing shown lies over the insured person's number,
// its key, or the boxes of the Monaco form's town and post code beside them.
TEST_F(MiseEnPage, TheAgreementBackPageLeavesTheInsuredPersonsNumberUncoveredAtBothSizes) {
    for (QSize ecran : kEcrans) {
        SCOPED_TRACE(ecran.width());
        ASSERT_NE(redemarre(ecran), nullptr);
        FrecT& f = registre->get<FrecT>();
        // Given before the window is shown, so that it already carries this caption when it is
        // laid out and measured.
        f.setCaption(QStringLiteral("Feuille de traitements Bucco-Dentaires"));
        f.show();
        QCoreApplication::processEvents();
        // The explicit element type converts each field to a plain control pointer whatever its
        // own class, so that one loop can serve them all.
        for (const Control* numero : std::initializer_list<const Control*>{f.FSNImmat, f.FSNcle, f.Ville, f.CodeP}) {
            // A widget's own position is relative to its parent, and controls may sit in different
            // frames. Both rectangles are therefore mapped to the window's coordinates before they
            // are compared.
            const QRect zone(numero->widget()->mapTo(&f, QPoint(0, 0)), numero->widget()->size());
            for (const Control* c : f.controls()) {
                const QWidget* w = c->widget();
                // The box itself, controls without a widget and hidden ones are passed over. The
                // test for a null widget has to come before the question whether it is visible.
                if (c == numero || !w || !w->isVisibleTo(&f)) continue;
                const QRect place(w->mapTo(&f, QPoint(0, 0)), w->size());
                // One shared pixel is enough to fail, while boxes that merely touch pass: one
                // covering columns 0 to 99 does not intersect one starting at 100. Stacking order
                // is not looked at, so a visible control lying behind the box counts as well.
                EXPECT_FALSE(place.intersects(zone))
                    << testsupport::decritControle(c).toStdString() << " (" << testsupport::decritRect(place).toStdString()
                    << ") couvre " << numero->name().toStdString() << " (" << testsupport::decritRect(zone).toStdString() << ")";
            }
        }
        garde(f, ecran);
        registre->unload(&f, vbFormCode);
    }
}

// These boxes have no caption to read, so the test looks at their pixels for a drawing and at
// their tooltip for an explanation.
TEST_F(MiseEnPage, ThePictureBoxesThatActAsButtonsShowWhatTheyDo) {
    ASSERT_NE(redemarre(QSize(1024, 768)), nullptr);
    services.setFailureHandler(nullptr);
    // Each entry loads its window when it is called in the loop and returns just the box, from
    // which the loop finds the window again through `form()`.
    const struct {
        const char* fenetre;
        std::function<PictureBox*(FormRegistry&)> boite;
    } cas[] = {{"LgActe", [](FormRegistry& r) { return r.get<LgActe>().list; }},
               {"ldevis", [](FormRegistry& r) { return r.get<ldevis>().list; }},
               {"LGREG", [](FormRegistry& r) { return r.get<LGREG>().Calculette; }}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fenetre);
        PictureBox* boite = c.boite(*registre);
        boite->form()->show();
        QCoreApplication::processEvents();
        // More than a face and its border: a drawing, with dark strokes on it.
        const QMap<QRgb, int> vues = couleurs(boite->widget()->grab().toImage());
        // At least five different colours are required, more than a flat face with a simple light
        // and dark edge would give.
        EXPECT_GT(vues.size(), 4);
        // Runs over the colours, not their counts, so a single dark pixel is enough. `qGray` goes
        // from 0 for black to 255 for white: a grey of 64 passes, one of 128 does not.
        EXPECT_TRUE(std::any_of(vues.keyBegin(), vues.keyEnd(), [](QRgb p) { return qGray(p) < 100; }));
        EXPECT_FALSE(boite->toolTipText().isEmpty());
    }
}

// Works on the rendered pixels of the caption, not on its palette, so it judges the colours that
// really reach the screen. One size is enough here, as colours are the subject and not the layout.
TEST_F(MiseEnPage, TheQuickCodeEditorsDeleteCaptionIsReadable) {
    ASSERT_NE(redemarre(QSize(800, 600)), nullptr);
    services.setFailureHandler(nullptr);
    // The casts give the list one element type and reach `Label3` through the shared base. Both
    // editors are loaded while the list is built, before the first one is shown.
    for (EditeurCodesRapides* e : {static_cast<EditeurCodesRapides*>(&registre->get<CouleurActe>()),
                                   static_cast<EditeurCodesRapides*>(&registre->get<CouleurActesDevis>())}) {
        SCOPED_TRACE(e->name().toStdString());
        e->show();
        QCoreApplication::processEvents();
        // The most frequent colour of the caption is what lies behind it; its text is the colour that
        // stands out most from it.
        const QImage vue = e->Label3->widget()->grab().toImage();
        const QMap<QRgb, int> vues = couleurs(vue);
        // Dereferencing a map iterator gives the count, so the largest count wins and `key()` then
        // yields its colour. With 900 white pixels and 100 black ones the result is white. The map
        // must not be empty.
        const QRgb fond = std::max_element(vues.cbegin(), vues.cend()).key();
        // 1 is the contrast of a colour with itself. A caption drawn in a single colour therefore
        // stays at 1 and fails below.
        double meilleur = 1;
        // Smoothed letters have edge pixels halfway between text and background. Taking the best
        // contrast over all colours passes over these and keeps the full colour of the strokes.
        for (QRgb p : vues.keys()) meilleur = std::max(meilleur, contraste(QColor(p), QColor(fond)));
        EXPECT_GE(meilleur, 4.5);
    }
}
