// The letter header: the master "Fichiers\ModèleWord.doc" filled again for the current practitioner and
// patient before each letter, stored as "Documents\ModèleWord1.doc"; a step that fails is passed over
// and the cells it could not write keep the master's text.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "documents/EnTeteLettre.h"
#include "platform/word/DocxBuilder.h"
#include "schema/DeliveredFiles.h"
#include "tests/common/documents/EnTeteFixture.h"

#include <functional>
#include <map>

namespace {

using common::EtatChemins;
using entetetest::contenu;

// The tests refresh the letter header under different patients, practitioners and masters, then
// read the copy's cells back as a flat list. SetUp writes a master of known texts and keeps its
// bytes in master_; rafraichit checks after the refresh that the master still has them, so a test
// that replaces the master must read the bytes again. The expected texts are numbered from 1 and
// the lists read back from 0: cell 27, the patient's name, is cellules[26].
QString master() { return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleWord.doc"); }
QString copie() { return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc"); }

class EnTeteLettre : public entetetest::EnTetePratique {
protected:
    // A master whose 37 cells say which they are ("m1"..."m37"), so that a cell passed over shows.
    void SetUp() override {
        EnTetePratique::SetUp();
        std::vector<QStringList> lignes;
        for (int i = 1; i <= 37; ++i) lignes.push_back({QStringLiteral("m%1").arg(i)});
        platform::word::DocxBuilder b;
        b.table({9000}, {}, 37, QStringLiteral("Début"), lignes);
        ASSERT_TRUE(b.save(platform::word::docxName(master())));
        master_ = contenu(master());
    }
    // Besides reading the copy, this holds the refresh to three rules: it returns the object the
    // main window keeps, leaves no document open in it and does not touch the master.
    QStringList rafraichit() {
        common::ApplicationWord& word = documents::RafraichitEnTeteLettre();
        EXPECT_EQ(&word, f->ApplicationWordEnCours());
        EXPECT_EQ(word.NombreDocuments(), 0);
        EXPECT_EQ(contenu(master()), master_);
        return entetetest::cellules(copie());
    }
    QByteArray master_;
};

// The cases run in order on one practice, and just the current patient and the practitioner code
// are put back after each. The blank address line and the deleted Cabinet row last into the cases
// below them. So the case expecting m30 must stand before the blanks, and those expecting "
// Villeurbanne " before the deletion.
TEST_F(EnTeteLettre, ThirtySevenCellsAndWhatCannotBeReadKeepsTheMastersText) {
    struct Cas {
        const char* nom;
        std::function<void()> prepare;
        // Cells left out of the map are not compared, so a case lists those that its change
        // touches and a few that must stay filled.
        std::map<int, QString> attendu;
    };
    // A null QString equals an empty one in Qt, so this matches a cell that was emptied, but not
    // one that kept its "m" text.
    const QString vide;
    const Cas cas[] = {
        {"everything there; no second address line",
         [] {},
         {{1, "Cabinet dentaire du Parc"}, {2, "12 avenue Foch"}, {3, vide}, {16, "Ligne seize"}, {25, vide},
          {26, "M."}, {27, "DURAND"}, {29, "3 rue Haute"}, {30, "m30"}, {32, "Lyon"}, {33, " Dr"},
          {34, "MARTIN "}, {36, " Villeurbanne "}, {37, "15/03/2024"}}},
        {"a second address line of blanks",
         [this] {
             // With no second address line the first case finds m30 kept; with three blanks the
             // cell is emptied. The refresh must go on telling the two apart.
             entetetest::execute(QStringLiteral("Patient.mdb"),
                                 QStringLiteral("update TabPat set Adresse2 = '   ' where Cptid = ?"), {patient});
         },
         {{30, vide}}},
        {"no current patient",
         [] { testsupport::RendPatientCourant(std::nullopt); },
         {{25, vide}, {26, "m26"}, {32, "m32"}, {33, " Dr"}, {36, " Villeurbanne "}, {37, "15/03/2024"}}},
        {"a practitioner code that is no number",
         [] { common::sessionModifiable().codePraticien = QStringLiteral("x1"); },
         {{1, "m1"}, {25, "m25"}, {26, "M."}, {32, "Lyon"}, {33, "m33"}, {35, "m35"}, {36, " Villeurbanne "},
          {37, "15/03/2024"}}},
        {"no practice row",
         [] { entetetest::execute(QStringLiteral("Param.mdb"), QStringLiteral("delete from Cabinet")); },
         {{36, vide}, {37, "15/03/2024"}}},
        // Last: the row stays gone.
        {"the current patient deleted on another workstation",
         [this] {
             // Unlike the case without a current patient, the number is still current here but its
             // row is gone: cells 26 and 32 come out empty instead of keeping m26 and m32.
             entetetest::execute(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat where Cptid = ?"),
                                 {patient});
         },
         {{26, vide}, {32, vide}, {33, " Dr"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.prepare();
        const QStringList cellules = rafraichit();
        ASSERT_EQ(cellules.size(), 37);  // 36 moves: no row added after the date
        for (const auto& [n, texte] : c.attendu) EXPECT_EQ(cellules[n - 1], texte) << "cell " << n;
        EXPECT_FALSE(cellules.join(QLatin1Char('|')).contains(QStringLiteral("vingt-six")));
        testsupport::RendPatientCourant(patient);
        common::sessionModifiable().codePraticien = QStringLiteral("01");
    }
}

TEST_F(EnTeteLettre, TwoLettersForTwoPatientsLeaveTheSecondInTheHeader) {
    rafraichit();
    // The first patient left cell 30 unwritten, so this second address line shows that the cell is
    // filled anew, not carried over from the earlier copy.
    const long long autre = ajoutePatientAdresse(QStringLiteral("MOREAU"), QStringLiteral("Bât. B"));
    testsupport::RendPatientCourant(autre);
    const QStringList cellules = rafraichit();
    EXPECT_NE(f->ApplicationWordEnCours(), nullptr);
    EXPECT_EQ(cellules[26], QStringLiteral("MOREAU"));
    EXPECT_EQ(cellules[29], QStringLiteral("Bât. B"));
}

TEST_F(EnTeteLettre, TheShippedMasterHoldsEveryCellTheWalkReaches) {
    ASSERT_TRUE(schema::writeLetterHeadingTemplate(platform::word::docxName(master())));
    // rafraichit would otherwise compare the shipped master with the bytes of the one SetUp wrote,
    // and fail.
    master_ = contenu(master());
    const QStringList cellules = rafraichit();
    // The 37 cells, then the one a walk past the date would end in (no row is added under the date).
    ASSERT_EQ(cellules.size(), 38);
    EXPECT_EQ(cellules[37], QString());
    EXPECT_EQ(cellules[0], QStringLiteral("Cabinet dentaire du Parc"));
    EXPECT_EQ(cellules[26], QStringLiteral("DURAND"));
    EXPECT_EQ(cellules[36], QStringLiteral("15/03/2024"));
}

TEST_F(EnTeteLettre, AMissingMasterIsPassedOverSilentlyAndTheEarlierCopyStays) {
    rafraichit();
    const QByteArray avant = contenu(copie());
    ASSERT_TRUE(platform::fs::removeFile(platform::word::docxName(master())));
    // Called directly: rafraichit would compare the missing master with master_ and fail.
    common::ApplicationWord& word = documents::RafraichitEnTeteLettre();  // no box: none is expected
    EXPECT_EQ(word.NombreDocuments(), 0);
    EXPECT_EQ(contenu(copie()), avant);
}

}  // namespace
