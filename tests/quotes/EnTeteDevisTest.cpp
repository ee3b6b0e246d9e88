// The quote header: the master "Fichiers\ModèleDevis.doc" filled for the current practitioner and
// patient and stored as "Documents\ModèleDevis1.doc", cell by cell from its bookmark "Début".
#include "common/programme/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/ModeleEnTete.h"
#include "platform/db/DbError.h"
#include "platform/word/DocxBuilder.h"
#include "quotes/EnTeteDevis.h"
#include "tests/common/documents/EnTeteFixture.h"

#include <functional>
#include <map>

namespace {

using common::EtatChemins;
using entetetest::contenu;
using entetetest::EnTetePratique;

QString master() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleDevis.doc"); }
QString copie() { return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleDevis1.doc"); }

// Each call to remplit() works on its own ApplicationWord, so a test can fill the header several
// times in a row, and every run stores to the same copie() path.
class EnTeteDevis : public EnTetePratique {
protected:
    // Fills and stores the header as the quote commands do; the selection's cell afterwards.
    QString remplit() {
        common::ApplicationWord word;
        quotes::RemplitEnteteDevis(word);
        // The selection has to be read before the header is stored: storing closes the document,
        // as the zero count below checks, and there would be no active document left to ask.
        const QString apres = word.DocumentActif().selectionText();
        quotes::EnregistreEnteteDevis(word);
        EXPECT_EQ(word.NombreDocuments(), 0);
        return apres;
    }
};

// The cases share one fixture and run in order. The loop puts back only the current patient, so
// deleted rows and a moved clock carry over into the cases that follow.
TEST_F(EnTeteDevis, EachValueLandsInItsCellWhateverRowIsMissing) {
    struct Cas {
        const char* nom;
        std::function<void()> prepare;
        // Sparse on purpose: only the cells listed are compared, so a case names just those that
        // matter to it. Key 27, the date, is read from cellules[26].
        std::map<int, QString> attendu;  // cell number (from 1) -> text
    };
    // A null QString compares equal to an empty one, so this matches a cell without text either
    // way.
    const QString vide;
    const Cas cas[] = {
        {"everything there",
         [] {},
         {{1, "Cabinet dentaire du Parc"}, {2, "12 avenue Foch"}, {3, vide},  {4, vide},       {15, vide},
          {16, "M. Paul DURAND"},          {17, "DURAND"},         {18, "Paul"}, {19, "3 rue Haute"}, {20, vide},
          {21, "69001 Lyon"},              {22, "Lyon"},           {23, " Dr"},  {24, "MARTIN "},     {25, "Claire"},
          {26, " Villeurbanne "},          {27, "15/03/2024"},     {28, vide}}},
        {"no row for the patient",
         [this] { testsupport::RendPatientCourant(patient + 100); },
         {{15, vide}, {16, vide}, {22, vide}, {23, " Dr"}, {27, "15/03/2024"}}},
        {"no current patient",
         [] { testsupport::RendPatientCourant(std::nullopt); },
         {{16, vide}, {22, vide}, {23, " Dr"}}},
        {"no letterhead for the practitioner, no practice row",
         [] {
             // These deletions last to the end of the test. The date case after them therefore
             // runs without those rows and checks only cell 27, which doesn't depend on them.
             entetetest::execute(QStringLiteral("ParamImpression.mdb"), QStringLiteral("delete from Parametres"));
             entetetest::execute(QStringLiteral("Param.mdb"), QStringLiteral("delete from Cabinet"));
         },
         {{1, vide}, {16, "M. Paul DURAND"}, {26, vide}, {27, "15/03/2024"}}},
        {"the fifth of March 2006",
         [this] { services->setNow(QDateTime(QDate(2006, 3, 5), QTime(9, 0))); },
         {{27, "05/03/2006"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.prepare();
        remplit();
        const QStringList cellules = entetetest::cellules(copie());
        // Fatal, because the lookups below index the list unchecked, up to cellules[27].
        ASSERT_EQ(cellules.size(), 28);
        for (const auto& [n, texte] : c.attendu) EXPECT_EQ(cellules[n - 1], texte) << "cell " << n;
        // The separator keeps the text of two neighbouring cells from joining up into a false
        // match.
        EXPECT_FALSE(cellules.join(QLatin1Char('|')).contains(QStringLiteral("seize")));
        testsupport::RendPatientCourant(patient);
    }
}

TEST_F(EnTeteDevis, TheMasterStaysAsShippedAndTheCopyTakesTheLastRun) {
    const QByteArray avant = contenu(master());
    // Two empty reads would compare equal, so without this check the comparison at the end could
    // pass with no master at all.
    ASSERT_FALSE(avant.isEmpty());
    EXPECT_EQ(remplit(), QString());  // the selection stands in the cell after the date
    const long long autre = ajoutePatientAdresse(QStringLiteral("MOREAU"), QStringLiteral("Bât. B"));
    testsupport::RendPatientCourant(autre);
    remplit();
    EXPECT_EQ(contenu(master()), avant);
    const QStringList cellules = entetetest::cellules(copie());
    // Indexes here count from 0: 16 and 19 are cells 17 and 20 of the table above. Cell 20 was
    // empty for the first patient, so its text can only come from the second run.
    EXPECT_EQ(cellules[16], QStringLiteral("MOREAU"));
    EXPECT_EQ(cellules[19], QStringLiteral("Bât. B"));
}

TEST_F(EnTeteDevis, AMissingMasterOrBookmarkIsToldInTwoBoxesAndWritesNothing) {
    platform::word::DocxBuilder sansDebut;
    sansDebut.table({3000, 3000}, {}, 2);
    for (const bool masterAbsent : {true, false}) {
        SCOPED_TRACE(masterAbsent ? "no master" : "no bookmark");
        // The first pass removes the master; the second writes a document without the bookmark
        // under that same name.
        ASSERT_TRUE(masterAbsent ? platform::fs::removeFile(platform::word::docxName(master()))
                                 : sansDebut.save(platform::word::docxName(master())));
        common::ApplicationWord word;
        // The expected boxes are registered before the calls that open them.
        services->expectMsgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"));
        services->expectMsgBox(QString());
        try {
            // The fill is called directly, not through remplit(), so that its exception can be
            // caught here and passed on to SignaleErreurDocument().
            quotes::RemplitEnteteDevis(word);
            ADD_FAILURE() << "no error raised";
        } catch (const platform::db::DbError& e) {
            EXPECT_FALSE(e.description().isEmpty());
            common::SignaleErreurDocument(e.description());
        }
        EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Description de l'erreur"));
        // word is still in scope, so the zero count comes from the failed fill and not from its
        // destructor.
        EXPECT_EQ(word.NombreDocuments(), 0);  // nothing left open, hidden
        EXPECT_TRUE(contenu(copie()).isEmpty());
    }
}

}  // namespace
