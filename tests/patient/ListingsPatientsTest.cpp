// The patient listings as the user drives them: the listing by criteria and by acts with its marks,
// letters and printed list; the correction of mistyped values; the created, viewed, birthday and
// day's-patients listings.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/GrilleMarquee.h"
#include "patient/FenetresListings.h"
#include "patient/Ident_Pat.h"
#include "patient/ListingClient.h"
#include "patient/ListingsPatients.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/Construction.h"
#include "tests/support/Lignes.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

using platform::Variant;
using platform::db::Database;
using platform::ui::form;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;
using testsupport::LignePatient;

// The stand-in main window, which also keeps the patient it was asked to reopen at next start.
class FenetreListings : public testsupport::FenetrePrincipaleTest {
public:
    // Overrides the window's own handling, so the request is kept in a field that a test can read
    // back once the listing has closed.
    void RetientPatient(common::NumeroPatient numero) override { retenu = numero.valeur(); }
    // -1 means no request has come in. 0 could not serve here, since the day's listing uses "0"
    // for a row without a usable patient.
    long long retenu = -1;
};

// Row 0 holds the headings, so reading starts at row 1 and a grid of one row gives an empty list.
// Column 1 is the patient's name in this grid.
QStringList noms(const patient::ListingClient& w) {
    QStringList l;
    for (int r = 1; r < w.FactImpayé->rows(); ++r) l << w.FactImpayé->textMatrix(r, 1);
    return l;
}

// The 37 cells of a filled letterhead, from its "Début".
QStringList cellulesEnTete(const QString& chemin) {
    // Walks the table cell by cell from the bookmark, which makes index 0 the bookmark's own cell
    // and index 36 the last one read.
    platform::word::WordDocument d;
    QStringList c;
    // A failure comes back as a list of one element, the error text. Callers must therefore check
    // for 37 cells before they index into the result, and the failed comparison then points at the
    // cause.
    if (!d.open(chemin) || !d.selectBookmark(QStringLiteral("Début"))) return {d.error()};
    for (int i = 0; i < 37; ++i) {
        // The text is taken before the move; the other way round would lose the first cell and
        // shift every index the tests rely on.
        c << d.selectionText();
        d.moveRightCell();
    }
    return c;
}

// The prefix is matched as the start of the name, so "Imp" would also find the files named
// "ImpPatientsRDV...". The result is sorted by name, which lets tests compare several letters in a
// fixed order.
QStringList fichiersWord(const QString& prefixe) {
    QDir dir(platform::fs::nativePath(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word")));
    QStringList l = dir.entryList({prefixe + QStringLiteral("*.docx")}, QDir::Files, QDir::Name);
    return l;
}

class Listings : public testsupport::WindowPracticeTest<FenetreListings> {
protected:
    QStringList imprimes;
    void SetUp() override {
        WindowPracticeTest::SetUp();
        // The frozen clock makes names and dates predictable: 15 March 2024 at 9:45:12 becomes
        // "15032024094512" in the file names and "15/03/2024" in the letterhead. Tests that need
        // another day set it again themselves.
        services->setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 45, 12)));
        common::EtatChemins.CheminDocuments = common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents");
        common::sessionModifiable().codePraticien = QStringLiteral("01");
        // Writes just a PDF heading and reports success if the bytes went out, so the code under
        // test finds a file where it expects one without a real conversion.
        platform::word::WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // The lambda holds a pointer to this fixture, which is why TearDown has to take it out
        // before the fixture is destroyed.
        platform::print::setPdfFilePrinter([this](const QString& pdf, int, QString*) {
            imprimes << pdf;
            return true;
        });
    }
    void TearDown() override {
        // Both hooks are set on the platform and not on the fixture, so they would outlive the
        // test. An empty function removes them.
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        WindowPracticeTest::TearDown();
    }
    // Gives the listing window already shown, since the tests drive its controls as a user would.
    patient::ListingClient& listing() {
        auto& w = form<patient::ListingClient>();
        w.show();
        return w;
    }
    // Adds a patient with just a name and returns the number the record was given, which tests use
    // to link acts, appointments or log rows to it.
    long long patient(const QString& nom, const QString& prenom = QStringLiteral("Jean")) {
        LignePatient p;
        p.nom = nom;
        p.prenom = prenom;
        return testsupport::ajoutePatient(p);
    }
    // A letter body with the header's place.
    QString corpsLettre() {
        // Builds the letter with an empty run carrying the bookmark "Entete", the place where the
        // letterhead goes, followed by one line of text.
        platform::word::DocxBuilder b;
        b.paragraph({{QString(), QStringLiteral("Entete")}});
        b.paragraph(QStringLiteral("Cher patient, voici notre lettre."));
        const QString chemin = common::EtatChemins.CheminDocuments + QStringLiteral("\\Rappel.doc");
        EXPECT_TRUE(b.save(platform::word::docxName(chemin)));
        // The name is composed with ".doc" but the file is saved under the name docxName gives, so
        // the path returned must go through the same conversion to point at the file on disk.
        return platform::fs::nativePath(platform::word::docxName(chemin));
    }
};

// ---- Listing by criteria ----

