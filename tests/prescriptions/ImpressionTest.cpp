// Printing and previewing by the report: staging, the report's texts, the duplicate, the history
// comment, the contra-indication question of a template, lines recorded once, and the line window's
// print of today's prescriptions.
#include "prescriptions/ImpressionOrdonnance.h"
#include "tests/prescriptions/OrdonnanceFixture.h"
#include "tests/support/Scenario.h"

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using prescriptions::LitImprimeOrdonnance;
using prescriptions::Lmedic;

using namespace ordotest;
using namespace platform::ui;

namespace {

long long prescriptionsDuPatient() {
    return compte(Bases::Prescriptions(), QStringLiteral("select count(*) from Prescriptions where NumPatient = 7"));
}

}  // namespace

TEST_F(OrdonnanceTest, TheReportCaptionsJoinTheLetterheadThePatientThePlaceAndThePractitioner) {
    identites();
    // A letterhead of four lines (the new practice has thirty empty ones).
    testsupport::enScenario(
        [&] { Database(Bases::ParamImpression()).execute(QStringLiteral("delete from Parametres")); });
    entete(1, 1, QString());
    entete(1, 2, QStringLiteral("Docteur Paul MARTIN"));
    entete(1, 3, QString());
    entete(1, 4, QStringLiteral("  12 rue de la Paix"));
    entete(2, 1, QStringLiteral("Autre praticien"));
    const prescriptions::EnTeteOrdonnance e = prescriptions::LitEnTeteOrdonnance(7, 1);
    EXPECT_EQ(e.entete, QStringLiteral("Docteur Paul MARTIN\n\n  12 rue de la Paix"));
    EXPECT_EQ(e.patient, QStringLiteral("M.  DUPONT  Jean\n3 rue des Lilas\nBât. B\n69003  Lyon"));
    EXPECT_EQ(e.lieuDate, QStringLiteral("A Lyon, le 15/03/2024"));
    EXPECT_EQ(e.praticien, QStringLiteral("Docteur  Paul  MARTIN"));
    // Missing rows give blank texts.
    const prescriptions::EnTeteOrdonnance vide = prescriptions::LitEnTeteOrdonnance(99, 5);
    EXPECT_EQ(vide.entete, QString());
    EXPECT_EQ(vide.patient, QString());
    EXPECT_EQ(vide.praticien, QString());
}

