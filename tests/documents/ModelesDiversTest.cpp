// The "Di&vers" menu's document commands, through the main window's menu items.
#include "DocumentsFixture.h"

#include "platform/ui/MousePointer.h"
#include "common/programme/FenetrePrincipale.h"

namespace documentstest {
namespace {

using mainwindow::HistoBase;

// Adds nothing to the fixture; the separate type gives these tests their own suite name.
class ModelesDivers : public DocumentsMolvex {};

// The click has to read the workstation's rows, sort them by NumLigne, write them into a copy of
// the model and then show a different document, OrdonnanceType.docx. The test therefore checks the
// filled copy and the shown document separately.
TEST_F(ModelesDivers, PrescriptionModelTakesTheWorkstationsLastPrescriptionInLineOrder) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    // Emitting click() runs the connected slots whatever the item's state, so the enabled state
    // needs its own check.
    ASSERT_TRUE(h->menuOrdonnance->enabled());
    patient(*h, QStringLiteral("DURAND"));
    // The workstation's copy holds the last printed prescription, stored out of order, one quantity left
    // blank; the shared copy holds something else, which must not be read.
    {
        Database poste(kProgramme + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"));
        for (const auto& [n, medic, presc, qte] :
             {std::tuple{"3", "Bain de bouche", "2 fois par jour", "1 flacon"},
              std::tuple{"1", "Amoxicilline 1 g", "1 cp matin et soir", "2 boîtes"},
              std::tuple{"2", "Paracétamol 500 mg", "1 à 2 cp si douleur", " "}})
            poste.execute(QStringLiteral("insert into ImprimeOrdonnance (NumLigne, NomMedicLong, Prescription, "
                                         "quantite) values (?, ?, ?, ?)"),
                          {QString::fromUtf8(n), QString::fromUtf8(medic), QString::fromUtf8(presc), QString::fromUtf8(qte)});
        Database partage(kDonnees + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"));
        partage.execute(QStringLiteral("insert into ImprimeOrdonnance (NumLigne, NomMedicLong, Prescription, quantite) "
                                       "values ('1', 'AUTRE POSTE', 'AUTRE POSTE', 'AUTRE POSTE')"));
    }
    // Read before the click, so that the cells the command must leave alone can be compared with
    // the untouched model.
    const QStringList modele = cellules(kProgramme + QStringLiteral("\\Fichiers\\ModèleOrdonnance.doc"));
    // The checks below reach the last cell: for the fourth group, 30 + 7 * 3 = 51, and four cells
    // from there end at index 54.
    ASSERT_EQ(modele.size(), 55);

    emit h->menuOrdonnance->click();

    const QStringList c = cellules(document(QStringLiteral("ModèleOrdonnance1.doc")));
    ASSERT_EQ(c.size(), 55);
    EXPECT_EQ(c.mid(15, 3), (QStringList{"M.", "DURAND", "Luc"}));
    EXPECT_EQ(c[26], QStringLiteral("10/03/2026"));
    // The model groups the lines by field, not by medicine: prescriptions, quantities, medicine
    // names, then line numbers, an order that differs from the insert's columns.
    const QStringList groupes[4] = {
        {"1 cp matin et soir", "1 à 2 cp si douleur", "2 fois par jour"},
        {"2 boîtes", " ", "1 flacon"},
        {"Amoxicilline 1 g", "Paracétamol 500 mg", "Bain de bouche"},
        {"1", "2", "3"}};
    // Each group takes seven cells, starting at 27, 34, 41 and 48: the first three receive the
    // lines, the last four stay as in the model.
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(c.mid(27 + 7 * g, 3), groupes[g]) << "groupe " << g;
        // The cells past the three lines keep the model's text.
        EXPECT_EQ(c.mid(30 + 7 * g, 4), modele.mid(30 + 7 * g, 4)) << "groupe " << g;
    }
    EXPECT_FALSE(c.join(QString()).contains(QStringLiteral("AUTRE POSTE")));
    // The type document is shown, as it lies, from the main window's word processor.
    EXPECT_EQ(montres, QStringList{natif(document(QStringLiteral("OrdonnanceType.docx")))});
    // Fatal on null, because the next line dereferences the pointer.
    ASSERT_NE(common::FenetrePrincipale->ApplicationWordEnCours(), nullptr);
    // Only the type document may be open there; the filled copy written by the same click must not
    // be counted.
    EXPECT_EQ(common::FenetrePrincipale->ApplicationWordEnCours()->NombreDocuments(), 1);
    EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);
}

TEST_F(ModelesDivers, FeeNoteAndQuoteModelsTakeTheLetterheadCellsOnly) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    patient(*h, QStringLiteral("MARTIN"));
    {
        // A prescription line is waiting in the staging table, so a command that wrote it into a
        // fee note or a quote would alter the cells compared below.
        Database poste(kProgramme + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"));
        poste.execute(QStringLiteral("insert into ImprimeOrdonnance (NumLigne, NomMedicLong, Prescription, quantite) "
                                     "values ('1', 'Ne pas écrire', 'Ne pas écrire', '1')"));
    }
    const struct {
        platform::ui::Menu* item;
        const char *modele, *rempli, *type;
    } cas[] = {{h->menuHonoraire, "ModèleHonnoraire.doc", "ModèleHonnoraire1.doc", "HonnoraireType.docx"},
               {h->menuDEvis, "ModèleDevis.doc", "ModèleDevis1.doc", "DevisType.docx"}};
    for (const auto& k : cas) {
        // The list of shown documents grows with each command; emptying it lets the comparison at
        // the end of the turn expect exactly one entry.
        montres.clear();
        ASSERT_TRUE(k.item->enabled()) << k.modele;
        const QStringList modele = cellules(kProgramme + QStringLiteral("\\Fichiers\\") + QString::fromUtf8(k.modele));
        emit k.item->click();
        const QStringList c = cellules(document(QString::fromUtf8(k.rempli)));
        ASSERT_EQ(c.size(), modele.size()) << k.modele;
        EXPECT_TRUE(c[16].contains(QStringLiteral("MARTIN"))) << k.modele;
        EXPECT_TRUE(c[26].contains(QStringLiteral("10/03/2026"))) << k.modele;
        // Cell 26, the date, is the last one filled; everything from 27 on must equal the model,
        // which also rules out the planted prescription line.
        EXPECT_EQ(c.mid(27), modele.mid(27)) << k.modele;
        EXPECT_EQ(montres, QStringList{natif(document(QString::fromUtf8(k.type)))}) << k.modele;
    }
}

// Run with the practitioner's word processor switch on, then off: the result must be the same both
// times.
TEST_F(ModelesDivers, NewQuoteEmptiesTheWorkstationsQuoteStagingAndShowsBothDocumentsLeavingTheWindowAsItWas) {
    for (const bool pratWord : {true, false}) {
        registre = std::make_unique<platform::ui::FormRegistry>();
        // The assignment above destroys the registry held before, so the global pointer must be
        // moved to the new one before any window is created.
        platform::ui::setForms(registre.get());
        montres.clear();
        HistoBase* h = demarre(pratWord);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->GestionNouveauDevis->enabled());
        patient(*h, QStringLiteral("PETIT"));
        {
            Database poste(kProgramme + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"));
            // One row beforehand, so that the count of zero after the click proves a deletion and
            // not a table that was empty from the start.
            poste.execute(QStringLiteral("insert into ImprimeDevis (NumLigne, Nature) values (1, 'Couronne')"));
        }
        // Kept by reference so that its address can be compared after the click: the command must
        // leave this same word processor current.
        common::ApplicationWord& avant = common::FenetrePrincipale->NouvelleApplicationWord();
        // An arrow rather than the default pointer, to tell a command that restores the earlier
        // pointer from one that merely resets it.
        platform::ui::setScreenMousePointer(platform::ui::vbArrow);

        emit h->GestionNouveauDevis->click();

        EXPECT_EQ(entier(kProgramme + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"),
                         QStringLiteral("select count(*) from ImprimeDevis")),
                  0);
        EXPECT_TRUE(cellules(document(QStringLiteral("ModèleDevis1.doc")))[16].contains(QStringLiteral("PETIT")));
        // The order counts: the filled quote is shown first, then NouveauDevis.docx.
        EXPECT_EQ(montres, (QStringList{natif(document(QStringLiteral("ModèleDevis1.docx"))),
                                        natif(document(QStringLiteral("NouveauDevis.docx")))}));
        EXPECT_EQ(common::FenetrePrincipale->ApplicationWordEnCours(), &avant);
        EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbArrow);
        // The pointer is global state and would otherwise carry over into the next turn or test.
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        registre->endProgram();
    }
}