TEST_F(Listings, OpensEmptyAndSearchesByTheCriteriaOnScreen) {
    // Fields left out are written as null, not as empty text, so the list also holds patients with
    // no last visit, post code or town.
    auto ajoute = [&](const QString& nom, Variant derVisite = Variant::null(), Variant cp = Variant::null(),
                      Variant ville = Variant::null()) {
        LignePatient p;
        p.nom = nom;
        p.derniereVisite = derVisite;
        p.codePostal = cp;
        p.ville = ville;
        p.adresse = QStringLiteral("3 rue Haute");
        return testsupport::ajoutePatient(p);
    };
    // The names mix capitals, small letters, an accent and an apostrophe, and two last visits fall
    // exactly on 01/02/2024, the date searched for below, to show on which side the limit day
    // falls.
    ajoute(QStringLiteral("BERNARD"), QStringLiteral("20240110"));
    ajoute(QStringLiteral("caron"), QStringLiteral("20240301"), QStringLiteral("2A004"));
    ajoute(QStringLiteral("DUPONT"), QStringLiteral("20240201"), QStringLiteral("75001"),
           QStringLiteral("L'Isle-Adam"));
    ajoute(QStringLiteral("dupré"));
    ajoute(QStringLiteral("D'ARTAGNAN"), QStringLiteral("20240201"));
    ajoute(QStringLiteral("Émile"));
    ajoute(QStringLiteral("MARTIN"), QStringLiteral("20231231"), QStringLiteral("75001"));
    ajoute(QStringLiteral("MOREAU"));
    ajoute(QStringLiteral("MULLER"));
    ajoute(QStringLiteral("EVRARD"));
    // The created-patients log: one row before the date, one after.
    testsupport::ecritLignes(
        common::EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientsCrees.mdb"),
        QStringLiteral("insert into LesPatients (DateCréationFiche, DateCréationFicheInv, NumPatient, Nom, Prenom) "
                       "values (?, ?, ?, ?, ?)"),
        {{QStringLiteral("01/01/2024"), QStringLiteral("20240101"), 501, QStringLiteral("ANCIEN"), QStringLiteral("A")},
         {QStringLiteral("01/03/2024"), QStringLiteral("20240301"), 502, QStringLiteral("NOUVEAU"),
          QStringLiteral("N")}});

    // Showing the window runs no search: the grid has its heading row alone, and the count is
    // blank, not "0".
    auto& w = listing();
    EXPECT_EQ(w.FactImpayé->rows(), 1);
    EXPECT_EQ(w.NbrPat->text(), QString());
    EXPECT_EQ(w.Option1->value(), 1);

    // One search: a label for the failure message, the settings to make on screen, and the names
    // expected in grid order.
    struct Cas {
        const char* nom;
        std::function<void()> regle;
        QStringList attendus;
    };
    const QString vide = QStringLiteral("__/__/____");
    // Puts the criteria back between cases. The two letter boxes are not set here; ticking Option1
    // is enough to search all names again. After the "accent" case, for example, the next one
    // finds "caron" although "é" was the last letter typed.
    auto remet = [&] {
        w.DateDer->setText(vide);
        w.DateCréation->setText(vide);
        w.NonVus->setValue(0);
        w.Option1->setValue(1);
        w.ListCodePostal->setListIndex(0);
        w.Listeville->setListIndex(0);
    };
    // The expected order ignores case and accents: "caron" comes between BERNARD and D'ARTAGNAN,
    // and "Émile" before EVRARD. The second letter box takes in names that begin with it, so "Ma"
    // to "Mo" keeps MOREAU and leaves out MULLER.
    const std::vector<Cas> cas = {
        {"all", [] {},
         {"BERNARD", "caron", "D'ARTAGNAN", "DUPONT", "dupré", "Émile", "EVRARD", "MARTIN", "MOREAU", "MULLER"}},
        {"b to d", [&] { w.Lettre->setText(QStringLiteral("b")); w.Lettre2->setText(QStringLiteral("d")); },
         {"BERNARD", "caron", "D'ARTAGNAN", "DUPONT", "dupré"}},
        {"Ma to Mo", [&] { w.Lettre->setText(QStringLiteral("Ma")); w.Lettre2->setText(QStringLiteral("Mo")); },
         {"MARTIN", "MOREAU"}},
        {"Du alone", [&] { w.Lettre->setText(QStringLiteral("Du")); w.Lettre2->setText(QString()); },
         {"DUPONT", "dupré"}},
        {"apostrophe", [&] { w.Lettre->setText(QStringLiteral("D'A")); w.Lettre2->setText(QString()); },
         {"D'ARTAGNAN"}},
        {"accent", [&] { w.Lettre->setText(QStringLiteral("é")); w.Lettre2->setText(QString()); }, {"Émile"}},
        {"seen after, strictly", [&] { w.DateDer->setText(QStringLiteral("01/02/2024")); }, {"caron"}},
        {"not seen since, strictly",
         [&] {
             // Visits before the date are wanted here: 10/01/2024 and 31/12/2023 qualify, DUPONT
             // and D'ARTAGNAN seen on 01/02/2024 itself do not, and patients with no last visit,
             // such as MOREAU, are left out too.
             w.DateDer->setText(QStringLiteral("01/02/2024"));
             w.NonVus->setValue(1);
         },
         {"BERNARD", "MARTIN"}},
        {"both dates: the last visit only",
         [&] {
             // The creation date is chosen early enough to take in both rows of the log. Neither
             // ANCIEN nor NOUVEAU appears, which shows that the last visit decides when both boxes
             // are filled.
             w.DateDer->setText(QStringLiteral("01/02/2024"));
             w.DateCréation->setText(QStringLiteral("01/01/2000"));
         },
         {"caron"}},
        {"the creation log", [&] { w.DateCréation->setText(QStringLiteral("15/02/2024")); }, {"NOUVEAU"}},
        {"a post code with a letter is no criterion", [&] { w.ListCodePostal->setText(QStringLiteral("2A004")); },
         {"BERNARD", "caron", "D'ARTAGNAN", "DUPONT", "dupré", "Émile", "EVRARD", "MARTIN", "MOREAU", "MULLER"}},
        {"post code", [&] { w.ListCodePostal->setText(QStringLiteral("75001")); }, {"DUPONT", "MARTIN"}},
        {"town with apostrophe", [&] { w.Listeville->setText(QStringLiteral("L'Isle-Adam")); }, {"DUPONT"}},
    };
    // All cases run in the same window, one after the other, so a criterion or row left behind by
    // one search would show up in the next.
    for (const Cas& c : cas) {
        remet();
        c.regle();
        w.btn_cliqcrite->click();
        EXPECT_EQ(noms(w), c.attendus) << c.nom;
        // The count must agree with the rows listed after each search, including those that find a
        // single patient.
        EXPECT_EQ(w.NbrPat->text(), QString::number(c.attendus.size())) << c.nom;
    }
    // "Du" alone filled the second box.
    remet();
    // Two patients match "Du": DUPONT in row 1, with a visit and an address, and dupré in row 2,
    // with no visit. The cell checks below use both.
    w.Lettre->setText(QStringLiteral("Du"));
    w.Lettre2->setText(QString());
    w.btn_cliqcrite->click();
    EXPECT_EQ(w.Lettre2->text(), QStringLiteral("Du"));
    // Typing in Lettre unticked "Toute la liste"; Der Visite as dd/mm/yyyy, the address lines together.
    EXPECT_EQ(w.Option1->value(), 0);
    EXPECT_EQ(w.FactImpayé->textMatrix(1, 10), QStringLiteral("01/02/2024"));
    // The tab after the first address line is there even when nothing follows it.
    EXPECT_EQ(w.FactImpayé->textMatrix(1, 7), QStringLiteral("3 rue Haute\t"));
    // A patient without a last visit shows an empty cell, not a blank date mask.
    EXPECT_EQ(w.FactImpayé->textMatrix(2, 10), QString());
}

