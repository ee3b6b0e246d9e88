// The statistics: their computation, the criteria window, the statistics window and their printing.
#include "JourneeFixture.h"
#include "followup/CalculStatistiques.h"
#include "followup/CriteresStats.h"
#include "followup/ImpressionStats.h"
#include "followup/Statistiques.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/WordDocument.h"
#include "tests/support/Scenario.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace Bases = common::Bases;
using followup::CriteresStats;
using followup::ImpressionStats;
using followup::LigneStatistique;
using followup::ResultatStatistiques;
using followup::Statistiques;

using namespace journaltest;
using namespace platform::ui;
using platform::Currency;

namespace {

// One act to be counted, with defaults that make it count: mid-January 2024, practitioner 01,
// validated, letter SC, family 1, code A1. A test names only the fields that matter to its case,
// which keeps each insert readable. Designated initializers must follow the order of declaration,
// so moving a field here breaks the calls that name it. Coefficient, amount and family are
// variants so that text such as "x" or "10,5" can be stored as it stands.
struct ActeStat {
    QString date = QStringLiteral("20240115");
    long long patient = 0;
    QString lettre = QStringLiteral("SC");
    Variant coefficient = QStringLiteral("1");
    Variant montant = QStringLiteral("10");
    Variant famille = QStringLiteral("1");
    QString code = QStringLiteral("A1");
    QString prat = QStringLiteral("01");
    QString valide = QStringLiteral("A");
};

// The positions of the values must match the column list; valide goes to retienlettress, the
// column behind the validated-only filter. lettreNulle stores a database NULL, which differs from
// the empty string that an empty lettre stores.
void ajouteStat(const ActeStat& a, bool lettreNulle = false) {
    Database(Bases::Actes())
        .execute(
            QStringLiteral("insert into Actes (DateActe, NumPatient, CodeSecu, Coefficient, MontantEuros, "
                           "Codefamille, CodeSoin, NumPraticien, retienlettress) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {a.date, a.patient, lettreNulle ? Variant::null() : Variant(a.lettre), a.coefficient, a.montant, a.famille,
             a.code, a.prat, a.valide});
}

// Registers a key letter in CodesSS. An act whose letter is missing from that table gets no
// key-letter line and is left out of the families, though it still counts in the types.
void ajouteLettre(const QString& code) {
    Database(Bases::CodeSecuSociale()).execute(QStringLiteral("insert into CodesSS (Code) values (?)"), {code});
}

// Sets the patient's fund, which both the fund filter and the list of funds read. The patient must
// already exist, since an update that matches no row changes nothing.
void caisse(long long patient, const QString& cam) {
    testsupport::enScenario([&] {
        Database(Bases::Patient()).execute(QStringLiteral("update TabPat set CAM = ? where Cptid = ?"), {cam, patient});
    });
}

class Stats : public testsupport::WindowPracticeTest<> {
protected:
    long long p1 = 0, p2 = 0;
    void SetUp() override {
        // The base set-up comes first because the practitioners and patients below are written to
        // the databases it prepares. The two patients get different funds so that a filter on one
        // can be told from the other.
        WindowPracticeTest::SetUp();
        praticiens();
        p1 = testsupport::ajoutePatient(QStringLiteral("DURAND"));
        p2 = testsupport::ajoutePatient(QStringLiteral("MARTIN"));
        caisse(p1, QStringLiteral("CPAM Lyon"));
        caisse(p2, QStringLiteral("MSA"));
    }
    // The defaults ask for practitioner 01, validated acts only, every fund and January 2024. No
    // practitioner value means all of them, an empty fund means no filter, and the dates are
    // yyyymmdd with both ends included.
    static ResultatStatistiques calcule(std::optional<long long> prat = 1, bool valides = true, QString cam = {},
                                        QString debut = QStringLiteral("20240101"),
                                        QString fin = QStringLiteral("20240131")) {
        return followup::CalculeStatistiques({debut, fin, prat, valides, cam});
    }
    // Throws when the label is absent, so a missing line fails the test instead of passing for a
    // zero. The reference points into the vector handed in and must not outlive it.
    static const LigneStatistique& ligne(const std::vector<LigneStatistique>& v, const QString& l) {
        for (const LigneStatistique& x : v)
            if (x.libelle == l) return x;
        throw std::runtime_error(l.toStdString());
    }
    // Expected amounts are written with a comma and turned to the default locale's decimal
    // separator, so the checks on the grids hold whatever the machine's locale.
    static QString dec(const char* t) { return QString::fromUtf8(t).replace(u',', QLocale().decimalPoint()); }
};

// Each act below differs from the defaults in the one respect it tests. Eleven of the fifteen pass
// the default criteria: two fall outside the dates, one is not validated and one belongs to
// practitioner 02.
TEST_F(Stats, TheComputationsEdgeCases) {
    ajouteLettre(QStringLiteral("TO"));
    ajouteStat({.date = "20240101", .patient = p1, .coefficient = "2", .montant = "10,5"});   // start day
    ajouteStat({.date = "20240131", .patient = p1, .coefficient = "1.5", .montant = "4.5"});  // end day
    ajouteStat({.date = "20231231", .patient = p1});                                          // before
    ajouteStat({.date = "20240201", .patient = p1});                                          // after
    ajouteStat({.patient = p1, .lettre = "TO", .famille = "9", .code = "B2"});                // ODF and Bridges
    ajouteStat({.patient = p1, .famille = "13"});                                             // Soins
    ajouteStat({.patient = p1, .lettre = "Z", .famille = "14"});                              // Prothèses
    ajouteStat({.patient = p1, .lettre = "QQ", .famille = "2"});                              // not in CodesSS
    ajouteStat({.patient = p1, .lettre = "", .famille = "3"});                                // empty letter
    ajouteStat({.patient = p1, .coefficient = "x", .famille = "4"});                          // not numeric
    ajouteStat({.patient = p1, .famille = "25"});                                             // no family row
    ajouteStat({.patient = p1, .famille = "x"});                                              // no family row
    ajouteStat({.patient = p1, .valide = ""});                                                // not validated
    ajouteStat({.patient = p2, .code = "C3", .prat = "02"});                                  // another practitioner
    ajouteStat({.patient = 999});                                                             // patient gone

    const ResultatStatistiques s = calcule();
    // Thirteen letters come with the test data and TO was added above. Letters without any act
    // keep their line.
    EXPECT_EQ(s.lettres.size(), 14u) << "the letters of CodesSS, in order, zeros included";
    EXPECT_EQ(s.lettres.front().libelle, "SC");
    EXPECT_EQ(s.familles.size(), 20u);
    EXPECT_EQ(s.types.size(), 5u);
    const LigneStatistique& sc = ligne(s.lettres, QStringLiteral("SC"));
    // SC: 2 + 1.5 + 1 (family 13) + x (no) + 1 (fam 25) + 1 (fam x) + 1 (patient 999).
    EXPECT_EQ(sc.quantite, Currency::fromRaw(75000));
    // A Z act was entered, yet its count is 0: key-letter lines carry a quantity and an amount but
    // no number of acts. The lookup still proves that the Z line exists.
    EXPECT_EQ(ligne(s.lettres, QStringLiteral("Z")).nombre, 0);
    EXPECT_EQ(ligne(s.familles, QStringLiteral("Bridges")).nombre, 1);
    EXPECT_EQ(ligne(s.familles, QStringLiteral("Reparations")).nombre, 1);
    EXPECT_EQ(ligne(s.familles, QStringLiteral("Divers Protheses")).nombre, 1);
    EXPECT_EQ(ligne(s.familles, QStringLiteral("Pulpectomies")).nombre, 0) << "a letter not in CodesSS";
    EXPECT_EQ(ligne(s.familles, QStringLiteral("Cavités 1 Face")).nombre, 1) << "an empty letter feeds its family";
    const LigneStatistique& nonNum = ligne(s.familles, QStringLiteral("Cavités 2 Faces"));
    EXPECT_EQ(nonNum.nombre, 1);
    EXPECT_EQ(nonNum.quantite, Currency()) << "a non-numeric coefficient counts in Nb Actes only";
    const LigneStatistique &soins = s.types[0], &protheses = s.types[1], &odf = s.types[2], &autres = s.types[3],
                           &total = s.types[4];
    EXPECT_EQ(odf.nombre, 1);
    EXPECT_EQ(protheses.nombre, 1);
    // Eleven acts less the TO act (ODF) and the Z act (Prothèses). The QQ act and the two with an
    // unknown family are among these nine, although no family line counts them.
    EXPECT_EQ(soins.nombre, 9);
    EXPECT_EQ(autres.nombre, 0);
    EXPECT_EQ(autres.montant, Currency());
    // The total is checked against three types only, because the fourth, Autres, is shown to be
    // zero just above.
    EXPECT_EQ(total.nombre, soins.nombre + protheses.nombre + odf.nombre);
    EXPECT_EQ(total.quantite, soins.quantite + protheses.quantite + odf.quantite);
    EXPECT_EQ(total.montant, soins.montant + protheses.montant + odf.montant);
    EXPECT_EQ(s.codes.size(), 2u) << "practitioner 01's catalogue";
    // The eleven acts less the B2 one. Codes are counted whatever the letter or family, so the QQ
    // act is included.
    EXPECT_EQ(ligne(s.codes, QStringLiteral("A1")).nombre, 10);
    EXPECT_EQ(ligne(s.codes, QStringLiteral("B2")).nombre, 1);

    // The eleven acts plus the one that is not validated.
    EXPECT_EQ(calcule(1, false).types[4].nombre, 12) << "\"Tout\" takes the acts not validated";
    const ResultatStatistiques tous = calcule(std::nullopt);
    EXPECT_EQ(tous.codes.size(), 3u) << "every catalogue";
    // The eleven acts plus practitioner 02's C3 act, whose code also brings the third catalogue
    // line.
    EXPECT_EQ(tous.types[4].nombre, 12);
    const ResultatStatistiques lyon = calcule(std::nullopt, true, QStringLiteral("CPAM Lyon"));
    // Eleven acts of practitioner 01 less that of patient 999: with no patient record there is no
    // fund to compare. Without a fund filter the same act is counted.
    EXPECT_EQ(lyon.types[4].nombre, 10) << "only the fund's patients; the missing patient left out";
    EXPECT_EQ(calcule(std::nullopt, true, QStringLiteral("MSA")).types[4].nombre, 1);
    const ResultatStatistiques inverse = calcule(1, true, {}, QStringLiteral("20240201"), QStringLiteral("20240101"));
    EXPECT_EQ(inverse.types[4].nombre, 0) << "a start after the end gives zeros";
    EXPECT_EQ(inverse.lettres.size(), 14u);
    EXPECT_TRUE(calcule(3).codes.empty()) << "a practitioner without codes";
    EXPECT_EQ(followup::LitCaissesStats(), (QStringList{"CPAM Lyon", "MSA"}));
}

// Goes well past the usual number of letters and codes, then puts the single act on the last
// letter and last code added, where a fixed-size table would lose it.
TEST_F(Stats, NoFixedSlots) {
    Database codes(Bases::CodeSecuSociale());
    for (int i = 0; i < 12; ++i)
        codes.execute(QStringLiteral("insert into CodesSS (Code) values (?)"), {QStringLiteral("L%1").arg(i)});
    Database f(Bases::Fisoin());
    // One transaction for the 600 inserts, so they are committed together instead of one by one.
    f.inWriteTransaction([&] {
        for (int i = 0; i < 600; ++i)
            f.execute(QStringLiteral("insert into fisoinparprat (numeroPraticien, code) values ('01', ?)"),
                      {QStringLiteral("X%1").arg(i)});
    });
    ajouteStat({.patient = p1, .lettre = "L11", .code = "X599"});
    const ResultatStatistiques s = calcule();
    // Thirteen letters from the test data plus twelve; likewise the codes below are 600 plus the
    // two already in the catalogue.
    EXPECT_EQ(s.lettres.size(), 25u);
    EXPECT_EQ(ligne(s.lettres, QStringLiteral("L11")).quantite, Currency::fromUnits(1));
    EXPECT_EQ(s.codes.size(), 602u);
    EXPECT_EQ(ligne(s.codes, QStringLiteral("X599")).nombre, 1);
}

TEST_F(Stats, TheMenuOpensTheCriteriaThenTheGridsThenPrintsAllFourInOrder) {
    ajouteLettre(QStringLiteral("TO"));
    ajouteStat({.patient = p1, .coefficient = "2", .montant = "10,5"});
    ajouteStat({.patient = p1, .lettre = "TO", .montant = "1000", .famille = "9", .code = "B2"});
    // The session practitioner differs from the one chosen later, so the test can tell the preset
    // value from the user's choice.
    common::sessionModifiable().codePraticien = QStringLiteral("02");
    // Replaces the real conversion with a file that holds only a PDF header, so printing gets the
    // file it expects without an outside converter.
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& p, QString*) {
        QFile out(p);
        return out.open(QIODevice::WriteOnly) && out.write("%PDF-1.4\n") > 0;
    });
    int impressions = 0;
    // Counts the jobs and reports success without reaching a printer. It holds a reference to the
    // local counter, so it must be removed before this test returns.
    platform::print::setPdfFilePrinter([&](const QString&, int, QString*) {
        ++impressions;
        return true;
    });
    const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
    // The windows nest: each handler runs while its modal window is open and registers the next
    // expectation before the click that opens it. Every handler must let its window close, or the
    // calls outside it do not return.
    services->expectModal(QStringLiteral("CriteresStats"), [&](Form& fc) {
        auto& c = static_cast<CriteresStats&>(fc);
        EXPECT_EQ(c.caption(), "Choix des critères de statistiques");
        EXPECT_EQ(c.DateDeb->text(), "01/01/2024");
        EXPECT_EQ(c.DateFIn->text(), "15/03/2024");
        EXPECT_EQ(c.CodePrat->text(), "02") << "the current practitioner";
        EXPECT_TRUE(c.ActeValide->value());
        // The two patients' funds after an empty first entry, which stands for no fund filter.
        EXPECT_EQ(c.ListeCaMut->listCount(), 3);
        EXPECT_EQ(c.ListeCaMut->list(0), "");
        if (!ecrans.isEmpty()) c.grab().save(ecrans + QStringLiteral("/CriteresStats.png"));
        // Wrong dates: told in order, no window.
        c.DateDeb->setText(QStringLiteral("31/02/2024"));
        services->expectMsgBox(QStringLiteral("La date de début de période n'est pas valide !"));
        EXPECT_FALSE(c.btn_go_Click());
        // A date with its year left blank is completed with the current year, 2024, when the field
        // loses the focus.
        c.DateDeb->setText(QStringLiteral("01/01/____"));
        c.DateDeb_LostFocus();
        EXPECT_EQ(c.DateDeb->text(), "01/01/2024");
        // LostFocus is not called here, so the incomplete date reaches the button as typed and is
        // refused.
        c.DateFIn->setText(QStringLiteral("__/__/2024"));
        services->expectMsgBox(QStringLiteral("La date de fin de période n'est pas valide !"));
        EXPECT_FALSE(c.btn_go_Click());
        EXPECT_EQ(services->shownBoxes().back().title, "Erreur");
        c.DateFIn->setText(QStringLiteral("31/01/2024"));
        c.CodePrat->setListIndex(1);  // 01
        // Registered only after the two refusals, since a refused date must open no window.
        services->expectModal(QStringLiteral("Statistiques"), [&](Form& fs) {
            auto& s = static_cast<Statistiques&>(fs);
            EXPECT_EQ(s.NumPrat->text(), "01");
            EXPECT_EQ(s.LettresClefs->formatString(), "^L. Clés |^Quantité |>Montant (€)");
            // Fourteen letters plus the header row. The other grids follow the same rule: 20
            // families give 21 rows, 2 codes give 3 and 5 types give 6.
            EXPECT_EQ(s.LettresClefs->rows(), 15);
            EXPECT_EQ(s.LettresClefs->textMatrix(1, 0), "SC");
            EXPECT_EQ(s.LettresClefs->textMatrix(1, 1), "2");
            EXPECT_EQ(s.LettresClefs->textMatrix(1, 2), dec("10,50"));
            EXPECT_EQ(s.Familles->rows(), 21);
            // The act stored under family 9 shows on row 10. Column 3 holds the amount, where the
            // key-letter grid has it in column 2 for want of a count column.
            EXPECT_EQ(s.Familles->textMatrix(10, 0), "Bridges");
            EXPECT_EQ(s.Familles->textMatrix(10, 3), dec("1000,00"));
            EXPECT_EQ(s.CodesActes->rows(), 3);
            EXPECT_EQ(s.TypesActes->rows(), 6);
            EXPECT_EQ(s.TypesActes->textMatrix(5, 0), "Total Global");
            EXPECT_EQ(s.TypesActes->textMatrix(5, 2), "2");
            // 10.50 for the SC act plus 1000 for the TO act, written without a thousands
            // separator.
            EXPECT_EQ(s.TypesActes->textMatrix(5, 3), dec("1010,50"));
            if (!ecrans.isEmpty()) s.grab().save(ecrans + QStringLiteral("/Statistiques.png"));
            services->expectModal(QStringLiteral("ImpressionStats"), [&](Form& fi) {
                auto& i = static_cast<ImpressionStats&>(fi);
                EXPECT_TRUE(i.Tout->value());
                EXPECT_FALSE(i.LettresClefs->visible());
                // "Tout" prints all four documents whatever the boxes say, and the return value is
                // the number printed.
                EXPECT_EQ(i.btn_imprim_Click(), 4);
                // Détail: nothing ticked prints nothing; codes and key letters: key letters first.
                i.Detail->setValue(true);
                EXPECT_EQ(i.btn_imprim_Click(), 0);
                i.CodesActes->setValue(1);
                i.LettresClefs->setValue(1);
                EXPECT_EQ(i.btn_imprim_Click(), 2);
                // Ticks a third box, then goes through "Tout" and back to "Détail", which must
                // clear every tick so that an old selection is not printed by surprise.
                i.TypesActes->setValue(1);
                i.Tout->setValue(true);
                i.Detail->setValue(true);
                for (CheckBox* b : {i.LettresClefs, i.FamillesActes, i.CodesActes, i.TypesActes})
                    EXPECT_EQ(b->value(), 0);
                if (!ecrans.isEmpty()) i.grab().save(ecrans + QStringLiteral("/ImpressionStats.png"));
                emit i.btn_sortie->click();
            });
            emit s.btn_impession->click();
        });
        EXPECT_TRUE(c.btn_go_Click());
    });
    // Returns once the whole chain of nested windows has closed, so the checks below see the
    // finished printing.
    CriteresStats::Ouvre(common::CodePratEnCours());  // what the menu item runs
    // Both hooks are global to the program and would otherwise stay active for later tests, the
    // printer one with a reference to a counter that no longer exists.
    platform::word::WordDocument::setPdfConverter({});
    platform::print::setPdfFilePrinter({});
    // Four jobs from "Tout", none from the empty selection and two from the ticked boxes.
    EXPECT_EQ(impressions, 6);
    const QDir dossier(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word")));
    const QStringList fichiers =
        dossier.entryList({QStringLiteral("Stats*.docx")}, QDir::Files, QDir::Time | QDir::Reversed);
    ASSERT_EQ(fichiers.size(), 6);
    // Names are a prefix, the date and the time. The second run's key letters and codes end in
    // 100001, so they sit beside the first run's files instead of replacing them.
    for (const char* n : {"StatsLettresClefs15032024100000.docx", "StatsFamille15032024100000.docx",
                          "StatsCodes15032024100000.docx", "StatsTypesActes15032024100000.docx",
                          "StatsLettresClefs15032024100001.docx", "StatsCodes15032024100001.docx"})
        EXPECT_TRUE(fichiers.contains(QString::fromUtf8(n))) << n;
    platform::word::WordDocument doc;
    // Asked for with a .doc name although the file on disk is .docx; open finds it either way.
    ASSERT_TRUE(doc.open(QStringLiteral("C:\\Molvex\\Word\\StatsTypesActes15032024100000.doc")));
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("NumPrat")));
    // The name of practitioner 01, chosen in the window, and not of 02, the session's.
    EXPECT_EQ(doc.selectionText(), "DU PRATICIEN DUPONT Anne");
    ASSERT_TRUE(doc.selectBookmark(QStringLiteral("DateFin")));
    EXPECT_EQ(doc.selectionText(), "31/01/2024");
    platform::word::DocxPackage paquet;
    ASSERT_TRUE(paquet.read(dossier.filePath(QStringLiteral("StatsTypesActes15032024100000.docx")), nullptr));
    const QString xml = QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
    EXPECT_GT(xml.indexOf(QStringLiteral("Total Global")), xml.indexOf(QStringLiteral("Autres Actes et Traitements")));
    if (!ecrans.isEmpty())
        for (const QString& n : fichiers) QFile::copy(dossier.filePath(n), ecrans + u'/' + n);
}

}  // namespace

