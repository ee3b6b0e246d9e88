// The journal of acts and receipts: the run, its window, its checks and its three listings.
#include "JourneeFixture.h"
#include "followup/FrmJournee.h"
#include "followup/Journee.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/WordDocument.h"
#include "schema/DeliveredFiles.h"
#include "common/programme/Globals.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

using common::EtatChemins;
using followup::FrmJournee;
using followup::Journee;
using followup::LettreJournee;

using namespace journaltest;
using namespace platform::ui;
using platform::Currency;

namespace {

// Keeps the numbers of three patients for the acts and receipts. MARTIN Paul is also the name of
// practitioner 02: in a grid row it is the patient, in NomPrat the practitioner.
class Journal : public testsupport::WindowPracticeTest<> {
protected:
    long long durand = 0, martin = 0, albert = 0;
    void SetUp() override {
        WindowPracticeTest::SetUp();
        praticiens();
        albert = testsupport::ajoutePatient(QStringLiteral("ALBERT"), QStringLiteral("Zoé"));
        durand = testsupport::ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
        martin = testsupport::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
    }
    // Opening the window already runs the journal, so rows meant for that first run must be
    // inserted before this call; later ones need Go_Click.
    FrmJournee& fenetre() { return form<FrmJournee>(); }
    static QStringList ligne(FlexGrid* g, int r) {
        QStringList l;
        for (int c = 0; c < g->cols(); ++c) l << g->textMatrix(r, c);
        return l;
    }
    // Runs the journal without a window. Dates are "yyyymmdd"; a missing practitioner means all of
    // them, and an empty code filters nothing.
    static Journee lit(const QString& debut, const QString& fin, std::optional<long long> prat = std::nullopt,
                       const QString& code = QString()) {
        return followup::LitJournee({debut, fin, prat, code});
    }
};

// A grouped amount as the workstation writes it.
QString mille(const char* milliers, const char* reste) {
    // The separator comes from the current locale, so the expected text follows the machine's
    // settings: mille("1", "234,50") is 1, the separator, then 234,50.
    return QString::fromUtf8(milliers) + QLocale().groupSeparator() + QString::fromUtf8(reste);
}

// The result refers into `j`, so the journal must outlive it. A letter that is missing throws,
// which fails the test instead of comparing a wrong row.
const LettreJournee& lettre(const Journee& j, const char* l) {
    for (const LettreJournee& x : j.lettres)
        if (x.lettre == QLatin1String(l)) return x;
    throw std::runtime_error(l);
}

TEST_F(Journal, OpensOnTodayForPractitioner01WithGridsOrderedColouredAndTotalled) {
    // MARTIN goes in before DURAND and must come out after, which shows that the grid is sorted by
    // name and not by insertion.
    ajoute(Acte{.patient = martin, .lettre = "SC", .coefficient = "2", .montant = "1234,5"});
    ajoute(Acte{.date = "20240314", .patient = durand});  // the day before: out
    // This amount has a decimal point where the one above has a comma; both must be read. The
    // blanks around the label must go.
    ajoute(Acte{.patient = durand, .lettre = "DC", .montant = "10.25", .libelle = "  Soin  "});
    ajoute(Recette{.patient = durand, .montant = "50"});
    ajoute(Acte{.patient = durand, .prat = "02"});  // another practitioner: out
    ajoute(Recette{.patient = albert, .montant = "5,5", .compte = 3});
    FrmJournee& w = fenetre();
    EXPECT_EQ(w.caption(), "Journée");
    EXPECT_EQ(w.DateDebut->text(), "15/03/2024");
    EXPECT_EQ(w.DateFin->text(), "15/03/2024");
    EXPECT_EQ(w.ListPraticien->text(), "01");
    EXPECT_EQ(w.NomPrat->text(), "Dr DUPONT Anne");
    EXPECT_EQ(w.CodeActe->listCount(), 3) << "a blank entry, then practitioner 01's codes";

    EXPECT_EQ(w.Acteseff->formatString(),
              "^Date |<Nom Patient |<Prénom Patient |Libellé |^Acte |>Débit(€) |>Crédit(€)");
    EXPECT_EQ(w.Regeff->textMatrix(0, 4), "N°Cpte ");
    const int largeurs[] = {1200, 1500, 1500, 1500, 900, 1000, 1000};
    // Widths are in twips, 15 to a pixel, and are rounded to the nearest pixel: 1000 becomes 1007
    // / 15 = 67 pixels, so 1005, while 1200 stays as it is.
    for (int c = 0; c < 7; ++c) EXPECT_EQ(w.Acteseff->colWidth(c), (largeurs[c] + 7) / 15 * 15) << "whole pixels";
    // The heading and two acts: the act of the day before and the one of practitioner 02 are left
    // out.
    ASSERT_EQ(w.Acteseff->rows(), 3);
    EXPECT_EQ(ligne(w.Acteseff, 1), (QStringList{"15/03/2024", "DURAND", "Léa", "Soin", "DC 1", "10,25", ""}));
    EXPECT_EQ(ligne(w.Acteseff, 2),
              (QStringList{"15/03/2024", "MARTIN", "Paul", "Détartrage", "SC 2", mille("1", "234,50"), ""}));
    ASSERT_EQ(w.Regeff->rows(), 3);
    // Receipts use the same seven columns, but the fifth holds the account number and the amount
    // goes to the credit column.
    EXPECT_EQ(ligne(w.Regeff, 1), (QStringList{"15/03/2024", "ALBERT", "Zoé", "Chèque", "3", "", "5,50"}));
    EXPECT_EQ(ligne(w.Regeff, 2), (QStringList{"15/03/2024", "DURAND", "Léa", "Chèque", "1", "", "50,00"}));
    // Each cell of a row is coloured, with one background for acts and another for receipts.
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(w.Acteseff->model()->cell(1, c).back, 0x00F7D9AE);
        EXPECT_EQ(w.Regeff->model()->cell(2, c).back, 0x00CAF7FF);
    }
    ASSERT_EQ(w.Lettrecle->rows(), 14) << "the heading and the 13 key letters";
    EXPECT_EQ(ligne(w.Lettrecle, 0), (QStringList{"Type Acte ", "Quantité", "Montant(€)"}));
    // The quantity adds up coefficients, not acts: a single act of coefficient 2 gives 2.
    EXPECT_EQ(ligne(w.Lettrecle, 1), (QStringList{"SC", "2", mille("1", "234,50")}));
    EXPECT_EQ(ligne(w.Lettrecle, 3), (QStringList{"DC", "1", "10,25"}));
    EXPECT_EQ(ligne(w.Lettrecle, 13), (QStringList{"INKM", "0", "0,00"}));
    // This box holds the total of the acts, 1234,50 + 10,25 = 1244,75; TotalEurosD holds the
    // receipts, 50,00 + 5,50 = 55,50.
    EXPECT_EQ(w.TotalEurosC->text(), mille("1", "244,75"));
    EXPECT_EQ(w.TotalEurosD->text(), "55,50");