TEST_F(ModelesDivers, WithoutTheWordProcessorOnlyTheNewQuoteAndTheQuestionnaireAct) {
    HistoBase* h = demarre(false);
    ASSERT_NE(h, nullptr);
    patient(*h, QStringLiteral("LEROY"));
    for (platform::ui::Menu* m : {h->menuOrdonnance, h->menuHonoraire, h->menuDEvis}) emit m->click();
    EXPECT_TRUE(montres.isEmpty());
    EXPECT_TRUE(lances.empty());
    // With the switch off the three commands must stop before filling anything, not just skip the
    // display.
    for (const char* f : {"ModèleOrdonnance1.docx", "ModèleHonnoraire1.docx", "ModèleDevis1.docx"})
        EXPECT_FALSE(platform::fs::fileExists(document(QString::fromUtf8(f)))) << f;
    EXPECT_EQ(common::FenetrePrincipale->ApplicationWordEnCours(), nullptr);

    // The questionnaire is shown where it lies, whatever the switch; twice, two word processors.
    ASSERT_TRUE(h->menuQuestionnaire->enabled());
    emit h->menuQuestionnaire->click();
    // Taken while the switch is still off; the second click comes after it is turned on, so one
    // test covers both states.
    common::ApplicationWord* premier = common::FenetrePrincipale->ApplicationWordEnCours();
    common::EtatPraticien.PratWord = true;
    emit h->menuQuestionnaire->click();
    // A null pointer would also differ from the first one, so it is excluded before the
    // comparison.
    EXPECT_NE(common::FenetrePrincipale->ApplicationWordEnCours(), nullptr);
    EXPECT_NE(common::FenetrePrincipale->ApplicationWordEnCours(), premier);
    const QString questionnaire = natif(document(QStringLiteral("QuestMed.docx")));
    EXPECT_EQ(montres, (QStringList{questionnaire, questionnaire}));
    EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);
}

TEST_F(ModelesDivers, AMissingDocumentIsToldInTheTwoBoxesAndThePointerComesBack) {
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    patient(*h, QStringLiteral("ROUX"));
    // The removal is asserted because it fails on a file that was never there, and the error boxes
    // would then have another cause.
    for (const char* f : {"QuestMed.docx", "HonnoraireType.docx"})
        ASSERT_TRUE(QFile::remove(natif(document(QString::fromUtf8(f)))));
    for (platform::ui::Menu* m : {h->menuQuestionnaire, h->menuHonoraire}) {
        // Both boxes are announced before the click, since the handler raises them while the
        // signal is being emitted.
        services.expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
        services.expectMsgBox(QStringLiteral(".docx"));
        emit m->click();
        // Verified on each turn, so that a box that did not appear is charged to the right menu
        // item.
        EXPECT_TRUE(services.verify());
        EXPECT_EQ(platform::ui::screenMousePointer(), platform::ui::vbDefault);
    }
    EXPECT_TRUE(montres.isEmpty());
    // The fee-note model was filled all the same.
    EXPECT_TRUE(platform::fs::fileExists(document(QStringLiteral("ModèleHonnoraire1.docx"))));
}

}  // namespace
}  // namespace documentstest
