/*
 * Writes test rows straight into the practice's databases, and provides a fixture that runs the
 * prescription window with its output captured. The free functions each open the database they
 * need, so a test calls them before `ouvre` to prepare what the window will read. The fixture
 * makes patient 7 current and replaces the printer sink, the PDF converter and the PDF printer
 * with recorders. Those hooks and the practitioner's Word setting are global, so TearDown puts
 * them back before the base class finishes.
 */
#pragma once
// The practice of the prescription window's tests: the stand-in main window (patient 7, practitioner
// "01", history redraws counted), today 15 March 2024, and writers for the rows the window reads.
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/word/WordDocument.h"
#include "prescriptions/Lmedic.h"
#include "prescriptions/OuvreOrdonnance.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <QFile>
#include <QStringList>

namespace ordotest {

using platform::Variant;
using platform::db::Database;

using FenetreOrdo = testsupport::FenetrePrincipaleTest;

// Year, month and day as eight digits, the form in which the helpers below write dates.
inline const QString Aujourdhui = QStringLiteral("20240315");

// A prescription of the shared table; returns its number.
inline long long prescription(long long patient, const QString& libelle, const QString& quantite = QStringLiteral("2"),
                              const QString& conditionnement = QStringLiteral("boîte"),
                              const QString& posologie = QStringLiteral("1 cp matin"), long long prat = 1,
                              const QString& date = Aujourdhui) {
    Database db(common::Bases::Prescriptions());
    db.execute(QStringLiteral("insert into Prescriptions (DatePrescription, Libellé, NumPatient, NumPraticien, "
                              "Quantité, conditionnement, POSOLOGIE, Heure) values (?, ?, ?, ?, ?, ?, ?, '090000')"),
               {date, libelle, patient, prat, quantite, conditionnement, posologie});
    // Read from the same Database object that did the insert; a new one would not know the number.
    return db.lastInsertRowId();
}

// A history line of the workstation.
inline void histo(const QString& type, const QString& libelle, const QString& date = Aujourdhui) {
    // The line number '1' and patient '7' are fixed, so the lines a test writes differ by date,
    // type and label alone.
    Database db(common::BasesPoste::ActesEffectues());
    db.execute(QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, typeligne, Libellé, NumPatient) "
                              "values ('1', ?, ?, ?, '7')"),
               {date, type, libelle});
}

// A drug of the drug file with its first dosage row.
inline void medicament(long long numpoint, const QString& nom, const QStringList& contreIndications = {},
                       const QString& posologie = QStringLiteral("2 cp par jour")) {
    // The drug and its dosage are two rows in two tables, joined by the same `numpoint`.
    Database db(common::Bases::Medicaments());
    db.execute(QStringLiteral("insert into Medicament (numpoint, NomMedicLong) values (?, ?)"), {numpoint, nom});
    // Padded with empty texts up to four, because ci[0] to ci[3] are all read below; one
    // contra-indication gives one text and three empty ones. A fifth would be ignored.
    QStringList ci = contreIndications;
    while (ci.size() < 4) ci << QString();
    db.execute(QStringLiteral("insert into Posologies (numpoint, POSOLOGIE, ContreIndication, ContreIndication2, "
                              "ContreIndication3, ContreIndication4) values (?, ?, ?, ?, ?, ?)"),
               {numpoint, posologie, ci[0], ci[1], ci[2], ci[3]});
}

// Pads to four like `medicament`. It adds a row without removing an earlier one, so call it once
// for a patient.
inline void contreIndicationsPatient(long long patient, const QStringList& ci) {
    Database db(common::Bases::Ordonnances());
    QStringList c = ci;
    while (c.size() < 4) c << QString();
    db.execute(QStringLiteral("insert into ContreIndication (NumPatient, ContreIndication, ContreIndication2, "
                              "ContreIndication3, ContreIndication4) values (?, ?, ?, ?, ?)"),
               {patient, c[0], c[1], c[2], c[3]});
}

// The table name is put into the text because a question mark can stand for a value but not for a
// table; the two values are bound.
inline void preference(const QString& table, const QString& code, bool valeur) {
    Database db(common::Bases::PreferencesKORSA());
    db.execute(QStringLiteral("insert into %1 (CodePraticien, ValeurBoolean) values (?, ?)").arg(table),
               {code, valeur});
}

// Writes one line of a model; calls with the same `prat` and `nom` build a model of several lines.
inline void ordoType(const QString& prat, const QString& nom, const QString& ligne,
                     const QString& quantite = QStringLiteral("1"), const QString& posologie = QStringLiteral(" ")) {
    Database db(common::Bases::Ordonnances());
    db.execute(
        QStringLiteral("insert into OrdoType (NumPraticien, NomOrdonnance, LigneOrdonnance, Quantité, POSOLOGIE) "
                       "values (?, ?, ?, ?, ?)"),
        {prat, nom, ligne, quantite, posologie});
}