    // Set MOLVEX_SCREENS to a folder to keep a picture of the window; without it nothing is saved.
    const QString ecrans = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!ecrans.isEmpty()) w.grab().save(ecrans + QStringLiteral("/FrmJournee.png"));
    // Choosing a practitioner fills NomPrat and runs nothing.
    w.ListPraticien->setText(QStringLiteral("2"));
    w.ListPraticien_Click();
    EXPECT_EQ(w.NomPrat->text(), "Dr MARTIN Paul");
    EXPECT_EQ(w.Acteseff->rows(), 3);
    // An emptied box must clear the name too, or the previous practitioner's would stay on show.
    w.ListPraticien->setText(QString());
    w.ListPraticien_Click();
    EXPECT_EQ(w.NomPrat->text(), "");
    w.unload();
}

TEST_F(Journal, TheRunsEdgeCases) {
    const long long parti = 999;  // no patient row
    // Halves round up, for coefficients and amounts alike: 1.5 gives 2, 2,5 gives 3, and 10,005
    // gives 10,01. Rounding to the even neighbour would give 2 for the second.
    ajoute(Acte{.date = "20240101", .patient = durand, .coefficient = "1.5", .montant = "10,005"});
    ajoute(Acte{.date = "20240131", .patient = durand, .coefficient = "2,5", .montant = "10"});
    ajoute(Acte{.patient = durand, .coefficient = "  ", .montant = "1"});
    ajoute(Acte{.patient = durand, .coefficient = Variant::null(), .montant = "1"});
    // Key letters are compared with their case, so this act counts in the total but not in the SC
    // row.
    ajoute(Acte{.patient = martin, .lettre = "sc", .montant = "7"});
    ajoute(Acte{.patient = martin, .lettre = "XYZ", .montant = "8", .code = "B2"});
    ajoute(Acte{.patient = martin, .lettre = "K", .coefficient = "x", .montant = Variant::null()});
    ajoute(Acte{.patient = martin, .lettre = "Z", .montant = "100", .prat = "02"});
    ajoute(Recette{.date = "20240102", .patient = parti, .montant = "12", .prat = "02"});
    ajoute(Recette{.date = "20240401", .patient = durand});  // after the period

    // Seven of the eight acts belong to practitioner 01; the Z act belongs to 02.
    const Journee j = lit("20240101", "20240331", 1);
    EXPECT_EQ(lettre(j, "SC").quantite, 2 + 3 + 0 + 0) << "1.5 gives 2, 2.5 gives 3, blank and missing 0";
    // Raw currency units are ten-thousandths: 100100 is 10,01. The four SC acts give 10,01 + 10 +
    // 1 + 1 = 22,01.
    EXPECT_EQ(lettre(j, "SC").montant, Currency::fromRaw(100100 + 100000 + 10000 + 10000)) << "10,005 gives 10,01";
    EXPECT_EQ(lettre(j, "K").quantite, 0) << "a coefficient that is no number adds nothing";
    int blancs = 0;
    // The type is the letter, a blank, then the coefficient, so without a coefficient it ends in
    // the blank.
    for (const followup::LigneJournee& l : j.lignes) blancs += l.typeActe == QLatin1String("SC ");
    EXPECT_EQ(blancs, 2) << "a blank or missing coefficient: the key letter and a blank";
    Currency summary;
    for (const LettreJournee& l : j.lettres) summary += l.montant;
    // The 7 of "sc" and the 8 of XYZ are missing here, which leaves 22,01; the total of the acts
    // below has them, 37,01.
    EXPECT_EQ(summary, Currency::fromUnits(22) + Currency::fromRaw(100)) << "\"sc\" and XYZ in no summary row";
    EXPECT_EQ(j.totalActes, Currency::fromUnits(22 + 15) + Currency::fromRaw(100));
    // The K act has a null amount: it adds nothing to the total but is still counted.
    EXPECT_EQ(j.nombreActes(), 7) << "an act without amount stays an act";
    EXPECT_EQ(j.totalReglements, Currency()) << "practitioner 01 only";

    // Empty practitioner: all of them; a payment whose patient is gone has empty names and comes first.
    const Journee tous = lit("20240101", "20240331");
    EXPECT_EQ(tous.nombreActes(), 8);
    ASSERT_EQ(tous.nombreReglements(), 1);
    // The sort is by name, and an empty name comes before any other.
    EXPECT_FALSE(tous.lignes.front().acte);
    EXPECT_EQ(tous.lignes.front().nom, "");
    EXPECT_EQ(tous.lignes.front().credit, "12,00");
    // Calendar order within a patient (02/03 comes before 01/04).
    const auto& d = tous.lignes;
    QStringList durandDates;
    for (const followup::LigneJournee& l : d)
        if (l.nom == QLatin1String("DURAND")) durandDates << l.dateTriee;
    // The sort must use the "yyyymmdd" form: as displayed text, 31/01/2024 would come after
    // 15/03/2024.
    EXPECT_EQ(durandDates, (QStringList{"20240101", "20240131", "20240315", "20240315"}));

    // An act code filters the acts only.
    const Journee code = lit("20240101", "20240331", std::nullopt, QStringLiteral("B2"));
    // Just the XYZ act has code B2. The receipt of the absent patient stays, since receipts are
    // not filtered by code.
    EXPECT_EQ(code.nombreActes(), 1);
    EXPECT_EQ(code.nombreReglements(), 1);

    // No data: 13 letters at 0.
    const Journee rien = lit("20250101", "20250101");
    EXPECT_TRUE(rien.lignes.empty());
    // The summary has a row for each key letter even when nothing was found, so the quantities
    // listing keeps its shape.
    ASSERT_EQ(rien.lettres.size(), 13u);
    for (const LettreJournee& l : rien.lettres) EXPECT_EQ(l.quantite, 0);

    // An act and a payment of one patient and day: the act first.
    ajoute(Recette{.date = "20240101", .patient = durand, .prat = "01"});
    const Journee jour = lit("20240101", "20240101", 1);
    ASSERT_EQ(jour.lignes.size(), 2u);
    EXPECT_TRUE(jour.lignes[0].acte);
    EXPECT_FALSE(jour.lignes[1].acte);
}

