// With no patient open, every menu item and button of the main window that acts on the current patient
// refuses with "Il n'y a de patient sélectionné !", in both layouts: nothing is written in any database,
// no document is made, no program is started and no window opens. No patient is a new practice, the
// current patient just deleted, a remembered number that no patient has, 0, a blank (patient 1, whom
// this practice does not have). The current patient deleted on another workstation is refused by each
// with the one sentence "Le patient n° 5 n'existe plus : il a été supprimé sur un autre poste.", and
// the main window then shows no patient and hands nobody to the appointment book.
#include "DemarrageFixture.h"

#include "appointments/RendezVous.h"
#include "common/programme/Session.h"
#include "patient/Patient.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/ui/RecordingPrograms.h"
#include "common/programme/Globals.h"

#include <QDateTime>
#include <functional>

using mainwindow::HistoBase;

using namespace demarragetest;
using namespace platform::ui;

namespace {

enum class SansPatient { CabinetNeuf, PatientSupprime, NumeroInconnu, Zero, Blanc, SupprimeAilleurs };

std::string nomDuCas(SansPatient cas) {
    switch (cas) {
        case SansPatient::CabinetNeuf: return "ANewPractice";
        case SansPatient::PatientSupprime: return "TheCurrentPatientJustDeleted";
        case SansPatient::NumeroInconnu: return "ARememberedNumberNobodyHas";
        case SansPatient::Zero: return "Zero";
        case SansPatient::Blanc: return "ABlankNumber";
        case SansPatient::SupprimeAilleurs: return "DeletedOnAnotherWorkstation";
    }
    return "?";
}
std::string nomDuParametre(const ::testing::TestParamInfo<SansPatient>& i) { return nomDuCas(i.param); }
void PrintTo(SansPatient cas, std::ostream* os) { *os << nomDuCas(cas); }

// The patient of the practices that have one; the practice has no patient 1.
constexpr long long kPatient = 5;

// One action on the current patient: its name and how the user runs it.
struct Action {
    QString nom;
    std::function<void()> lance;
};

std::vector<Action> actionsSurLePatient(HistoBase& h) {
    std::vector<Action> v;
    for (Control* c : std::initializer_list<Control*>{
             // Menus.
             h.edition, h.menuEditionDate, h.menuRelancePatient, h.LetEntete, h.document, h.menuVisuDoc,
             h.menuListingReglements, h.menuDEvalideLettre, h.MFicPatAnn, h.MFicExamClin, h.MCreerDemEntente,
             h.MClotur, h.mDevisOrtho, h.mRecontactEnf, h.mConsEnf, h.mObligEnf, h.mRenouvEnfant, h.mHonEnf,
             h.mExcuse, h.mRecontactAdu, h.MConsAd, h.mObligAdu, h.mRenouvAdulte, h.mHonAdu, h.mConfr1, h.mConfr2,
             h.menuPanoDimaxis,
             // Toolbar and the other clickable controls.
             h.Btn_Sup, h.Btn_FeuSS, h.Btn_Devalide, h.Btn_Modif, h.Btn_PlanBouche, h.Btn_FSE, h.Btn_Ordo,
             h.Btn_nOTEhONO, h.Btn_medic, h.Btn_Acte, h.Btn_dOSSIER, h.Btn_ImageX, h.Btn_Devis, h.Btn_Commentaire,
             h.Btn_Reglement, h.Btn_AKLED2, h.Antecedants, h.PictureCamera})
        v.push_back({c->name(), [c] { emit c->click(); }});
    // The history grid's double click and Return (its partial totals).
    v.push_back({QStringLiteral("HistoGrid (double clic)"), [&h] { emit h.HistoGrid->dblClick(); }});
    v.push_back({QStringLiteral("HistoGrid (Entrée)"), [&h] {
                     int entree = 13;
                     emit h.HistoGrid->keyPress(entree);
                 }});
    // The patient label's right button opens the annex record in an orthodontic or mixed practice.
    v.push_back({QStringLiteral("Btn_Patient (bouton droit)"), [&h] {
                     common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("3");
                     emit h.Btn_Patient->mouseDown(vbRightButton, 0, 0, 0);
                     common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
                 }});
    return v;
}

class AucunPatient : public DemarrageMolvex, public ::testing::WithParamInterface<SansPatient> {
protected:
    platform::print::RecordingSink impressions;
    RecordingPrograms programmes;

