// The prescription as a new user makes it from the main window: drug lines, "Ordon." to the
// prescription window, "Ordo." from the toolbar, a template, the print and the preview, and the line
// window's "Imp. Ordo.". Screenshots go to $MOLVEX_SCREENS/presc2 when it is set.
#include "PrescriptionsFixture.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/word/WordDocument.h"
#include "prescriptions/ImpressionOrdonnance.h"
#include "prescriptions/Lmedic.h"
#include "prescriptions/ModelesOrdonnance.h"
#include "tests/support/Captures.h"
#include "common/programme/Globals.h"
#include "common/programme/FenetrePrincipale.h"

using common::EtatChemins;
using common::EtatPraticien;
using mainwindow::HistoBase;
using prescriptions::LgMedic;
using prescriptions::Lmedic;

using namespace presctest;
using namespace platform::ui;

namespace {

// Spelling and line breaks belong to the expected text: changed here alone, it would no longer
// agree with the message the window shows.
const QString AlerteUtilisateur = QStringLiteral(
    "Attention vous allez prescrire un médicament déconseiilé\n"
    "Voulez vous quand même prescrire ce médicament?\n\nContre-indication du patient : ");

// Does nothing when no capture folder is given, so the tests pass through the same steps with or
// without screenshots.
void capture(Form& f, const QString& nom) {
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("presc2"));
    if (dossier.isEmpty()) return;
    f.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// Keeps the text items in page order and drops the other kinds. Callers join the result with "|"
// and search it, so a phrase that the print splits over two items would not be found.
QStringList textes(const platform::print::PrintDocument& d) {
    QStringList t;
    for (const auto& page : d.pages)
        for (const auto& item : page.items)
            if (item.kind == platform::print::PrintItem::Text) t << item.text;
    return t;
}

// Sends the print straight to a recording sink instead of the word processor, so that a test can
// read what was printed and count the documents. The sink and PratWord are set after the base
// class has done its own set-up.
class Ordonnance : public Prescriptions {
protected:
    // The printer is handed the address of this member, so it must be detached before the fixture
    // is destroyed.
    platform::print::RecordingSink sink;
    void SetUp() override {
        Prescriptions::SetUp();
        EtatPraticien.PratWord = false;
        platform::print::printer().setSink(&sink);
    }
    void TearDown() override {
        // The printer outlives the test; left attached, it would keep a pointer to a destroyed
        // sink.
        platform::print::printer().setSink(nullptr);
        Prescriptions::TearDown();
    }
};

}  // namespace