TEST_F(Journal, WindowShowsNoDataAsHeaderAndEmptyRowAndASecondRunIsIdentical) {
    FrmJournee& w = fenetre();
    // An empty result keeps one blank row under the heading, so two rows here do not mean one act.
    EXPECT_EQ(w.Acteseff->rows(), 2);
    EXPECT_EQ(ligne(w.Acteseff, 1), QStringList(7, QString()));
    EXPECT_EQ(w.Lettrecle->rows(), 14);
    EXPECT_EQ(w.TotalEurosC->text(), "0,00");
    // These rows come after the window's first run, so they show up through Go_Click.
    ajoute(Acte{.patient = durand});
    ajoute(Recette{.patient = martin});
    ASSERT_TRUE(w.Go_Click());
    const QStringList a = ligne(w.Acteseff, 1), r = ligne(w.Regeff, 1);
    // The second run must replace the rows, not add to them: each grid still has its heading and
    // one line.
    ASSERT_TRUE(w.Go_Click());
    EXPECT_EQ(w.Acteseff->rows(), 2);
    EXPECT_EQ(w.Regeff->rows(), 2);
    EXPECT_EQ(w.Lettrecle->rows(), 14);
    EXPECT_EQ(ligne(w.Acteseff, 1), a);
    EXPECT_EQ(ligne(w.Regeff, 1), r);
    w.unload();
}