TEST_F(OrdonnanceTest, PrintByTheReportStagesUpToTheFirstGapPrintsAndClosesTheWindow) {
    identites();
    entete(1, 1, QStringLiteral("Cabinet dentaire"));
    ouvre([](Lmedic& w) {
        w.poseLigne(0, {QStringLiteral("Amoxicilline 1g"), QStringLiteral("2 boîtes"), QStringLiteral("1 matin")});
        w.poseLigne(1, {QStringLiteral("Doliprane"), QString(), QStringLiteral("si douleur")});
        w.poseLigne(3, {QStringLiteral("Après le trou"), QStringLiteral("1"), QString()});
        w.btn_imprim_Click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(registre().isLoaded<Lmedic>());
    const auto staged = LitImprimeOrdonnance();
    ASSERT_EQ(staged.size(), 2u);
    EXPECT_EQ(staged[1], (prescriptions::LigneOrdonnance{QStringLiteral("Doliprane"), QStringLiteral(" "),
                                                         QStringLiteral("si douleur")}));
    ASSERT_EQ(sink.documents.size(), 1u);
    const QString tout = textes(sink.documents[0]).join(QLatin1Char('|'));
    for (const char* attendu :
         {"ORDONNANCE", "Cabinet dentaire", "M.  DUPONT  Jean", "A Lyon, le 15/03/2024", "Docteur  Paul  MARTIN",
          "Amoxicilline 1g", "2 boîtes", "1 matin", "Doliprane", "si douleur"})
        EXPECT_TRUE(tout.contains(QString::fromUtf8(attendu))) << attendu << "\n" << tout.toStdString();
    EXPECT_FALSE(tout.contains(QStringLiteral("Après le trou")));
    // No template picked: nothing recorded; no preference: no comment; the history is as it was.
    EXPECT_EQ(prescriptionsDuPatient(), 0);
    EXPECT_EQ(compte(Bases::Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
    EXPECT_EQ(f->redessins, 0);
}

TEST_F(OrdonnanceTest, TheTickedBoxPrintsASecondCopyAndThePreferenceWritesTheCommentWithItsOwnHistoryRow) {
    preference(QStringLiteral("ImpressionLigneCommentaire"), QStringLiteral("01"), true);
    ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("Zyrtec"));
    ouvre([](Lmedic& w) {
        w.ListNomOrdoType->setText(QStringLiteral("Soins"));
        w.ImpressionEnDouble->setValue(1);
        w.btn_imprim_Click();
    });
    ASSERT_EQ(sink.documents.size(), 2u);
    EXPECT_EQ(textes(sink.documents[0]), textes(sink.documents[1]));
    Database com(Bases::Commentaires());
    const long long n = com.scalar(QStringLiteral("select NumCommentaire from Commentaires where Libellé = ? and "
                                                  "NumPatient = 7 and DateCommentaire = ?"),
                                   {QStringLiteral("Impression Ordonnance Soins"), Aujourdhui})
                            .toLong();
    ASSERT_GT(n, 0);
    EXPECT_EQ(compte(BasesPoste::ActesEffectues(),
                     QStringLiteral("select count(*) from AffichageHisto where typeligne = '2' and NumLigneHisto = ? "
                                    "and Libellé = 'Impression Ordonnance Soins'"),
                     {QString::number(n)}),
              1);
    // The template line is recorded with its own history row.
    const long long p = compte(Bases::Prescriptions(), QStringLiteral("select NumPrescription from Prescriptions where "
                                                                      "Libellé = 'Zyrtec' and conditionnement = '1'"));
    EXPECT_EQ(compte(BasesPoste::ActesEffectues(),
                     QStringLiteral("select count(*) from AffichageHisto where typeligne = '3' and NumLigneHisto = ? "
                                    "and Coefficient = '1'"),
                     {QString::number(p)}),
              1);
}

TEST_F(OrdonnanceTest, AContraIndicatedDrugOnAnyTemplateLineAsksOnceAndNoWritesStagesAndShowsNothing) {
    contreIndicationsPatient(7, {QStringLiteral("Grossesse"), QStringLiteral("Ulcère")});
    medicament(1, QStringLiteral("Doliprane"));
    medicament(2, QStringLiteral("Aspirine"), {QString(), QStringLiteral("Ulcère")});
    medicament(3, QStringLiteral("Ibuprofène"), {QStringLiteral("Grossesse")});
    ordoType(QStringLiteral("01"), QStringLiteral("Douleur"), QStringLiteral("Doliprane"));
    ordoType(QStringLiteral("01"), QStringLiteral("Douleur"), QStringLiteral("Aspirine"));
    ordoType(QStringLiteral("01"), QStringLiteral("Douleur"), QStringLiteral("Ibuprofène"));
    prescriptions::PrepareImprimeOrdonnance({{QStringLiteral("Précédente"), QStringLiteral("1"), QString()}});
    ouvre([this](Lmedic& w) {
        w.ListNomOrdoType->setText(QStringLiteral("Douleur"));
        services->expectMsgBox(QStringLiteral("Attention vous allez prescrire un médicament déconseiilé\nVoulez vous "
                                              "quand même prescrire ce médicament?"),
                               vbNo);
        w.btn_imprim_Click();
        EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Erreur MOLVEX"));
        EXPECT_EQ(prescriptionsDuPatient(), 0);
        EXPECT_EQ(LitImprimeOrdonnance().at(0).libelle, QStringLiteral("Précédente"));
        EXPECT_TRUE(sink.documents.empty());
        EXPECT_EQ(f->redessins, 0);
        services->expectMsgBox(QStringLiteral("médicament déconseiilé"), vbYes);
        w.btn_imprim_Click();
    });
    EXPECT_EQ(prescriptionsDuPatient(), 3);
    EXPECT_EQ(sink.documents.size(), 1u);
}

// The editors store one blank for an unused slot: a blank never matches; a label matches trimmed and
// whatever its case, as in the line window.
TEST_F(OrdonnanceTest, TheTemplateCheckIgnoresBlankSlotsAndMatchesLabelsTrimmedAndCaseBlind) {
    contreIndicationsPatient(7, {QStringLiteral("grossesse "), QStringLiteral(" "), QStringLiteral(" "),
                                 QStringLiteral(" ")});
    medicament(1, QStringLiteral("Doliprane"), {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                                                QStringLiteral(" ")});
    medicament(2, QStringLiteral("Ibuprofène"), {QStringLiteral(" "), QStringLiteral(" Grossesse")});
    ordoType(QStringLiteral("01"), QStringLiteral("Douleur"), QStringLiteral("Doliprane"));
    ordoType(QStringLiteral("01"), QStringLiteral("Simple"), QStringLiteral("Doliprane"));
    ouvre([this](Lmedic& w) {
        // Blank against blank: no question.
        w.ListNomOrdoType->setText(QStringLiteral("Simple"));
        w.ListNomOrdoType_Click();
        services->expectModal(QStringLiteral("ReportPreview"), [](Form& p) { p.unload(); });
        w.btn_visua_Click();
        // A flagged drug: the question names it and its contra-indication, and Enter answers No.
        w.poseLigne(1, {QStringLiteral("Ibuprofène"), QStringLiteral("1"), QString()});
        services->expectMsgBox(QStringLiteral("Contre-indication du patient : Grossesse (Ibuprofène)"), vbNo);
        w.btn_visua_Click();
        EXPECT_EQ(services->shownBoxes().back().style, vbYesNo | vbExclamation | vbDefaultButton2);
        w.btn_sortie_Click();
    });
    EXPECT_EQ(prescriptionsDuPatient(), 0);
    EXPECT_FALSE(prescriptions::MedicamentDeconseilleOrdo(QStringLiteral("Inconnu"),
                                                          prescriptions::LitContreIndicationsOrdo(7)));
}

// A preview shows the prescription without recording it; the print records each line once.
TEST_F(OrdonnanceTest, APreviewRecordsNothingAndThePrintRecordsEachTemplateLineOnce) {
    ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("Zyrtec"));
    ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("Doliprane"));
    ouvre([this](Lmedic& w) {
        w.ListNomOrdoType->setText(QStringLiteral("Soins"));
        w.ListNomOrdoType_Click();
        services->expectModal(QStringLiteral("ReportPreview"), [](Form& p) { p.unload(); });
        w.btn_visua_Click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(prescriptionsDuPatient(), 0);
        // The preview writes no comment, makes no copy and leaves the history as it is.
        EXPECT_TRUE(sink.documents.empty());
        EXPECT_EQ(f->redessins, 0);
        w.poseLigne(1, {QStringLiteral("Doliprane"), QStringLiteral("2"), QStringLiteral("soir")});
        w.btn_imprim_Click();
    });
    EXPECT_EQ(prescriptionsDuPatient(), 2);
    EXPECT_EQ(compte(BasesPoste::ActesEffectues(), QStringLiteral("select count(*) from AffichageHisto where "
                                                                  "typeligne = '3'")),
              2);
    EXPECT_EQ(f->redessins, 1);  // the template's lines recorded: the history drawn again, once
}

TEST_F(OrdonnanceTest, TheLineWindowsPrintTakesTodaysLinesOfThePatientAndPractitionerWithTheirPosology) {
    medicament(1, QStringLiteral("Du fichier"), {}, QStringLiteral("  posologie du fichier  "));
    for (int i = 1; i <= 8; ++i)
        prescription(7, i == 2 ? QStringLiteral("Du fichier") : QStringLiteral("Ligne %1").arg(i), QString::number(i));
    prescription(7, QStringLiteral("Hier"), QStringLiteral("1"), QString(), QString(), 1, QStringLiteral("20240314"));
    prescription(7, QStringLiteral("Autre praticien"), QStringLiteral("1"), QString(), QString(), 2);
    // The drug of line 2 is renamed in its prescription row: its posology then comes from the drug file.
    testsupport::enScenario([&] {
        Database(Bases::Prescriptions())
            .execute(QStringLiteral("update Prescriptions set POSOLOGIE = '' where Libellé = 'Du fichier'"));
    });
    preference(QStringLiteral("ImprimeDouble"), QStringLiteral("01"), true);
    EXPECT_TRUE(prescriptions::ImprimeOrdonnanceDuJour());
    const auto staged = LitImprimeOrdonnance();
    ASSERT_EQ(staged.size(), 7u);
    EXPECT_EQ(staged[0], (prescriptions::LigneOrdonnance{QStringLiteral("Ligne 1"), QStringLiteral("1 boîte"),
                                                         QStringLiteral("1 cp matin")}));
    EXPECT_EQ(staged[1].posologie, QString());  // today's row has one, empty: it is taken
    EXPECT_EQ(staged[6].libelle, QStringLiteral("Ligne 7"));
    // The report route's duplicate is printed at once, without a question.
    EXPECT_EQ(sink.documents.size(), 2u);
    EXPECT_EQ(f->redessins, 0);  // no comment: the history is as it was
    EXPECT_EQ(prescriptions::LitPosologieImpression(7, 1, QStringLiteral("Hier")), QString());
    EXPECT_EQ(prescriptions::LitPosologieImpression(7, 3, QStringLiteral("Du fichier")),
              QStringLiteral("posologie du fichier"));
}

namespace {
class SinkEnPanne : public platform::print::Sink {
public:
    bool output(const platform::print::PrintDocument&) override {
        error_ = QStringLiteral("Imprimante hors ligne");
        return false;
    }
};
}  // namespace

// A template's lines become the patient's prescriptions once printed: a prescription the printer refused
// records nothing, writes no comment and keeps the window.
TEST_F(OrdonnanceTest, AReportFailureIsToldNothingFollowsAndTheWindowStaysOpen) {
    preference(QStringLiteral("ImpressionLigneCommentaire"), QStringLiteral("01"), true);
    ordoType(QStringLiteral("01"), QStringLiteral("Soins"), QStringLiteral("Zyrtec"));
    SinkEnPanne panne;
    platform::print::printer().setSink(&panne);
    ouvre([this](Lmedic& w) {
        w.ListNomOrdoType->setText(QStringLiteral("Soins"));
        w.ListNomOrdoType_Click();
        services->expectMsgBox(QStringLiteral("L'ordonnance n'a pas été imprimée :\nImprimante hors ligne"));
        w.btn_imprim_Click();
        EXPECT_TRUE(w.isVisible());
        w.btn_sortie_Click();
    });
    EXPECT_EQ(prescriptionsDuPatient(), 0);
    EXPECT_EQ(compte(Bases::Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
    EXPECT_EQ(f->redessins, 0);
}

// "Imprimer" with no line: refused, saying how lines are filled; nothing staged, filed, printed nor
// written. The window says it above its lines.
TEST_F(OrdonnanceTest, APrintWithNoLineIsRefusedAndTheWindowSaysHowLinesAreFilled) {
    preference(QStringLiteral("ImpressionLigneCommentaire"), QStringLiteral("01"), true);
    ouvre([this](Lmedic& w) {
        EXPECT_TRUE(w.lblLignes->visible());
        EXPECT_EQ(w.lblLignes->caption(), prescriptions::AideLigneOrdonnance());
        // A line below an empty first one is no prescription either.
        w.poseLigne(2, {QStringLiteral("Zyrtec"), QString(), QString()});
        services->expectMsgBox(prescriptions::TexteOrdonnanceVide());
        w.btn_imprim_Click();
        EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Action Impossible"));
        EXPECT_TRUE(w.isVisible());
        w.btn_sortie_Click();
    });
    EXPECT_TRUE(sink.documents.empty());
    EXPECT_TRUE(LitImprimeOrdonnance().empty());
    EXPECT_EQ(compte(Bases::Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
    EXPECT_EQ(f->redessins, 0);
}