// The windows are nested: the prescription window's steps run inside the click on "Ordon.", which
// itself runs inside the line window's steps. Four prescriptions are expected at the end, the two
// typed lines plus the two that the template records when it is printed.
TEST_F(Ordonnance, ANewUserWritesTwoLinesGoesOnToThePrescriptionAndPrintsIt) {
    HistoBase& hb = principale();
    // Without this preference row the print would not be expected to leave the comment looked for
    // in the history below.
    executeSql(QStringLiteral("PreferencesKORSA.mdb"),
               QStringLiteral("insert into ImpressionLigneCommentaire (CodePraticien, ValeurBoolean) values (?, 1)"),
               {hb.PratEnCours->text()});
    nouvelleLigne([&](LgMedic& w) {
        choisitMedicament(QStringLiteral("Paracétamol codéiné"), [&] { w.BTN_liste->click(); });
        w.LmQuantite->setText(QStringLiteral("2"));
        // Saves the first drug and leaves the window open for the next one, which is why the
        // prescription window later lists two lines.
        w.cmdAutreMedic->click();
        choisitMedicament(QStringLiteral("PARACETAMOL 500 mg"), [&] { w.BTN_liste->click(); });
        // "Ordon." saves the line, then the prescription window shows today's two lines.
        services.expectModal(QStringLiteral("Lmedic"), [&](Form& f) {
            auto& o = static_cast<Lmedic&>(f);
            EXPECT_EQ(o.medicaimpr->listCount(), 2);
            EXPECT_EQ(o.LabelNomPatient->caption(), QStringLiteral("Contre Indication de ") + hb.lblPatient->caption());
            EXPECT_EQ(o.LabelContreIndic->caption(), QStringLiteral("Allergie à la penicilline"));
            // Puts both listed lines in the prescription's slots, in the order they were written:
            // slot 0 holds the first drug chosen.
            o.btn_tout->click();
            EXPECT_EQ(o.Ligne(0)->caption(), QStringLiteral("Paracétamol codéiné"));
            // The quantity typed as 2 is shown in front of the drug's packaging.
            EXPECT_EQ(o.txtQuantite(0)->text(), QStringLiteral("2 Boîte de 8"));
            EXPECT_EQ(o.Ligne(1)->caption(), QStringLiteral("PARACETAMOL 500 mg"));
            o.NomOrdoType->setText(QStringLiteral("Douleur"));
            capture(o, QStringLiteral("Lmedic-lignes-du-jour"));
            // The template has to be created before it can be chosen by name in the list two steps
            // further on.
            o.btn_creer->click();
            o.btn_ordotype->click();
            o.ListNomOrdoType->setText(QStringLiteral("Douleur"));
            capture(o, QStringLiteral("Lmedic-ordonnance-type"));
            o.btn_imprim->click();
        });
        // The click comes after the expectation because the modal window opens during it, and its
        // steps must already be registered.
        w.BTN_ordo->click();
    });
    EXPECT_FALSE(registre->isLoaded<Lmedic>());
    ASSERT_EQ(sink.documents.size(), 1u);
    const QString tout = textes(sink.documents[0]).join(QLatin1Char('|'));
    EXPECT_TRUE(tout.contains(QStringLiteral("Paracétamol codéiné"))) << tout.toStdString();
    // This dosage is never typed in the test: it comes with the drug and must survive the line,
    // the template and the print.
    EXPECT_TRUE(tout.contains(QStringLiteral("2 cp le soir"))) << tout.toStdString();
    // The template's lines are recorded as today's prescriptions, the comment closes the history.
    EXPECT_EQ(nombrePrescriptions(), 4);
    // The row of the comment is not assumed: the rows after row 0 are searched, and one match is
    // enough.
    bool commentaire = false;
    for (int r = 1; r < hb.HistoGrid->rows(); ++r)
        commentaire |= hb.HistoGrid->textMatrix(r, 1) == QStringLiteral("Impression Ordonnance Douleur");
    EXPECT_TRUE(commentaire);
    EXPECT_EQ(services.verify(), true);
}

// The preview is opened from within the prescription window's steps, so each window must be closed
// by its own steps before the click that opened it can return.
TEST_F(Ordonnance, OrdoFromTheToolbarOpensTheWindowAndThePreviewLeavesItOpen) {
    HistoBase& hb = principale();
    nouvelleLigne([&](LgMedic& w) {
        choisitMedicament(QStringLiteral("PARACETAMOL 500 mg"), [&] { w.BTN_liste->click(); });
        w.cmdOKMedic->click();
    });
    // The toolbar button is checked once a line has been saved, since the rest of the test depends
    // on it being usable.
    ASSERT_TRUE(hb.Btn_Ordo->enabled());
    services.expectModal(QStringLiteral("Lmedic"), [&](Form& f) {
        auto& o = static_cast<Lmedic&>(f);
        // Selecting the line in the list is enough to fill slot 0; no other button is pressed.
        o.medicaimpr->setListIndex(0);
        EXPECT_EQ(o.Ligne(0)->caption(), QStringLiteral("PARACETAMOL 500 mg"));
        EXPECT_EQ(o.POSOLOGIE(0)->text(), QStringLiteral("1 cp 3 fois par jour"));
        capture(o, QStringLiteral("Lmedic-ouverture"));
        services.expectModal(QStringLiteral("ReportPreview"), [](Form& p) {
            capture(p, QStringLiteral("ImpressionOrdonnance-apercu"));
            // Closing the preview lets the click on btn_visua return, after which the prescription
            // window must still be visible.
            p.unload();
        });
        o.btn_visua->click();
        EXPECT_TRUE(o.isVisible());
        o.btn_sortie->click();
    });
    hb.Btn_Ordo->click();
    // The preview must not reach the printer: the recording sink stays empty.
    EXPECT_TRUE(sink.documents.empty());
}