TEST_F(Journal, WrongEntriesAreRefusedInOrderAndTheLastResultsStay) {
    ajoute(Acte{.patient = durand});
    FrmJournee& w = fenetre();
    ASSERT_EQ(w.Acteseff->rows(), 2);
    // The row is kept from the run made on opening, to compare after each refusal.
    const QStringList avant = ligne(w.Acteseff, 1);
    struct Cas {
        const char *debut, *fin, *prat, *message;
        bool focusFin;
    };
    // Checks go from the start date to the end date, then their order, then the practitioner. The
    // first case has both dates wrong and must report the start; the last has good dates, so that
    // the practitioner check is reached.
    const Cas cas[] = {
        {"32/01/2024", "99/99/9999", "01", "Erreur de saisie dans la date de début", false},
        {"01/01/2024", "01/13/2024", "01", "Erreur de saisie dans la date de Fin", true},
        {"02/01/2024", "01/01/2024", "01", "Erreur! , la date de fin est inférieure à la date de début", true},
        {"01/01/2024", "31/12/2024", "x1", "Erreur de saisie dans le numéro de praticien", false},
    };
    for (const Cas& c : cas) {
        w.DateDebut->setText(QString::fromUtf8(c.debut));
        w.DateFin->setText(QString::fromUtf8(c.fin));
        w.ListPraticien->setText(QString::fromUtf8(c.prat));
        // The box is raised inside Go_Click, so its message must be announced before the call.
        services->expectMsgBox(QString::fromUtf8(c.message));
        EXPECT_FALSE(w.Go_Click()) << c.message;
        const auto& box = services->shownBoxes().back();
        EXPECT_EQ(box.title, "Molvex");
        // The style is a set of flags, so just the critical icon is tested, whatever the buttons.
        EXPECT_TRUE(box.style & vbCritical);
        EXPECT_EQ(ligne(w.Acteseff, 1), avant) << "the previous results stay";
        // 20,00 is the default amount of the act inserted at the start, so the total was not
        // touched either.
        EXPECT_EQ(w.TotalEurosC->text(), "20,00");
    }
    // A year left blank or half typed is completed with this year; a wrong day stays wrong.
    for (const char* t : {"05/06/____", "05/06/20__"}) {
        w.DateDebut->setText(QString::fromUtf8(t));
        w.DateDebut_LostFocus();
        // The completed year is that of the test's date, 15 March 2024.
        EXPECT_EQ(w.DateDebut->text(), "05/06/2024") << t;
    }
    // The day is what is missing here, so the text must come back unchanged.
    w.DateFin->setText(QStringLiteral("__/06/2024"));
    w.DateFin_LostFocus();
    EXPECT_EQ(w.DateFin->text(), "__/06/2024");
    w.unload();
}