// The practitioner, the patient's address, the practice's town and letterhead lines.
inline void identites() {
    Database param(common::Bases::Param());
    // Deleting first lets the insert below leave a single practitioner '01', whatever the practice
    // already held.
    testsupport::enScenario([&] { param.execute(QStringLiteral("delete from Praticien where codeprat = '01'")); });
    param.execute(
        QStringLiteral("insert into Praticien (codeprat, Titre, Nom, Prenom) values ('01', 'Docteur', "
                       "'MARTIN', 'Paul')"));
    // The practice row is created when there is none; otherwise just its town changes and its
    // other columns stay.
    if (param.scalar(QStringLiteral("select count(*) from Cabinet")).toLong() == 0)
        param.execute(QStringLiteral("insert into Cabinet (adr1, Ville) values ('x', 'Lyon')"));
    else
        testsupport::enScenario([&] { param.execute(QStringLiteral("update Cabinet set Ville = 'Lyon'")); });
    Database pat(common::Bases::Patient());
    // Replaces the patient 7 that SetUp added by one with an address. The new row sets no birth
    // date.
    testsupport::enScenario([&] { pat.execute(QStringLiteral("delete from TabPat where Cptid = 7")); });
    pat.execute(
        QStringLiteral("insert into TabPat (Cptid, Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville) "
                       "values (7, 'M.', 'DUPONT', 'Jean', '3 rue des Lilas', 'Bât. B', '69003', 'Lyon')"));
}

inline void entete(long long prat, int numLigne, const QString& texte) {
    Database db(common::Bases::ParamImpression());
    testsupport::enScenario([&] {
        // The update returns the number of rows it changed: 0 means that this practitioner has no
        // such line yet, and the insert creates it. Calling again with the same `prat` and
        // `numLigne` thus replaces the text.
        if (db.execute(QStringLiteral("update Parametres set LgPerso = ? where CodePrat = ? and NumLigne = ?"),
                       {texte, prat, numLigne}) == 0)
            db.execute(QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso) values (?, ?, ?)"),
                       {prat, numLigne, texte});
    });
}

inline long long compte(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(base);
    return db.scalar(sql, p).toLong();
}

// The text items of a recorded document, in drawing order.
inline QStringList textes(const platform::print::PrintDocument& d) {
    QStringList t;
    // Goes page by page and skips items that are not text, so positions in the list do not match
    // positions in `page.items`.
    for (const auto& page : d.pages)
        for (const auto& item : page.items)
            if (item.kind == platform::print::PrintItem::Text) t << item.text;
    return t;
}

class OrdonnanceTest : public testsupport::WindowPracticeTest<FenetreOrdo> {
protected:
    // The global printer keeps a pointer to this member, which is why TearDown must detach it
    // before the fixture is destroyed.
    platform::print::RecordingSink sink;
    QStringList imprimes;  // the PDF files sent to the printer (word route)
    void SetUp() override {
        WindowPracticeTest::SetUp();
        // The header line reads "DUPONT  Jean  Age : 43 ans  n° 7".
        testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("15/06/1980"), 7);
        // Born on 15 June 1980, the patient has not had his birthday by 15 March 2024: 2024 - 1980
        // - 1 = 43.
        testsupport::RendPatientCourant(7, 43);
        // Tests start on the route without Word; one that needs the Word route sets this to true
        // itself, and TearDown resets it.
        common::EtatPraticien.PratWord = false;
        common::EtatFenetre.HistoComplet = false;
        platform::print::printer().setSink(&sink);
        // Stands in for the conversion: it writes a short PDF header to the target path without
        // reading the document, so the file exists for the printing step. It reports failure if
        // the file cannot be opened or written.
        platform::word::WordDocument::setPdfConverter([](const QString& docx, const QString& pdf, QString*) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // Notes the path and reports success; nothing is printed. The lambda holds `this`, so it
        // must be removed before the fixture goes away.
        platform::print::setPdfFilePrinter([this](const QString& pdf, int, QString*) {
            imprimes << pdf;
            return true;
        });
    }
    void TearDown() override {
        platform::print::printer().setSink(nullptr);
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        common::EtatPraticien.PratWord = false;
        WindowPracticeTest::TearDown();
    }
    // Opens the window through its opener, runs the script while it is shown.
    void ouvre(std::function<void(prescriptions::Lmedic&)> script) {
        // The opener refuses a patient who does not exist.
        if (Database(common::Bases::Patient())
                .scalar(QStringLiteral("select count(*) from TabPat where Cptid = 7"))
                .toLong() == 0)
            testsupport::ajoutePatient(QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("15/06/1980"),
                                       7);
        // Registered before the opener is called, since the script runs while the window is shown.
        services->expectModal(QStringLiteral("Lmedic"),
                              [script](platform::ui::Form& w) { script(static_cast<prescriptions::Lmedic&>(w)); });
        prescriptions::OuvreOrdonnance();
    }
};

}  // namespace ordotest