TEST_F(Stats, AFundTakesItsOwnSpellingAloneAndThePrintoutSaysWhatItWasComputedFor) {
    const long long p3 = testsupport::ajoutePatient(QStringLiteral("PETIT"));
    // Moves the first patient out of CPAM Lyon, so that fund has no patient left and must vanish
    // from the list. MGEN and mgen differ only in case.
    caisse(p1, QStringLiteral("MGEN"));
    caisse(p3, QStringLiteral("mgen"));
    ajouteStat({.patient = p1, .montant = "30"});
    ajouteStat({.patient = p3, .montant = "12"});
    // This act counts in the global total but in no family, which is the gap the printed note has
    // to explain.
    ajouteStat({.patient = p1, .lettre = "QQ", .montant = "7,5", .famille = "2"});  // a letter without a tariff
    platform::word::WordDocument::setPdfConverter([](const QString&, const QString& p, QString*) {
        QFile out(p);
        return out.open(QIODevice::WriteOnly) && out.write("%PDF-1.4\n") > 0;
    });
    platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
    services->expectModal(QStringLiteral("CriteresStats"), [&](Form& fc) {
        auto& c = static_cast<CriteresStats&>(fc);
        QStringList caisses;
        for (int i = 0; i < c.ListeCaMut->listCount(); ++i) caisses << c.ListeCaMut->list(i);
        EXPECT_EQ(caisses, (QStringList{"", "MGEN", "mgen", "MSA"})) << "each spelling of a fund once";
        c.DateDeb->setText(QStringLiteral("01/01/2024"));
        c.DateFIn->setText(QStringLiteral("31/01/2024"));
        c.CodePrat->setListIndex(1);  // 01
        c.ListeCaMut->setText(QStringLiteral("MGEN"));
        services->expectModal(QStringLiteral("Statistiques"), [&](Form& fs) {
            auto& s = static_cast<Statistiques&>(fs);
            EXPECT_EQ(s.TypesActes->textMatrix(5, 2), "2") << "the MGEN patient's two acts, none of mgen's";
            // 30 + 7.50 for the MGEN patient; a comparison that ignored case would add mgen's 12
            // and give 49.50.
            EXPECT_EQ(s.TypesActes->textMatrix(5, 3), dec("37,50"));
            // Dates changed on the criteria window after the run do not reach the printout.
            c.DateDeb->setText(QStringLiteral("01/12/2023"));
            services->expectModal(QStringLiteral("ImpressionStats"), [&](Form& fi) {
                auto& i = static_cast<ImpressionStats&>(fi);
                i.Detail->setValue(true);
                i.FamillesActes->setValue(1);
                EXPECT_EQ(i.btn_imprim_Click(), 1);
                emit i.btn_sortie->click();
            });
            emit s.btn_impession->click();
        });
        EXPECT_TRUE(c.btn_go_Click());
    });
    CriteresStats::Ouvre(common::CodePratEnCours());
    platform::word::WordDocument::setPdfConverter({});
    platform::print::setPdfFilePrinter({});
    platform::word::WordDocument doc;
    ASSERT_TRUE(doc.open(QStringLiteral("C:\\Molvex\\Word\\StatsFamille15032024100000.doc")));
    // Bookmarks of the printed document and their texts. DateDeb keeps the date of the
    // computation, not the 01/12/2023 typed afterwards. The note reconciles the figures: 30 € in
    // the families plus 7,50 € outside them makes the 37,50 € total.
    const std::pair<const char*, const char*> attendus[] = {
        {"NumPrat", "DU PRATICIEN DUPONT Anne"},
        {"DateDeb", "01/01/2024"},
        {"DateFin", "31/01/2024"},
        {"Criteres", "Caisse : MGEN - actes validés seulement"},
        {"Note",
         "Hors familles : 1 acte(s), 7,50 € (lettre clé sans tarif dans la table des lettres clés, ou "
         "famille inconnue). Familles + hors familles = Total Global : 37,50 €."},
    };
    for (const auto& [signet, texte] : attendus) {
        ASSERT_TRUE(doc.selectBookmark(QString::fromUtf8(signet))) << signet;
        EXPECT_EQ(doc.selectionText(), QString::fromUtf8(texte)) << signet;
    }
}