// ---- Listings ----

class Listings : public Journal {
protected:
    int impressions = 0;
    void SetUp() override {
        Journal::SetUp();
        // Stands in for the real conversion: it writes a tiny file with a PDF heading, so the
        // steps after it find one, and reports failure if the file can't be written.
        platform::word::WordDocument::setPdfConverter([](const QString&, const QString& p, QString*) {
            QFile f(p);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // The function keeps a pointer to this test object, so TearDown must remove it before the
        // object goes.
        platform::print::setPdfFilePrinter([this](const QString&, int, QString*) {
            ++impressions;
            return true;
        });
    }
    // Both hooks are global: left in place, they would reach the next tests, and the printer's
    // would point to a destroyed object.
    void TearDown() override {
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        Journal::TearDown();
    }
    static QDir dossier() { return QDir(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word"))); }
    // The cells of the document's line table (the header row left out), row by row.
    static std::vector<QStringList> cellules(const QString& fichier) {
        // Reads the document's XML directly, so the check does not depend on the class that wrote
        // it.
        platform::word::DocxPackage paquet;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value;
        // signet does the same.
        EXPECT_TRUE(paquet.read(dossier().filePath(fichier), nullptr));
        const QString xml = QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
        std::vector<QStringList> lignes;
        // The blank or ">" after "tr" keeps row properties from matching as rows. The shortest
        // match stops at the first closing tag, so a table nested in a cell would upset the split.
        static const QRegularExpression tr(QStringLiteral("<w:tr[ >].*?</w:tr>"),
                                           QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tc(QStringLiteral("<w:tc>.*?</w:tc>"),
                                           QRegularExpression::DotMatchesEverythingOption);
        // Accepts a text element with or without attributes, but not other elements whose names
        // begin with "t", such as tabs.
        static const QRegularExpression t(QStringLiteral("<w:t(?: [^>]*)?>([^<]*)</w:t>"));
        for (auto m = tr.globalMatch(xml); m.hasNext();) {
            QStringList l;
            const QString row = m.next().captured(0);
            for (auto c = tc.globalMatch(row); c.hasNext();) {
                QString texte;
                const QString cell = c.next().captured(0);
                // Word may split one text into several runs, so the pieces of a cell are joined.
                for (auto x = t.globalMatch(cell); x.hasNext();) texte += x.next().captured(1);
                l << texte;
            }
            lignes.push_back(l);
        }
        // The heading goes, so index 0 is the first line of data; a document without rows gives an
        // empty list.
        if (!lignes.empty()) lignes.erase(lignes.begin());
        return lignes;
    }
    static QString signet(const QString& fichier, const QString& nom) {
        platform::word::WordDocument doc;
        EXPECT_TRUE(doc.open(QStringLiteral("C:\\Molvex\\Word\\") + fichier));
        EXPECT_TRUE(doc.selectBookmark(nom)) << nom.toStdString();
        return doc.selectionText();
    }
    // QDir sorts by name unless told otherwise, and the names end in date and time, so on one day
    // the files come in the order they were saved.
    static QStringList fichiers(const char* motif) { return dossier().entryList({QString::fromUtf8(motif)}); }
};

TEST_F(Listings, ActsReceiptsAndQuantitiesPrintTheLastRunWithTheirHeaders) {
    // The two acts make 20,00 + 5,50 = 25,50, and the receipt is 25,50 as well, so both listings
    // show the same total.
    ajoute(Acte{.patient = durand, .coefficient = "2", .montant = "20"});
    ajoute(Acte{.patient = martin, .lettre = "Z", .montant = "5,5", .libelle = "Radio"});
    ajoute(Recette{.patient = martin, .montant = "25.5", .compte = 2});
    FrmJournee& w = fenetre();
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.menuImpRecActe_Click());
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.menuImprimerecette_Click()) << "saved in the same second: both files kept";
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.menuquantite_Click());

    // Another workstation runs the journal of another period meanwhile, and an older program fills the
    // shared staging table: this window's listings keep this window's run.
    EXPECT_EQ(
        followup::LitJournee({QStringLiteral("20200101"), QStringLiteral("20201231"), std::nullopt, {}}).lignes.size(),
        0u);
    // This row has the shape of an act of another run; a listing that read the shared table would
    // print it.
    Database(common::Bases::ActesRecettes())
        .execute(QStringLiteral("insert into ActesRecettes ([Date], Nom, Prenom, Libelle, Type_Acte, Debit, Credit, "
                                "typeligne) values ('01/01/2020', 'AUTRE', 'Poste', 'x', 'SC 1', '1,00', '', 'acte')"));
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.menuImpRecActe_Click());
    const QStringList actes = fichiers("ListingACTE*.docx");
    // Receipts are saved under the same prefix as acts, so the three files are acts, receipts,
    // then acts again.
    ASSERT_EQ(actes.size(), 3);
    // Three ListingACTE files and one of quantities.
    EXPECT_EQ(impressions, 4);
    EXPECT_EQ(cellules(actes[2]), cellules(actes[0])) << "the same rows as before, none of the other run";
    EXPECT_EQ(actes[0], "ListingACTE15032024100000.docx");
    // The name is the day and time, 15/03/2024 at 10:00:00. That name being taken, the second file
    // moves on by one second, to 100001.
    EXPECT_EQ(actes[1], "ListingACTE15032024100001.docx");
    auto a = cellules(actes[0]);
    ASSERT_EQ(a.size(), 2u) << "two acts, the table ending with the last";
    // The acts listing has six columns: the grid's credit column, empty for acts, is not printed.
    EXPECT_EQ(a[0], (QStringList{"15/03/2024", "DURAND", "Léa", "Détartrage", "SC 2", "20,00"}));
    EXPECT_EQ(a[1], (QStringList{"15/03/2024", "MARTIN", "Paul", "Radio", "Z 1", "5,50"}));
    EXPECT_EQ(signet(actes[0], QStringLiteral("NumPrat")), "DU PRATICIEN Dr DUPONT Anne");
    EXPECT_EQ(signet(actes[0], QStringLiteral("DateDeb")), "15/03/2024");
    EXPECT_EQ(signet(actes[0], QStringLiteral("DateFin")), "15/03/2024");
    EXPECT_EQ(signet(actes[0], QStringLiteral("TotActe")), "25,50");
    auto r = cellules(actes[1]);
    ASSERT_EQ(r.size(), 1u);
    // In the receipts listing the fifth column is the account number, 2, and the last the amount
    // received.
    EXPECT_EQ(r[0], (QStringList{"15/03/2024", "MARTIN", "Paul", "Chèque", "2", "25,50"}));
    EXPECT_EQ(signet(actes[1], QStringLiteral("TotActe2")), "25,50");

    const QStringList qte = fichiers("Listingqte*.docx");
    // This listing has its own prefix, so its name clashes with none and keeps 100000.
    ASSERT_EQ(qte, QStringList{"Listingqte15032024100000.docx"});
    auto q = cellules(qte[0]);
    ASSERT_EQ(q.size(), 13u) << "the 13 key letters, the table ending with the last";
    EXPECT_EQ(q[0], (QStringList{"SC", "2", "20,00"}));
    EXPECT_EQ(q[1], (QStringList{"Z", "1", "5,50"}));
    EXPECT_EQ(q[12], (QStringList{"INKM", "0", "0,00"}));
    EXPECT_EQ(signet(qte[0], QStringLiteral("NumPrat2")), "DU PRATICIEN Dr DUPONT Anne");
    // With MOLVEX_SCREENS set, the documents are copied to that folder, to be looked at by eye.
    const QString sortie = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!sortie.isEmpty())
        for (const QString& f : actes + qte) QFile::copy(dossier().filePath(f), sortie + u'/' + f);
    w.unload();
}