    void SetUp() override {
        DemarrageMolvex::SetUp();
        platform::print::printer().setSink(&impressions);
        setOtherPrograms(&programmes);
        if (GetParam() == SansPatient::CabinetNeuf) return;
        // A practice with one patient and his history.
        execute(QStringLiteral("Patient.mdb"),
                QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis) values "
                               "(?, 'DURAND', 'Paul', '15/06/1980', '-20,00')"),
                {Variant(kPatient)});
        execute(QStringLiteral("Actes.mdb"),
                QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantEuros, "
                               "NumPatient, NumPraticien, Validé, AFaire) values ('20260301', '100000', "
                               "'Détartrage', 'SC', '1', '20,00', ?, '01', False, False)"),
                {Variant(kPatient)});
        const QString retenu = GetParam() == SansPatient::NumeroInconnu ? QStringLiteral("999")
                               : GetParam() == SansPatient::Zero        ? QStringLiteral("0")
                               : GetParam() == SansPatient::Blanc       ? QString()
                                                                        : QString::number(kPatient);
        execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = ?"), {retenu});
    }
    void TearDown() override {
        setOtherPrograms(nullptr);
        platform::print::printer().setSink(nullptr);
        DemarrageMolvex::TearDown();
    }

    // Starts Molvex on that screen and brings it to the case's "no patient".
    HistoBase* ouvreSansPatient(QSize ecran) {
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        if (!h) return nullptr;
        if (GetParam() == SansPatient::PatientSupprime && common::session().patient.present()) {
            // As the patient record deletes him.
            patient::EnregistreSuppressionPatient(testsupport::NumeroPatientTest(kPatient));
            h->OubliePatientEnCours();
        }
        if (GetParam() == SansPatient::SupprimeAilleurs) supprimeAilleurs();
        return h;
    }
    static void supprimeAilleurs() {
        execute(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat where Cptid = ?"),
                {Variant(kPatient)});
    }
    // Deleted elsewhere: he is made current again before each action, then deleted on another workstation.
    static void rendPuisSupprime(HistoBase& h) {
        execute(QStringLiteral("Patient.mdb"),
                QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis) values "
                               "(?, 'DURAND', 'Paul', '15/06/1980', '-20,00')"),
                {Variant(kPatient)});
        h.RendPatientEnCours(testsupport::NumeroPatientTest(kPatient), common::VarianteIndicateurs::Complete);
        supprimeAilleurs();
    }
};

