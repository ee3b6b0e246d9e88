#pragma once
// The claims documents' tests: practitioners 01 and 02, receipts of the journal, and the saved
// documents read back (their table cells and bookmarks). Printing goes to a counter.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/word/DocxPackage.h"
#include "platform/word/WordDocument.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace listesfse {

using platform::Variant;
using platform::db::Database;

// One receipt of the journal; the defaults give a valid row for practitioner 01, so a test sets
// only the fields it is about.
struct Recette {
    QString date = QStringLiteral("20240315");
    long long patient = 7;
    QString montant = QStringLiteral("30");
    QString prat = QStringLiteral("01");
    QString libelle = QStringLiteral("automatique");
    QString nom = QStringLiteral("DURAND");
    QString prenom = QStringLiteral("Luc");
};

inline void ajoute(const Recette& r) {
    // The connection is a temporary and closes at the end of this statement, before the program's
    // own code reads the table.
    Database(common::Bases::Recette())
        .execute(QStringLiteral("insert into TabRecet (Rdate, RNoPat, MontantEuro, Rcodepraticien, Rlibelle, RNomPat, "
                                "RPrenomPat) values (?, ?, ?, ?, ?, ?, ?)"),
                 {r.date, r.patient, r.montant, r.prat, r.libelle, r.nom, r.prenom});
}

inline void praticiens() {
    Database p(common::Bases::Param());
    // Emptied first, so the two rows below are the only practitioners and the documents' contents
    // can be predicted.
    testsupport::enScenario([&] { p.execute(QStringLiteral("delete from Praticien")); });
    const QString sql = QStringLiteral(
        "insert into Praticien (codeprat, Titre, Nom, Prenom, noradio, noradiopano) values (?, ?, ?, ?, ?, ?)");
    p.execute(sql, {"01", "Dr", "DUPONT", "Anne", "RX-01", "PANO-01"});
    p.execute(sql, {"02", "Dr", "MARTIN", "Paul", "RX-02", "PANO-02"});
}

// A practice with two practitioners whose documents print to a counter.
class DocumentsTest : public testsupport::WindowPracticeTest<> {
protected:
    // Goes up by one for each call to the PDF printer, whatever its number argument is.
    int impressions = 0;
    void SetUp() override {
        WindowPracticeTest::SetUp();
        praticiens();
        // Writes only a PDF header line, enough for a file to exist at the expected path; it
        // reports failure if the file can't be opened or written.
        platform::word::WordDocument::setPdfConverter([](const QString&, const QString& p, QString*) {
            QFile f(p);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // The callback holds this fixture's address, so leaving it installed after the test would
        // make a later print write into a destroyed object.
        platform::print::setPdfFilePrinter([this](const QString&, int, QString*) {
            ++impressions;
            return true;
        });
    }
    void TearDown() override {
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        WindowPracticeTest::TearDown();
    }

    static QDir dossierWord() {
        return QDir(platform::fs::nativePath(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word")));
    }
    // Takes a wildcard pattern and returns the matching file names sorted by name, so positions in
    // the list are stable.
    static QStringList documents(const char* motif) {
        return dossierWord().entryList({QString::fromUtf8(motif)}, QDir::Files, QDir::Name);
    }
    // The rows of the document's tables, each as its cells' texts (header rows included), table
    // after table.
    static std::vector<QStringList> lignes(const QString& fichier) {
        platform::word::DocxPackage paquet;
        EXPECT_TRUE(paquet.read(dossierWord().filePath(fichier), nullptr)) << fichier.toStdString();
        const QString xml = QString::fromUtf8(paquet.part(QStringLiteral("word/document.xml")));
        std::vector<QStringList> r;
        // The space or bracket after tr keeps the pattern from starting on w:trPr; the lazy match
        // ends at the first closing tag, and the option lets a row span several lines.
        static const QRegularExpression tr(QStringLiteral("<w:tr[ >].*?</w:tr>"),
                                           QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tc(QStringLiteral("<w:tc>.*?</w:tc>"),
                                           QRegularExpression::DotMatchesEverythingOption);
        // Accepts attributes such as xml:space but not longer tag names such as w:tab or w:tbl.
        static const QRegularExpression t(QStringLiteral("<w:t(?: [^>]*)?>([^<]*)</w:t>"));
        for (auto m = tr.globalMatch(xml); m.hasNext();) {
            QStringList l;
            const QString row = m.next().captured(0);
            for (auto c = tc.globalMatch(row); c.hasNext();) {
                QString texte;
                const QString cell = c.next().captured(0);
                // Word may split one text over several runs, so the pieces are joined: DU and PONT
                // give DUPONT.
                for (auto x = t.globalMatch(cell); x.hasNext();) texte += x.next().captured(1);
                // An empty cell is kept as an empty string, which keeps the column positions
                // right.
                l << texte;
            }
            r.push_back(l);
        }
        return r;
    }
    // Returns the text a bookmark covers: selecting the bookmark makes it the document's
    // selection, which is then read. A missing file or bookmark is recorded as a failure, but the
    // function still runs to its end.
    static QString signet(const QString& fichier, const QString& nom) {
        platform::word::WordDocument doc;
        EXPECT_TRUE(doc.open(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + fichier));
        EXPECT_TRUE(doc.selectBookmark(nom)) << nom.toStdString();
        return doc.selectionText();
    }
};

}  // namespace listesfse