TEST_F(Listings, TheHeadingIsTheRunsOwnWhateverTheBoxesHoldSince) {
    ajoute(Acte{.patient = durand, .coefficient = "2", .montant = "20"});
    FrmJournee& w = fenetre();
    // Practitioner 02 chosen in the list, then "1" typed: the run is practitioner 01's.
    w.ListPraticien->setText(QStringLiteral("02"));
    w.ListPraticien_Click();
    // No click follows, so the list's handler has not run for "1"; the run must work out the
    // practitioner's name from the number itself.
    w.ListPraticien->setText(QStringLiteral("1"));
    ASSERT_TRUE(w.Go_Click());
    // The boxes changed without a new run.
    w.DateDebut->setText(QStringLiteral("01/01/2024"));
    // The boxes now say 02 from 1 January, while the last run is still 01 on 15 March; the
    // headings below must show the run.
    w.ListPraticien->setText(QStringLiteral("02"));
    w.ListPraticien_Click();
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.menuImpRecActe_Click());
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.menuquantite_Click());
    const QStringList actes = fichiers("ListingACTE*.docx"), qte = fichiers("Listingqte*.docx");
    ASSERT_EQ(actes.size(), 1);
    ASSERT_EQ(qte.size(), 1);
    // The fourth cell of the first line is the label, which proves that the act of practitioner 01
    // was printed.
    EXPECT_EQ(cellules(actes[0])[0][3], "Détartrage");
    EXPECT_EQ(signet(actes[0], QStringLiteral("NumPrat")), "DU PRATICIEN Dr DUPONT Anne");
    EXPECT_EQ(signet(actes[0], QStringLiteral("DateDeb")), "15/03/2024");
    EXPECT_EQ(signet(actes[0], QStringLiteral("DateFin")), "15/03/2024");
    EXPECT_EQ(signet(qte[0], QStringLiteral("NumPrat2")), "DU PRATICIEN Dr DUPONT Anne");
    EXPECT_EQ(signet(qte[0], QStringLiteral("DateDeb2")), "15/03/2024");
    w.unload();
}

