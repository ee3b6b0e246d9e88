// The orthodontic statistics: the counts of one table of requests, the window's grid and its print.
#include "ortho/StatOrtho.h"
#include "tests/ortho/ImpressionFixture.h"

namespace orthotest {
namespace {

using ortho::CalculeStatOrtho;
using ortho::LigneStatOrtho;
using ortho::StatOrtho;

// One table of requests; each line says where it counts for practitioner "01".
const std::vector<LigneStatOrtho> DemandesStat{
    {"01", "O", "DEBUT", "", ""},              // Actif 1
    {"1", "O", "DEBUT", "", ""},               // Actif 1 ("1" is "01")
    {"01", "O", "SUITE", "2", ""},             // Actif 2
    {"01", "O", "SUITE", " 6", ""},            // Actif 6
    {"01", "O", "SUITE", "7", ""},             // nowhere
    {"01", "O", "SUITE", "", ""},              // nowhere
    {"01", "N", "SUITE", "3", ""},             // followed: nowhere
    {"01", "O", "SURVEILLANCE", "", ""},       // Surveillance
    {"01", "O", "CONTENTION", "", "1"},        // Contention 1
    {"01", "O", "CONTENTION", "", "2"},        // Contention 2
    {"01", "O", "CONTENTION", "", "3"},        // nowhere
    {"01", "O", "CONTENTION", "", ""},         // an empty year: nowhere
    {"01", "O", "AUTRES", "", ""},             // Autres
    {"01", "C", "SUITE", "4", ""},             // Clôturé
    {"01", "C", "DEBUT", "", ""},              // Clôturé
    {"02", "O", "DEBUT", "", ""},              // another practitioner
    {"x1", "O", "DEBUT", "", ""},              // no number
    {"", "C", "DEBUT", "", ""},                // no practitioner
};

// Row 0 and column 0 stay at zero so that the indexes match those of the grid, where they hold
// headings. Columns 1 to 6 are semesters and 7 is the total. The Actif row gets 2 in semester 1
// from "01" and "1", 1 in semester 2 and 1 in semester 6, hence 4. A request with semester "7" or
// none is left out of the total as well.
TEST(CalculeStatOrtho, EachRequestCountsInTheOneCellOfItsStatePhaseAndSemester) {
    const auto k = CalculeStatOrtho(DemandesStat, QStringLiteral("01")).cellules;
    const std::array<std::array<long long, 8>, 6> attendu{{
        {},
        {0, 2, 1, 0, 0, 0, 1, 4},
        {0, 0, 0, 0, 0, 0, 0, 1},
        {0, 1, 1, 0, 0, 0, 0, 2},
        {0, 0, 0, 0, 0, 0, 0, 1},
        {0, 0, 0, 0, 0, 0, 0, 2},
    }};
    EXPECT_EQ(k, attendu);
    // Another practitioner, a code that is no number, a practitioner without requests.
    EXPECT_EQ(CalculeStatOrtho(DemandesStat, QStringLiteral("02")).cellules[1][7], 1);
    // The table holds requests with practitioner "x1" and "". Neither may be counted for "ab" or
    // "", as would happen if every code that is not a number were read as the same value.
    for (const char* code : {"ab", "", "07"}) {
        const auto vide = CalculeStatOrtho(DemandesStat, QString::fromUtf8(code)).cellules;
        for (const auto& l : vide)
            for (long long n : l) EXPECT_EQ(n, 0) << code;
    }
}

class StatOrthoFenetre : public ImpressionOrtho {
protected:
    // Stores the same table in the database, so the grid must show the counts already checked on
    // the function alone. All the rows share patient 1, group 1 and request 1: the statistics
    // count records, not groups.
    void SetUp() override {
        ImpressionOrtho::SetUp();
        std::vector<std::vector<Variant>> lignes;
        for (const LigneStatOrtho& d : DemandesStat)
            lignes.push_back({Variant(d.NumPrat), Variant(d.EstModifiable), Variant(d.TraitOrtho),
                              Variant(d.SuiteNumSemestre), Variant(d.ContentionNumAnnee)});
        testsupport::ecritLignes(common::Bases::DepOrtho(),
                                 QStringLiteral("insert into Feuille (NumPatient, NumGroupe, NumDemande, NumPrat, "
                                                "EstModifiable, TraitOrtho, SuiteNumSemestre, ContentionNumAnnee) "
                                                "values (1, 1, 1, ?, ?, ?, ?, ?)"),
                                 lignes);
    }
    void ouvre(std::function<void(StatOrtho&)> script) {
        services->expectModal(QStringLiteral("StatOrtho"), [script](Form& f) { script(static_cast<StatOrtho&>(f)); });
        ortho::OuvreStatOrtho();
    }
};

TEST_F(StatOrthoFenetre, TheGridShowsTheCountsUnderTheirHeadingsBlackCellsAndYellowTotals) {
    ouvre([](StatOrtho& s) {
        EXPECT_EQ(s.caption(), "Statistiques - Cabinet d'Orthodontie pour le Praticien n° 01");
        EXPECT_EQ(s.CodePratStats->text(), "01");
        auto* g = s.GrilleStat;
        QStringList entetes, lignes;
        for (int c = 0; c < 8; ++c) entetes << g->textMatrix(0, c);
        // The headings are compared exactly, including the space after 1 to 5 that 6 does not
        // have.
        EXPECT_EQ(entetes, (QStringList{"État/Semestre", "1 ", "2 ", "3 ", "4 ", "5 ", "6", "Total"}));
        for (int l = 1; l <= 5; ++l) {
            QStringList t;
            for (int c = 0; c < 8; ++c) t << g->textMatrix(l, c);
            lignes << t.join(u'|');
        }
        // A zero and an empty cell differ: Actif shows 0 for a semester without requests, while a
        // cell that can hold no count stays empty. Contention has only its first two columns, and
        // the other three rows only their total.
        EXPECT_EQ(lignes, (QStringList{"Actif|2|1|0|0|0|1|4", "Surveillance|||||||1", "Contention|1|1|||||2",
                                       "Autres|||||||1", "Clôturé|||||||2"}));
        // The back colour is read from the current cell, so the helper moves the grid's row and
        // column each time.
        auto couleur = [g](int l, int c) {
            g->setRow(l);
            g->setCol(c);
            return g->cellBackColor();
        };
        // Contention is black from column 3 on, and its column 2 is not. Actif has no black cell
        // among its semesters, even where the count is 0.
        EXPECT_EQ(couleur(2, 3), 2);
        EXPECT_EQ(couleur(3, 3), 2);
        EXPECT_EQ(couleur(5, 1), 2);
        EXPECT_NE(couleur(3, 2), 2);
        EXPECT_NE(couleur(1, 4), 2);
        for (int l = 1; l <= 5; ++l) EXPECT_EQ(couleur(l, 7), 65535);
        EXPECT_NEAR(g->colWidth(0), 1400, 15);  // twips, through whole pixels
        EXPECT_NEAR(g->colWidth(5), 1000, 15);
        s.unload();
    });
}

TEST_F(StatOrthoFenetre, APractitionerWithoutRequestsShowsZeroEverywhereCounted) {
    // The code has to be in the session before the window opens, since the caption and the counts
    // are taken from it.
    common::sessionModifiable().codePraticien = QStringLiteral("05");
    ouvre([](StatOrtho& s) {
        EXPECT_EQ(s.caption(), "Statistiques - Cabinet d'Orthodontie pour le Praticien n° 05");
        for (int l = 1; l <= 5; ++l)
            for (int c = 1; c <= 7; ++c)
                EXPECT_EQ(s.GrilleStat->textMatrix(l, c), ortho::CelluleSansCompte(l, c) ? "" : "0") << l << c;
        s.unload();
    });
}

TEST_F(StatOrthoFenetre, ThePrintFillsTheFortyCellsAndTheDateFilesACopyAndTheWindowStays) {
    // The template's bytes are kept to be compared at the end: printing has to fill a copy and
    // leave the template as it was.
    const QByteArray modele = octets(QStringLiteral("c/Molvex/Fichiers/StatOrtho.docx"));
    ASSERT_FALSE(modele.isEmpty());
    ouvre([&](StatOrtho& s) {
        // The message has to be announced before the click that shows it.
        attendMessage(QStringLiteral("Impression lancée avec succés !"));
        s.btn_imprimer->click();
        EXPECT_TRUE(s.isVisible());
        // Printed again in the same second: a copy of its own.
        attendMessage(QStringLiteral("Impression lancée avec succés !"));
        s.btn_imprimer->click();
        s.unload();
    });
    // The journal keeps the order of events: each success message comes after its print, not
    // before.
    EXPECT_EQ(journal, (QStringList{"imprime 1", "Impression lancée avec succés !", "imprime 1",
                                    "Impression lancée avec succés !"}));
    const QStringList c = copies(QStringLiteral("ListingABS*"));
    // The name carries the day and time of printing, 15/03/2024 at 10:00:00. The second print
    // falls in the same second and gets the suffix _2 instead of replacing the first copy.
    ASSERT_EQ(c, (QStringList{"ListingABS15032024100000.docx", "ListingABS15032024100000_2.docx"}));
    platform::word::WordDocument d;
    ASSERT_TRUE(d.open(QStringLiteral("C:\\Molvex\\Word\\") + c.front()));
    // In spite of its name, this bookmark receives the date of printing.
    ASSERT_TRUE(d.selectBookmark(QStringLiteral("noprat")));
    EXPECT_EQ(d.selectionText(), "15/03/2024");
    ASSERT_TRUE(d.selectBookmark(QStringLiteral("Début")));
    QStringList cellules{d.selectionText()};
    // Five rows of eight cells make forty: the first is read at the bookmark and the other 39 by
    // moving right, which runs on from one row to the next. Row n therefore starts at index 8 × (n
    // - 1), so Clôturé, the fifth, starts at 32.
    for (int i = 1; i < 40; ++i) {
        ASSERT_TRUE(d.moveRightCell());
        cellules << d.selectionText();
    }
    EXPECT_EQ(cellules.mid(0, 8).join(u'|'), "Actif|2|1|0|0|0|1|4");
    EXPECT_EQ(cellules.mid(8, 8).join(u'|'), "Surveillance|||||||1");
    EXPECT_EQ(cellules.mid(32, 8).join(u'|'), "Clôturé|||||||2");
    EXPECT_EQ(octets(QStringLiteral("c/Molvex/Fichiers/StatOrtho.docx")), modele);
}

TEST_F(StatOrthoFenetre, AMissingTemplateIsToldAndNothingIsFiled) {
    // The template is removed after the fixture has put it in place and before the window opens,
    // so the failure comes from the print itself.
    ASSERT_TRUE(QFile::remove(natif(QStringLiteral("c/Molvex/Fichiers/StatOrtho.docx"))));
    ouvre([&](StatOrtho& s) {
        // Two messages are expected for one failure. The script then closes the window itself, as
        // after a successful print.
        attendMessage(QStringLiteral("Une erreur s'est produite"));
        attendMessage(QStringLiteral("StatOrtho"));
        s.btn_imprimer->click();
        s.unload();
    });
    EXPECT_FALSE(journal.contains(QStringLiteral("Impression lancée avec succés !")));
    // The pattern takes in every name, so even a partly made copy left in the folder would fail
    // the test.
    EXPECT_TRUE(copies(QStringLiteral("*")).isEmpty());
}

}  // namespace
}  // namespace orthotest