// Both outcomes are tried in one opening of the line window: first a refused drug, which must
// leave no trace, then an accepted one, so the final counts of 1 come from the second drug alone.
TEST_F(Ordonnance, ImpOrdoSavesTheLineAndPrintsTodaysLinesAndARefusedWarningDoesNeither) {
    principale();
    nouvelleLigne([&](LgMedic& w) {
        // The patient is allergic to penicillin: No to OK's warning saves and prints nothing.
        choisitMedicament(QStringLiteral("AMOXICILLINE 1 g"), [&] { w.BTN_liste->click(); });
        // The answer is registered before the click, because the warning appears while the click
        // is being handled.
        services.expectMsgBox(AlerteUtilisateur, vbNo);
        w.btn_impordo->click();
        EXPECT_EQ(services.shownBoxes().back().title, QStringLiteral("MESSAGE ALERTE"));
        EXPECT_EQ(nombrePrescriptions(), 0);
        EXPECT_TRUE(sink.documents.empty());
        // The refusal keeps the window open, which allows another drug to be chosen in place of
        // the refused one.
        EXPECT_TRUE(w.isVisible());
        choisitMedicament(QStringLiteral("Paracétamol codéiné"), [&] { w.BTN_liste->click(); });
        w.btn_impordo->click();
    });
    // Unlike the refusal, a print that succeeds closes the line window.
    EXPECT_FALSE(registre->isLoaded<LgMedic>());
    EXPECT_EQ(nombrePrescriptions(), 1);
    ASSERT_EQ(sink.documents.size(), 1u);
    EXPECT_TRUE(textes(sink.documents[0]).join(QLatin1Char('|')).contains(QStringLiteral("2 cp le soir")));
    // The PDF is written from the recorded document, and only when a capture folder is given.
    if (const QString dossier = testsupport::dossierCaptures(QStringLiteral("presc2")); !dossier.isEmpty())
        platform::print::writePdf(sink.documents[0], dossier + QStringLiteral("/ImpressionOrdonnance.pdf"));
}

// A fresh workstation has no office suite: "Imp. Ordo." saves the line, the print is told once, and
// the window then holds the saved line, so that OK rewrites it rather than writing it again.
TEST_F(Ordonnance, APrintThatCannotBeMadeIsToldOnceAndTheSavedLineIsNotWrittenTwice) {
    principale();
    // Overrides the fixture's choice so that the print takes the word processor's path.
    EtatPraticien.PratWord = true;
    QString erreur;
    // The templates are put in place first, so that the converter set below is what makes the
    // print fail.
    ASSERT_TRUE(prescriptions::EcritModelesOrdonnance(EtatChemins.CheminProgramme, nullptr, &erreur))
        << erreur.toStdString();
    // Stands in for a workstation without an office suite: it refuses each conversion and gives
    // the reason that the expected message boxes quote in part.
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString&, QString* e) {
        *e = QStringLiteral("aucune suite bureautique n'est installée sur ce poste");
        return false;
    });
    nouvelleLigne([&](LgMedic& w) {
        choisitMedicament(QStringLiteral("Paracétamol codéiné"), [&] { w.BTN_liste->click(); });
        w.LmQuantite->setText(QStringLiteral("2"));
        services.expectMsgBox(QStringLiteral("aucune suite bureautique"));
        w.btn_impordo->click();
        EXPECT_TRUE(w.isVisible());
        // The line is saved before the print is attempted, so the failed print does not undo it.
        EXPECT_EQ(nombrePrescriptions(), 1);
        // The print is tried again: the same line, still one.
        services.expectMsgBox(QStringLiteral("aucune suite bureautique"));
        w.btn_impordo->click();
        EXPECT_EQ(nombrePrescriptions(), 1);
        // OK keeps the line, changed where the user changed it.
        w.LmQuantite->setText(QStringLiteral("3"));
        // Third save of the same line, after two print attempts: the quantity becomes 3 and the
        // count stays at 1.
        w.BTN_OK->click();
        EXPECT_FALSE(w.isVisible());
    });
    // The converter is shared by the whole program, so it is taken off here to keep it from
    // reaching the tests that follow.
    platform::word::WordDocument::setPdfConverter({});
    EtatPraticien.PratWord = false;
    EXPECT_EQ(nombrePrescriptions(), 1);
    EXPECT_EQ(prescription(dernierePrescription()).at(QStringLiteral("Quantité")), QStringLiteral("3"));
    // The history too must hold one entry for the three saves.
    EXPECT_EQ(nombreHistoPrescriptions(), 1);
}