TEST_F(Listings, AllPractitionersAndNoRowOfTheTypeStillSaveAndPrint) {
    FrmJournee& w = fenetre();
    // An empty practitioner stands for all of them, and the heading must say so in words instead
    // of a name.
    w.ListPraticien->setText(QString());
    w.ListPraticien_Click();
    ASSERT_TRUE(w.Go_Click());
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    ASSERT_TRUE(w.menuImprimerecette_Click());
    const QStringList f = fichiers("ListingACTE*.docx");
    ASSERT_EQ(f.size(), 1);
    // With no receipt to write, the template's own row of six empty cells is left in place.
    EXPECT_EQ(cellules(f[0]), (std::vector<QStringList>{QStringList(6, QString())})) << "the template's table";
    EXPECT_EQ(signet(f[0], QStringLiteral("NumPrat2")), "DE TOUS LES PRATICIENS");
    // An empty listing is still sent to the printer, once.
    EXPECT_EQ(impressions, 1);
    w.unload();
}

TEST_F(Listings, AFailureIsToldWithoutSuccess) {
    FrmJournee& w = fenetre();
    // A template without its total bookmark, then no template at all, then a refused print.
    const QString modele =
        platform::word::docxName(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\LISTINGRECETTE.doc"));
    // The quantities template is written over the acts one: the file opens, but the bookmarks that
    // the acts listing fills are not there.
    ASSERT_TRUE(schema::writeJournalListingTemplate(
        platform::word::docxName(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\LISTINGACTEETRECETTE.doc")),
        schema::JournalListing::Quantities));
    services->expectMsgBox(QStringLiteral("La liste « des actes » n'a pas pu être faite."));
    EXPECT_FALSE(w.menuImpRecActe_Click());
    // The receipts listing has a template of its own, so removing it fails that listing at its
    // first step.
    QFile::remove(platform::fs::nativePath(modele));
    services->expectMsgBox(QStringLiteral("La liste « des recettes » n'a pas pu être faite."));
    EXPECT_FALSE(w.menuImprimerecette_Click());
    // Replaces the counting printer of SetUp with one that refuses; TearDown clears it like the
    // other.
    platform::print::setPdfFilePrinter([](const QString&, int, QString* e) {
        *e = QStringLiteral("Imprimante absente");
        return false;
    });
    // The printer's own error text must reach the user, not the general message of the two cases
    // above.
    services->expectMsgBox(QStringLiteral("Imprimante absente"));
    EXPECT_FALSE(w.menuquantite_Click());
    // After three failures the pointer must be back to normal, not left as it is during work.
    EXPECT_EQ(screenMousePointer(), vbDefault);
    w.unload();
}

}  // namespace