TEST_F(Listings, RefusesWhatCannotBeSearchedAndKeepsTheListAndItsMarks) {
    patient(QStringLiteral("ALBERT"));
    patient(QStringLiteral("BLANC"));
    auto& w = listing();
    w.btn_cliqcrite->click();
    ASSERT_EQ(w.NbrPat->text(), QStringLiteral("2"));
    // A mark is set first, because a refused search must leave the marks as well as the rows. A
    // fresh search would clear it.
    w.FactImpayé->setRow(2);
    w.FactImpayé->click();
    // With "Toute la liste" unticked and both letter boxes empty there is nothing to search on.
    // The expected message is announced before the click, since the click is what brings up the
    // box.
    w.Option1->setValue(0);
    services->expectMsgBox(QStringLiteral("Vous devez saisir au moins une lettre de début!"));
    w.btn_cliqcrite->click();
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Message"));
    EXPECT_EQ(w.NbrPat->text(), QStringLiteral("2"));
    EXPECT_TRUE(common::LigneMarquee(*w.FactImpayé, 2));
    // A date typed wrong: refused, focus there, the list kept.
    for (auto [boite, message] : {std::pair{w.DateDer, "Erreur de saisie dans la date de dernière visite"},
                                  std::pair{w.DateCréation, "Erreur de saisie dans la date de création"}}) {
        // Ticked again so that the missing letter cannot be the cause of the refusal; the date
        // alone is.
        w.Option1->setValue(1);
        w.DateDer->setText(QStringLiteral("__/__/____"));
        // A date with all its digits that does not exist in the calendar, so checking the shape of
        // the text is not enough to refuse it.
        boite->setText(QStringLiteral("31/02/2024"));
        services->expectMsgBox(QString::fromUtf8(message));
        w.btn_cliqcrite->click();
        EXPECT_EQ(w.NbrPat->text(), QStringLiteral("2"));
        EXPECT_TRUE(common::LigneMarquee(*w.FactImpayé, 2));
        // Emptied for the next check. The act search after the loop depends on the last visit box
        // being blank.
        boite->setText(QStringLiteral("__/__/____"));
    }
    // The act search refuses the empty box, and a practitioner that is no number.
    services->expectMsgBox(QStringLiteral("Erreur de saisie dans la date de dernière visite"));
    // The same empty box that the search by criteria takes as "no criterion" is an error here: the
    // act search needs a starting date.
    w.btn_valides->click();
    // A valid date gets the search past its first check, so that the practitioner's number is what
    // it stops at.
    w.DateDer->setText(QStringLiteral("01/01/2024"));
    w.ListPraticien->setText(QStringLiteral("Dr"));
    services->expectMsgBox(QStringLiteral("Le numéro de praticien doit être un nombre."));
    w.btn_valides->click();
    EXPECT_EQ(w.NbrPat->text(), QStringLiteral("2"));
}

TEST_F(Listings, DateCompletionOnlyAfterATypedDayAndMonth) {
    auto& w = listing();
    // The handler is called directly, as if the user left the box without typing. The blank mask
    // has to come through unchanged, or merely passing through the box would create a criterion.
    w.DateDer_LostFocus();
    EXPECT_EQ(w.DateDer->text(), QStringLiteral("__/__/____"));
    // Day and month alone: "0503" becomes 05/03 with 2024, the year of the clock set in SetUp.
    w.DateDer->setText(QStringLiteral("0503"));
    w.DateDer_LostFocus();
    EXPECT_EQ(w.DateDer->text(), QStringLiteral("05/03/2024"));
}

TEST_F(Listings, ActSearchListsEachPatientOnceByName) {
    // The names are added out of alphabetical order, so a list in order of creation would be seen
    // at once: ZOLA comes first here and last in the result.
    const long long a = patient(QStringLiteral("ZOLA")), b = patient(QStringLiteral("ARNAUD")),
                    c = patient(QStringLiteral("MOREL"));
    // One record is reused for all the acts; the loop overwrites patient, date, practitioner and
    // code and pushes a copy each time.
    testsupport::Acte acte;
    acte.prat = QStringLiteral("01");
    std::vector<testsupport::Acte> actes;
    for (auto [p, date, prat, soin] : std::vector<std::tuple<long long, const char*, const char*, const char*>>{
             {a, "20240301", "01", "HBJD001"},
             {a, "20240302", "01", "HBJD001"},
             {a, "20240310", "01", "O'K"},
             {b, "20240301", "01", "HBJD001"},
             {c, "20240229", "01", "HBJD001"},  // the day before
             {c, "20240305", "02", "HBJD001"},  // another practitioner
             {999, "20240305", "01", "HBJD001"},  // no such patient
         }) {
        acte.patient = p;
        acte.date = QString::fromUtf8(date);
        acte.prat = QString::fromUtf8(prat);
        acte.soin = QString::fromUtf8(soin);
        actes.push_back(acte);
    }
    testsupport::ajouteActes(actes);
    auto& w = listing();
    // The starting day is included here, unlike in the search by criteria: ARNAUD's single act is
    // dated 01/03/2024 and he is listed. ZOLA has three acts that match but takes one row. MOREL
    // fails on the date with one act and on the practitioner with the other.
    w.DateDer->setText(QStringLiteral("01/03/2024"));
    w.ListPraticien->setText(QStringLiteral("01"));
    w.btn_valides->click();
    EXPECT_EQ(noms(w), QStringList({"ARNAUD", "ZOLA"}));
    EXPECT_EQ(w.NbrPat->text(), QStringLiteral("2"));
    // The act code narrows the search further. Its apostrophe must reach the database as part of
    // the value and not end a piece of text in the query.
    w.CodeActe->setText(QStringLiteral("O'K"));
    w.btn_valides->click();
    EXPECT_EQ(noms(w), QStringList({"ZOLA"}));
}

TEST_F(Listings, AClickMarksColumnsZeroToNineAndASearchClearsTheMarks) {
    patient(QStringLiteral("ALBERT"));
    auto& w = listing();
    w.btn_cliqcrite->click();
    w.FactImpayé->setRow(1);
    // A click marks the current row, so setRow has to come first.
    w.FactImpayé->click();
    for (int c = 0; c < 10; ++c) EXPECT_EQ(w.FactImpayé->model()->cell(1, c).back, common::kMarqueJaune) << c;
    // Column 10, the last visit, lies outside the marked range and keeps its colour.
    EXPECT_NE(w.FactImpayé->model()->cell(1, 10).back, common::kMarqueJaune);
    // Clicking a marked row takes the mark off: the cells go back to white.
    w.FactImpayé->click();
    for (int c = 0; c < 10; ++c) EXPECT_EQ(w.FactImpayé->model()->cell(1, c).back, common::kMarqueBlanc) << c;
    // Marked once more, so that the search that follows has a mark to clear. The same patient
    // comes back in row 1, without it.
    w.FactImpayé->click();
    w.btn_cliqcrite->click();
    EXPECT_FALSE(common::LigneMarquee(*w.FactImpayé, 1));
}