TEST_P(AucunPatient, EveryActionOnTheCurrentPatientIsRefusedAndLeavesEverythingAsItWas) {
    for (const QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(ecran.width());
        HistoBase* h = ouvreSansPatient(ecran);
        ASSERT_NE(h, nullptr);
        // The session holds nobody (or, deleted elsewhere, a patient whose row is gone), and the window
        // shows nobody.
        if (GetParam() != SansPatient::SupprimeAilleurs) {
            EXPECT_FALSE(common::session().patient.present());
            EXPECT_EQ(h->lblPatient->caption(), QString());
            EXPECT_EQ(h->NumPatientEnCours->text(), QString());
            EXPECT_EQ(h->txtNomPatient->text(), QString());
        }
        const bool ailleurs = GetParam() == SansPatient::SupprimeAilleurs;
        EtatDisque avant = horsOubliPatient(etatDisque(root));
        const QList<Form*> fenetres = registre->forms();
        const size_t demarrages = services.starts().size();
        const qsizetype modales = services.modalsShown().size();
        programmes.clearLog();
        const auto actions = actionsSurLePatient(*h);
        for (const Action& a : actions) {
            SCOPED_TRACE(a.nom.toStdString());
            if (ailleurs && !common::session().patient.present()) rendPuisSupprime(*h);
            services.expectMsgBox(ailleurs ? QStringLiteral("Le patient n° 5 n'existe plus : il a été supprimé sur un "
                                                            "autre poste.")
                                           : QStringLiteral("Il n'y a de patient sélectionné !"));
            a.lance();
            EXPECT_TRUE(services.verify());
            EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("Action Impossible"));
            EXPECT_EQ(registre->forms(), fenetres) << "a window opened";
            if (ailleurs) {
                // He is let go of: the window and the book's hand-over show nobody.
                EXPECT_FALSE(common::session().patient.present());
                EXPECT_EQ(h->lblPatient->caption(), QString());
                EXPECT_EQ(h->txtTotActes->text(), QString());
                EXPECT_FALSE(appointments::carnet::LitPassation().NumPatient);
            }
        }
        EtatDisque apres = horsOubliPatient(etatDisque(root));
        // Made current and deleted again before each action: his file keeps its rows, not its bytes.
        if (ailleurs) {
            std::erase_if(apres.fichiers, [](const auto& f) { return f.first.endsWith(QStringLiteral("/Patient.mdb")); });
            std::erase_if(avant.fichiers, [](const auto& f) { return f.first.endsWith(QStringLiteral("/Patient.mdb")); });
        }
        EXPECT_TRUE(apres == avant) << "a row or a file was written: " << avant.ecarts(apres);
        EXPECT_EQ(services.starts().size(), demarrages) << "a program was started";
        EXPECT_EQ(services.modalsShown().size(), modales) << "a window was shown";
        EXPECT_TRUE(programmes.log().isEmpty()) << programmes.log().join(u'\n').toStdString();
        EXPECT_TRUE(impressions.documents.empty());
        EXPECT_FALSE(platform::print::printer().hasDocument());
        EXPECT_EQ(h->ApplicationWordEnCours(), nullptr) << "a document was started";
        registre->endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(SansPatient, AucunPatient,
                         ::testing::Values(SansPatient::CabinetNeuf, SansPatient::PatientSupprime,
                                           SansPatient::NumeroInconnu, SansPatient::Zero, SansPatient::Blanc,
                                           SansPatient::SupprimeAilleurs),
                         nomDuParametre);

// Deleting the current patient leaves no patient to reopen: the next start opens on nobody, with the
// empty window, and the appointment book is handed nobody.
class SuppressionPatient : public DemarrageMolvex {};

TEST_F(SuppressionPatient, TheNextStartAfterDeletingTheCurrentPatientOpensOnNoPatient) {
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais) values (?, 'DURAND', 'Paul', "
                           "'15/06/1980')"),
            {Variant(kPatient)});
    execute(QStringLiteral("Param.MDB"), QStringLiteral("update Cabinet set retienpatient = ?"),
            {QString::number(kPatient)});
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(common::session().patient.numero(), kPatient);
    EXPECT_EQ(h->txtNomPatient->text(), QStringLiteral("DURAND"));
    patient::EnregistreSuppressionPatient(testsupport::NumeroPatientTest(kPatient));
    h->OubliePatientEnCours();
    EXPECT_FALSE(common::session().patient.present());
    registre->endProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A patient created since takes the next number: the deleted one is never reopened under it.
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral("insert into TabPat (Nom, Prenom, DateNais) values ('MARTIN', 'Léa', '01/01/1990')"));
    registre = std::make_unique<FormRegistry>();
    setForms(registre.get());
    h = demarre();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(common::session().patient.present());
    EXPECT_EQ(h->lblPatient->caption(), QString());
    EXPECT_EQ(h->txtNomPatient->text(), QString());
    EXPECT_EQ(h->txtSolde->text(), QString());
    EXPECT_EQ(h->HistoGrid->textMatrix(1, 1), QString());
    Database passation(QStringLiteral("C:\\Molvex\\Fichiers\\PatientCarnetRDV.mdb"));
    EXPECT_EQ(passation.scalar(QStringLiteral("select NumPatient from LePatient")).toLong(), 0);
}

}  // namespace