// ---- Letters ----

TEST_F(Listings, LettersGoToTheMarkedPatientsEachWithHisOwnAddress) {
    // The first line of the personal letterhead is stored with spaces on both sides; the letter is
    // expected to show it trimmed.
    testsupport::ecritLignes(common::EtatChemins.CheminFichiers + QStringLiteral("\\ParamImpression.mdb"),
                             QStringLiteral("update Parametres set LgPerso = ? where clng(NumLigne) = ?"),
                             {{QStringLiteral("  Docteur Dupont  "), 1}});
    // The names sort in the order of their digit, so grid row r holds PATIENT(r-1). Marking rows
    // 2, 5 and 9 below therefore picks PATIENT1, PATIENT4 and PATIENT8.
    for (int i = 0; i < 10; ++i) {
        LignePatient p;
        p.nom = QStringLiteral("PATIENT%1").arg(i);
        p.adresse = QStringLiteral("%1 rue des Lilas").arg(i);
        p.ville = QStringLiteral("Lyon");
        testsupport::ajoutePatient(p);
    }
    const QString lettre = corpsLettre();
    // Selects the word processor for letters. With false, the same button starts the text program
    // instead.
    common::EtatPraticien.PratWord = true;
    auto& w = listing();
    w.btn_cliqcrite->click();
    for (int r : {2, 5, 9}) {
        w.FactImpayé->setRow(r);
        w.FactImpayé->click();
    }
    // The file choice and the closing message are both announced before the click, because the
    // whole run, from choosing the letter to the last print, happens inside it.
    services->expectFileChoice(lettre);
    services->expectMsgBox(QStringLiteral("Opération terminée"));
    w.btn_implettr->click();
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Message Molvex"));
    EXPECT_EQ(imprimes.size(), 3);
    const QStringList copies = fichiersWord(QStringLiteral("Imp"));
    ASSERT_EQ(copies.size(), 3);
    // All three letters are made in the same frozen second and would share one name. A suffix such
    // as "_1" tells them apart, so that no letter overwrites another.
    const QRegularExpression nom(QStringLiteral("^Imp15032024094512(_\\d)?\\.docx$"));
    QStringList adresses;
    for (const QString& c : copies) {
        EXPECT_TRUE(nom.match(c).hasMatch()) << c.toStdString();
        const QStringList cellules =
            cellulesEnTete(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + c);
        // Stops the test here if the letter could not be read, since the lines below index up to
        // cell 36.
        ASSERT_EQ(cellules.size(), 37);
        EXPECT_EQ(cellules[0], QStringLiteral("Docteur Dupont"));
        // Cell 26 holds the name and cell 28 the street. They are joined so that a letter mixing
        // one patient's name with another's address would be noticed.
        adresses << cellules[26] + u' ' + cellules[28];
        EXPECT_EQ(cellules[31], QStringLiteral("Lyon"));
        EXPECT_EQ(cellules[36], QStringLiteral("15/03/2024"));
        // "<town>, le <date>" once: no row added under the date by a move past it.
        EXPECT_EQ(
            SavedDocx(platform::fs::nativePath(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + c))
                .labelledParagraphs(QStringLiteral(", le ")),
            1);
    }
    // The copies are read in file name order, so this also shows that the letters were made in the
    // order of the rows.
    EXPECT_EQ(adresses, QStringList({"PATIENT1 1 rue des Lilas", "PATIENT4 4 rue des Lilas",
                                     "PATIENT8 8 rue des Lilas"}));
    // The model copy holds the last letter's address.
    EXPECT_EQ(cellulesEnTete(common::EtatChemins.CheminDocuments + QStringLiteral("\\ModèleWord1.doc")).value(26),
              QStringLiteral("PATIENT8"));
    // The marks stay; the show variant leaves each letter to the desktop.
    EXPECT_TRUE(common::LigneMarquee(*w.FactImpayé, 5));
    // The count is taken just before the second run, so that the check measures what this run
    // starts and nothing earlier.
    const size_t avant = services->starts().size();
    services->expectFileChoice(lettre);
    services->expectMsgBox(QStringLiteral("Opération terminée"));
    w.btn_visu->click();
    EXPECT_EQ(services->starts().size(), avant + 3);
    // Still the three prints of the first run: showing the letters sends nothing to the printer.
    EXPECT_EQ(imprimes.size(), 3);
}

TEST_F(Listings, LettersRefusedCancelledUnmarkedOrWithoutTheWordProcessor) {
    const long long numero = patient(QStringLiteral("ALBERT"));
    auto& w = listing();
    w.btn_cliqcrite->click();
    // The refusal does not depend on the word processor: with no row marked, the message is the
    // same on both paths.
    for (bool word : {true, false}) {
        common::EtatPraticien.PratWord = word;
        services->expectMsgBox(QStringLiteral("Vous devez sélectionner au moins un contact pour imprimer une lettre"));
        w.btn_implettr->click();
    }
    w.FactImpayé->setRow(1);
    w.FactImpayé->click();
    common::EtatPraticien.PratWord = true;
    // These names belong to working files that may not be chosen as a letter. The second differs
    // from the first in capitals and extension and is refused as well, so the comparison ignores
    // both.
    for (const char* refusee : {"ModèleWord1.doc", "MODÈLEWORD1.DOCX", "relance3.doc"}) {
        services->expectFileChoice(common::EtatChemins.CheminDocuments + QStringLiteral("\\") +
                                   QString::fromUtf8(refusee));
        services->expectMsgBox(QStringLiteral("Vous ne pouvez pas modifier ce fichier Word !"));
        w.btn_implettr->click();
        EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Action Impossible"));
    }
    services->expectFileChoice(QString());  // cancelled: nothing
    w.btn_implettr->click();
    // Neither the three refusals nor the cancelled choice may leave a letter behind.
    EXPECT_TRUE(fichiersWord(QStringLiteral("Imp")).isEmpty());
    // Without the word processor: the text program, once, with "0".
    common::EtatPraticien.PratWord = false;
    services->expectMsgBox(QStringLiteral("Opération terminée"));
    w.btn_implettr->click();
    // One start in all, which also shows that the refused and cancelled attempts above launched
    // nothing.
    ASSERT_EQ(services->starts().size(), 1u);
    EXPECT_TRUE(services->starts()[0].program.endsWith(QStringLiteral("TTexte.exe"), Qt::CaseInsensitive));
    EXPECT_EQ(services->starts()[0].arguments, QStringList({"0"}));
    // A text program that cannot be started is told, and nothing is reported as done.
    services->setStartResultHandler([](const auto&) { return platform::ui::StartResult::FileNotFound; });
    services->expectMsgBox(QStringLiteral("n'a pas pu être lancé : le fichier est introuvable"));
    w.btn_implettr->click();
    EXPECT_TRUE(services->verify());  // an "Opération terminée" would have been a box nobody expected
    // Put back to normal, so the last part of the test does not run with failing starts.
    services->setStartResultHandler({});
    // A patient deleted since the search: his letter has the address cells empty.
    common::EtatPraticien.PratWord = true;
    // The record goes from the database while the grid still shows its row, marked. The letter
    // then has a number to look up and no record behind it.
    testsupport::enScenario([&] {
        Database(common::EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"))
            .execute(QStringLiteral("delete from TabPat where Cptid = ?"), {Variant(numero)});
    });
    services->expectFileChoice(corpsLettre());
    services->expectMsgBox(QStringLiteral("Opération terminée"));
    w.btn_implettr->click();
    const QStringList c = cellulesEnTete(common::EtatChemins.CheminDocuments + QStringLiteral("\\ModèleWord1.doc"));
    ASSERT_EQ(c.size(), 37);
    // Cells 25 to 31 are the patient's block. The date in cell 36 is checked after it, to show
    // that the rest of the letterhead is still filled in.
    for (int i = 25; i < 32; ++i) EXPECT_EQ(c[i], QString()) << i;
    EXPECT_EQ(c[36], QStringLiteral("15/03/2024"));
}

TEST_F(Listings, ALetterWhoseHeaderCannotBeMadeIsToldWithThePatientsName) {
    patient(QStringLiteral("ALBERT"), QStringLiteral("Paul"));
    common::EtatPraticien.PratWord = true;
    auto& w = listing();
    w.btn_cliqcrite->click();
    w.FactImpayé->setRow(1);
    w.FactImpayé->click();
    // Takes away the letterhead model in the Fichiers folder, so the letter chosen is good but its
    // header cannot be made.
    QFile::remove(platform::fs::nativePath(
        platform::word::docxName(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleWord.doc"))));
    services->expectFileChoice(corpsLettre());
    // The message must name the patient, as the user may have marked several and has to know which
    // letter is missing.
    services->expectMsgBox(QStringLiteral("ALBERT Paul"));
    w.btn_implettr->click();
    // A letter that failed leaves no copy in the Word folder, and nothing goes to the printer.
    EXPECT_TRUE(fichiersWord(QStringLiteral("Imp")).isEmpty());
    EXPECT_TRUE(imprimes.isEmpty());
}

// ---- The printed list ----

TEST_F(Listings, TheListPrintsEveryRowByNameWithTheCount) {
    // BLANC is added before ALBERT and must print after him, so the order of creation cannot pass
    // for the order of names.
    LignePatient p;
    p.nom = QStringLiteral("BLANC");
    p.adresse = QStringLiteral("1 place");
    p.derniereVisite = QStringLiteral("20240102");
    testsupport::ajoutePatient(p);
    patient(QStringLiteral("ALBERT"));
    auto& w = listing();
    w.btn_cliqcrite->click();
    // One of the two rows is marked. Both are printed all the same: marks choose the patients for
    // letters and do not narrow the printed list.
    w.FactImpayé->setRow(2);
    w.FactImpayé->click();
    services->expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
    w.menuImprimer->click();
    EXPECT_EQ(imprimes.size(), 1);
    const QStringList l = fichiersWord(QStringLiteral("Listing"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0], QStringLiteral("Listing15032024094512.docx"));
    platform::word::WordDocument d;
    ASSERT_TRUE(d.open(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + l[0]));
    ASSERT_TRUE(d.selectBookmark(QStringLiteral("Début")));
    QStringList cellules;
    // Two rows of eight cells, counted from the bookmark: ALBERT's name is cell 1 and BLANC's is
    // cell 9.
    for (int i = 0; i < 16; ++i) {
        cellules << d.selectionText();
        d.moveRightCell();
    }
    EXPECT_EQ(cellules.mid(1, 2), QStringList({"ALBERT", "Jean"}));
    // The values are printed as the grid shows them: the address with its tab, the stored 20240102
    // as 02/01/2024, and empty text where the record has nothing.
    EXPECT_EQ(cellules.mid(9, 7), QStringList({"BLANC", "Jean", "", "1 place\t", "", "", "02/01/2024"}));
    // The number of patients has its own bookmark, apart from the table.
    ASSERT_TRUE(d.selectBookmark(QStringLiteral("nbre")));
    EXPECT_EQ(d.selectionText(), QStringLiteral("2"));
}

// ---- Correction ----

TEST_F(Listings, CorrectionReplacesTheValueInEveryRecordInOneWrite) {
    // A and B share the town to correct, which holds an apostrophe. C has another town and shows
    // that the correction leaves other values alone.
    for (const char* n : {"A", "B", "C"}) {
        LignePatient p;
        p.nom = QString::fromUtf8(n);
        p.ville = QString::fromUtf8(n) == QStringLiteral("C") ? QStringLiteral("Paris") : QStringLiteral("L'Isle");
        testsupport::ajoutePatient(p);
    }
    // Reads the town from the database and not from a window, so the checks see what was really
    // written.
    auto ville = [](const QString& nom) {
        return Database(common::EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"))
            .scalar(QStringLiteral("select Ville from TabPat where Nom = ?"), {Variant(nom)})
            .toText();
    };
    auto& fiche = form<patient::Ident_Pat>();
    // The patient record is given a town before the correction window opens; the end of the test
    // checks that this text survives when its list is refilled.
    fiche.Ville->setText(QStringLiteral("Paris"));
    auto& c = form<patient::CorrectionErreur>();
    c.show();
    // Nothing chosen: nothing written, the box emptied.
    c.VilleNew->setText(QStringLiteral("X"));
    c.btn_go->click();
    EXPECT_EQ(c.VilleNew->text(), QString());
    EXPECT_EQ(ville(QStringLiteral("A")), QStringLiteral("L'Isle"));
    // Refused at the question: nothing written.
    ASSERT_TRUE(c.Ville->setText(QStringLiteral("L'Isle")));
    c.VilleNew->setText(QStringLiteral("L'ISLE-ADAM"));
    // The question states how many records will change: 2, for A and B. It comes before the write,
    // so answering no leaves them as they were.
    services->expectMsgBox(QStringLiteral("2 fiches patient vont être modifiées"), vbNo);
    c.btn_go->click();
    EXPECT_EQ(ville(QStringLiteral("A")), QStringLiteral("L'Isle"));
    services->expectMsgBox(QStringLiteral("2 fiches patient vont être modifiées"), vbYes);
    c.btn_go->click();
    EXPECT_EQ(ville(QStringLiteral("A")), QStringLiteral("L'ISLE-ADAM"));
    EXPECT_EQ(ville(QStringLiteral("B")), QStringLiteral("L'ISLE-ADAM"));
    EXPECT_EQ(ville(QStringLiteral("C")), QStringLiteral("Paris"));
    // The window's own list has to follow the write: the new spelling is offered and the old one,
    // which no record holds any more, is gone.
    QStringList offertes;
    for (int i = 0; i < c.Ville->listCount(); ++i) offertes << c.Ville->list(i);
    EXPECT_TRUE(offertes.contains(QStringLiteral("L'ISLE-ADAM")));
    EXPECT_FALSE(offertes.contains(QStringLiteral("L'Isle")));
    // Closing refills the record's lists and keeps the town it shows.
    c.btn_annul->click();
    EXPECT_EQ(fiche.Ville->text(), QStringLiteral("Paris"));
    QStringList villesFiche;
    // The list of the open patient record is refilled as well, so the corrected spelling can be
    // picked there without reopening it.
    for (int i = 0; i < fiche.Ville->listCount(); ++i) villesFiche << fiche.Ville->list(i);
    EXPECT_TRUE(villesFiche.contains(QStringLiteral("L'ISLE-ADAM")));
}

TEST_F(Listings, ACorrectionThatCannotBeWrittenChangesNoRow) {
    // Both records match the correction, but just one of them will refuse it.
    for (const char* n : {"A", "B"}) {
        LignePatient p;
        p.nom = QString::fromUtf8(n);
        p.ville = QStringLiteral("Lyon");
        testsupport::ajoutePatient(p);
    }
    {
        // The second record is refused by the file, as a damaged or held row would be.
        Database db(common::EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"));
        // The fault applies to updates of TabPat on the row whose Nom is "B". The row for "A" can
        // be written, so its unchanged town at the end shows that one refused row cancels the
        // whole correction.
        platform::db::faults::plant(db, {QStringLiteral("TabPat"), platform::db::faults::Write::Update,
                                         QStringLiteral("Nom"), QStringLiteral("B"), 0, QStringLiteral("fiche refusée")});
    }
    auto& c = form<patient::CorrectionErreur>();
    c.show();
    ASSERT_TRUE(c.Ville->setText(QStringLiteral("Lyon")));
    c.VilleNew->setText(QStringLiteral("LYON"));
    // Two boxes in a row: the question is answered yes, then the failure is told.
    services->expectMsgBox(QStringLiteral("2 fiches patient vont être modifiées"), vbYes);
    services->expectMsgBox(QStringLiteral("Aucune fiche patient n'a été modifiée"));
    c.btn_go->click();
    // The typed value is kept after a failure, so the user can try again without retyping it.
    EXPECT_EQ(c.VilleNew->text(), QStringLiteral("LYON"));
    QStringList villes;
    Database(common::EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb"))
        .forEachRow(QStringLiteral("select Ville from TabPat"), {},
                    [&](const platform::db::Row& r) { villes << r.text(0); });
    EXPECT_EQ(villes, QStringList({"Lyon", "Lyon"}));
    // Closed by hand, as the failed correction leaves the window open.
    c.unload();
}

// ---- Created and viewed patients ----

void journal(const QString& base, int n, const QString& de = QStringLiteral("20240101")) {
    // Writes n log rows, one per day from the starting date, with numbers from 1000 and names from
    // NOM0. The highest index is both the latest date and the last row inserted.
    std::vector<std::vector<Variant>> lignes;
    QDate d = QDate::fromString(de, QStringLiteral("yyyyMMdd"));
    // The index and the date advance together: with a start of 20231201, NOM31 is dated
    // 01/01/2024.
    for (int i = 0; i < n; ++i, d = d.addDays(1))
        lignes.push_back({d.toString(QStringLiteral("dd/MM/yyyy")), d.toString(QStringLiteral("yyyyMMdd")),
                          Variant(1000 + i), QStringLiteral("NOM%1").arg(i)});
    testsupport::ecritLignes(common::EtatChemins.CheminFichiers + QStringLiteral("\\") + base,
                             QStringLiteral("insert into LesPatients (DateCréationFiche, DateCréationFicheInv, "
                                            "NumPatient, Nom) values (?, ?, ?, ?)"),
                             lignes);
}

TEST_F(Listings, CreatedPatientsTheNewestHundredThenByMonthOrYear) {
    journal(QStringLiteral("ListingPatientsCrees.mdb"), 400, QStringLiteral("20231201"));
    auto& w = form<patient::ListingPatientCrees>();
    w.show();
    // 400 rows are in the log; the window shows the newest hundred plus the heading row, and
    // NOM399, the last day written, comes first.
    EXPECT_EQ(w.ListingPatient->rows(), 101);
    EXPECT_EQ(w.ListingPatient->textMatrix(1, 3), QStringLiteral("NOM399"));
    w.DateMois->setText(QStringLiteral("02/2024"));
    w.Command1->click();
    EXPECT_EQ(w.caption(), QStringLiteral("Listing des Patients créés au cours du mois de février 2024"));
    // February 2024 has 29 days and the log has one patient a day, so 29 rows and the heading. The
    // newest is again on top.
    EXPECT_EQ(w.ListingPatient->rows(), 30);
    EXPECT_EQ(w.ListingPatient->textMatrix(1, 0), QStringLiteral("29/02/2024"));
    // Typing a year empties the month box, so the two criteria cannot stand together and leave in
    // doubt which one applies.
    w.Année->setText(QStringLiteral("2024"));
    EXPECT_EQ(w.DateMois->text(), QStringLiteral("__/____"));
    w.Command1->click();
    // One row for each day of a leap year, plus the heading.
    EXPECT_EQ(w.ListingPatient->rows(), 1 + 366);
    w.Année->setText(QStringLiteral("____"));
    // A month that does not exist. The year box has just been blanked, so there is no valid
    // criterion to fall back on.
    w.DateMois->setText(QStringLiteral("13/2024"));
    services->expectMsgBox(QStringLiteral("Vous devez sélectionner un mois ou une année valide"));
    w.Command1->click();
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Erreur"));
    EXPECT_EQ(w.DateMois->text(), QStringLiteral("__/____"));
    // The refused search keeps the rows of the year shown before it.
    EXPECT_EQ(w.ListingPatient->rows(), 1 + 366);
}

TEST_F(Listings, ViewedPatientsKeepTheHundredNewestAndADoubleClickOpensTheRecordOnce) {
    journal(QStringLiteral("ListingPatientsVisu.mdb"), 250);
    // A real record and its log row are added after the 250 others. The row has no date, yet it is
    // expected first in the listing, so the newest viewing is told by order of insertion and not
    // by date.
    const long long numero = patient(QStringLiteral("REEL"));
    testsupport::ecritLignes(common::EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientsVisu.mdb"),
                             QStringLiteral("insert into LesPatients (NumPatient, Nom) values (?, ?)"),
                             {{Variant(numero), QStringLiteral("REEL")}});
    auto& w = form<patient::ListingFichesPatientsVisualisees>();
    w.show();
    EXPECT_EQ(w.ListingPatient->rows(), 101);
    // Opening the window also cuts the log down: of its 251 rows, 100 remain in the file.
    EXPECT_EQ(Database(common::EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientsVisu.mdb"))
                  .scalar(QStringLiteral("select count(*) from LesPatients"))
                  .toLong(),
              100);
    // A patient no longer in TabPat: told, the listing stays.
    w.ListingPatient->setRow(2);
    services->expectMsgBox(QStringLiteral("Le numéro de patient n'existe pas."));
    w.ListingPatient_DblClick();
    EXPECT_TRUE(w.isLoaded());
    w.ListingPatient->setRow(1);
    // The function runs while the record is open as a modal window. It has to hide the form, or
    // the double click would not return.
    services->expectModal(QStringLiteral("Ident_Pat"), [&](platform::ui::Form& f) {
        EXPECT_EQ(static_cast<patient::Ident_Pat&>(f).Nom->text(), QStringLiteral("REEL"));
        f.hide();
    });
    w.ListingPatient_DblClick();
    // Opening a record from this listing must not add a second viewing of the same patient to the
    // log.
    EXPECT_EQ(Database(common::EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientsVisu.mdb"))
                  .scalar(QStringLiteral("select count(*) from LesPatients where NumPatient = ?"), {Variant(numero)})
                  .toLong(),
              1);
}

// Two workstations opening the viewed list while records are viewed on both: every opening shows the
// 100 newest viewings, and the log keeps exactly 100 rows.
TEST_F(Listings, TwoWorkstationsOpeningTheViewedListBothSeeTheHundredNewest) {
    journal(QStringLiteral("ListingPatientsVisu.mdb"), 250);
    QProcess autre;
    // A separate process stands for the second workstation, so the two really compete for the same
    // file and do not share one connection.
    autre.start(testsupport::programme(PATIENT_VISUALISEES), {QStringLiteral("40"), QStringLiteral("50000")});
    ASSERT_TRUE(autre.waitForStarted());
    // Wrong readings are counted and checked at the end, not asserted inside the loop, so the
    // other process is always waited for before the test stops.
    int faux = 0;
    for (int i = 0; i < 40; ++i) {
        testsupport::ecritLignes(common::EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientsVisu.mdb"),
                                 QStringLiteral("insert into LesPatients (NumPatient, Nom) values (?, ?)"),
                                 {{Variant(60000 + i), QStringLiteral("POSTE1 %1").arg(i)}});
        // The log is cut and then read in two steps, and the other workstation may add a row
        // between them. The reading must still give exactly 100, even if the file holds more at
        // that moment.
        patient::LimiteFichesVisualisees();
        if (patient::LitFichesVisualisees().size() != 100) ++faux;
    }
    // The final count makes sense once the other process has finished; before that it could still
    // add or remove rows.
    ASSERT_TRUE(autre.waitForFinished(120000));
    EXPECT_EQ(autre.exitCode(), 0) << autre.readAllStandardError().toStdString();
    EXPECT_EQ(faux, 0);
    EXPECT_EQ(Database(common::EtatChemins.CheminFichiers + QStringLiteral("\\ListingPatientsVisu.mdb"))
                  .scalar(QStringLiteral("select count(*) from LesPatients"))
                  .toLong(),
              100);
}

// ---- Birthdays ----

TEST_F(Listings, BirthdaysOfTheDayAndTheChosenPatientMadeCurrent) {
    LignePatient p;
    p.nom = QStringLiteral("BISSEXTIL");
    // Born on 29 February: expected on that day in a leap year, and not moved to 28 February in
    // the other years.
    p.dateNais = QStringLiteral("29/02/1980");
    testsupport::ajoutePatient(p);
    p.nom = QStringLiteral("MARS");
    p.dateNais = QStringLiteral("01/03/1990");
    const long long mars = testsupport::ajoutePatient(p);
    p.nom = QStringLiteral("COURT");
    // The same day as MARS, written without leading zeros. It is not in the list expected for 1
    // March.
    p.dateNais = QStringLiteral("1/3/1990");
    testsupport::ajoutePatient(p);
    // Born on the day, this year: listed; a year still to come is a slip, no birthday.
    p.nom = QStringLiteral("NOUVEAU");
    p.dateNais = QStringLiteral("01/03/2023");
    testsupport::ajoutePatient(p);
    p.nom = QStringLiteral("FUTUR");
    p.dateNais = QStringLiteral("01/03/2024");
    testsupport::ajoutePatient(p);
    struct Jour {
        QDate jour;
        QStringList noms;
    };
    for (const Jour& j : {Jour{QDate(2024, 2, 29), {"BISSEXTIL"}}, Jour{QDate(2023, 2, 28), {}},
                          Jour{QDate(2023, 3, 1), {"MARS", "NOUVEAU"}}}) {
        // The clock is set before the window is opened, because the listing is filled for the
        // current day when it loads.
        services->setNow(QDateTime(j.jour, QTime(8, 0)));
        auto& w = form<patient::ListingPatientsAnniv>();
        w.show();
        QStringList vus;
        for (int r = 1; r < w.ListingPatient->rows(); ++r) vus << w.ListingPatient->textMatrix(r, 1);
        EXPECT_EQ(vus, j.noms) << j.jour.toString().toStdString();
        if (!vus.isEmpty()) {
            // On 1 March 2023 the first row is MARS, which is why his number is the one checked
            // after the loop.
            w.ListingPatient->setRow(1);
            w.ListingPatient_DblClick();
            EXPECT_FALSE(w.isLoaded());
        } else {
            // With no row to choose, the double click must leave the window open, so it is closed
            // by hand before the next day is tried.
            w.ListingPatient_DblClick();  // nothing
            w.unload();
        }
    }
    EXPECT_EQ(common::session().patient.numero(), mars);
    // One refresh of the main window for each patient chosen: two days had a birthday, and the
    // empty day adds none.
    EXPECT_EQ(f->rafraichissements, 2);
}

// ---- The day's patients ----

TEST_F(Listings, DaysPatientsListedMovedPrintedAndChosen) {
    LignePatient p;
    p.nom = QStringLiteral("DURAND");
    // The record p is reused for PETIT with just the name changed, so both patients carry this
    // number.
    p.numeroSS = QStringLiteral("180017500000012");
    const long long durand = testsupport::ajoutePatient(p);
    p.nom = QStringLiteral("PETIT");
    const long long petit = testsupport::ajoutePatient(p);
    std::vector<testsupport::LigneRendezVous> rdv;
    auto ajoute = [&](const QString& nom, long long patient, const QString& date, const QString& debut,
                      const QString& description, long long prat = 1) {
        // Defaults to practitioner 1, the one signed in by SetUp. The reversed date is worked out
        // from the displayed one, so the two cannot disagree.
        testsupport::LigneRendezVous r;
        r.nom = nom;
        r.patient = patient;
        r.date = date;
        r.dateInv = QDate::fromString(date, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("yyyyMMdd"));
        r.debut = debut;
        // Keeps the hour and sets the minutes to 30: "10:00:00" gives "10:" and then "10:30:00".
        // This suits starts on the hour, like those used here.
        r.fin = debut.left(3) + QStringLiteral("30:00");
        r.description = description;
        r.prat = prat;
        rdv.push_back(r);
    };
    ajoute(QStringLiteral("DURAND"), durand, QStringLiteral("15/03/2024"), QStringLiteral("10:00:00"),
           QStringLiteral("Une description bien trop longue pour la case"));
    // The appointment is linked to PETIT's record but bears another name, which the listing must
    // not take for a sure match.
    ajoute(QStringLiteral("AUTRE"), petit, QStringLiteral("15/03/2024"), QStringLiteral("09:00:00"), QStringLiteral("x"));
    ajoute(QStringLiteral("SANS"), 0, QStringLiteral("15/03/2024"), QStringLiteral("11:00:00"), QStringLiteral("y"));
    ajoute(QStringLiteral("AILLEURS"), durand, QStringLiteral("15/03/2024"), QStringLiteral("12:00:00"),
           QStringLiteral("z"), 2);
    ajoute(QStringLiteral("DURAND"), durand, QStringLiteral("01/01/2025"), QStringLiteral("10:00:00"),
           QStringLiteral("n"));
    // The rows are added out of time order, so the listing has to sort them by start time itself.
    testsupport::ajouteRendezVous(rdv);

    auto& w = form<patient::ListingPatientsRDV>();
    w.show();
    auto rangee = [&](int r) {
        QStringList l;
        for (int c = 0; c < 7; ++c) l << w.ListingPatient->textMatrix(r, c);
        return l;
    };
    // The heading and three appointments: AILLEURS belongs to practitioner 2 and the last DURAND
    // to another day.
    ASSERT_EQ(w.ListingPatient->rows(), 4);
    // The name on the appointment differs from the record it points to, so column 0 holds "0" and
    // the patient cannot be opened from here. The number in the last column still comes from that
    // record.
    EXPECT_EQ(rangee(1), QStringList({"0", "09:00", "09:30", "x", "AUTRE", "Prénom", "180017500000012"}));
    EXPECT_EQ(rangee(2).mid(0, 2), QStringList({QString::number(durand), "10:00"}));
    // An appointment with no patient at all also gets "0", and its last column is empty.
    EXPECT_EQ(rangee(3), QStringList({"0", "11:00", "11:30", "y", "SANS", "Prénom", ""}));
    // Print: the comment cut at 27 characters, the day written.
    w.btn_Imprimer->click();
    EXPECT_EQ(imprimes.size(), 1);
    const QStringList l = fichiersWord(QStringLiteral("ImpPatientsRDV"));
    ASSERT_EQ(l.size(), 1);
    platform::word::WordDocument d;
    ASSERT_TRUE(d.open(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + l[0]));
    ASSERT_TRUE(d.selectBookmark(QStringLiteral("LeJour")));
    EXPECT_EQ(d.selectionText(), QStringLiteral("vendredi 15 mars 2024"));
    ASSERT_TRUE(d.selectBookmark(QStringLiteral("SignetDeb")));
    QStringList cellules;
    // The reading goes on into the second printed row: cell 8 is the comment of the 10:00
    // appointment, the one too long for its place.
    for (int i = 0; i < 12; ++i) {
        cellules << d.selectionText();
        d.moveRightCell();
    }
    EXPECT_EQ(cellules[8], QStringLiteral("Une description bien trop l"));
    // "0": the message, the window stays; the good row writes retienpatient and makes him current.
    w.ListingPatient->setRow(1);
    services->expectMsgBox(QStringLiteral("Il est impossible de basculer sur son historique..."));
    w.ListingPatient_DblClick();
    EXPECT_EQ(services->shownBoxes().back().title, QStringLiteral("Action impossible"));
    // "+" from 31 December goes to the next year; "-" back.
    w.DateJour->setText(QStringLiteral("31/12/2024"));
    EXPECT_EQ(w.ListingPatient->rows(), 1);
    w.Plus_Click();
    EXPECT_EQ(w.DateJour->text(), QStringLiteral("01/01/2025"));
    // The appointment of 1 January 2025 is there, so the move changed the list as well as the date
    // shown.
    ASSERT_EQ(w.ListingPatient->rows(), 2);
    w.Moins_Click();
    EXPECT_EQ(w.DateJour->text(), QStringLiteral("31/12/2024"));
    // Goes back to 1 January 2025, so that a filled list is on screen for the next two checks.
    w.Plus_Click();
    // A partial date loads nothing.
    w.DateJour->setText(QStringLiteral("02/01/20"));
    EXPECT_EQ(w.ListingPatient->rows(), 2);
    w.ListingPatient->setRow(1);
    w.ListingPatient_DblClick();
    // Choosing a valid row does three things: the main window is asked to retain the number, the
    // patient becomes current in the session, and the listing closes.
    EXPECT_EQ(f->retenu, durand);
    EXPECT_EQ(common::session().patient.numero(), durand);
    EXPECT_FALSE(w.isLoaded());
}

}  // namespace
