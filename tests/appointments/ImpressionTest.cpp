/*
 * Exercises the paper output of the appointment book: the slot table of a day, the day print
 * through a Word template or a report, the listing of absents and the letters sent to patients.
 * The slot table is checked by calling its function directly, while most of the other output is
 * reached through dialogs, with each dialog's handler registered before the click that opens it.
 * Saved Word files are then opened again and read cell by cell from a bookmark. The Documents
 * fixture replaces PDF conversion and PDF printing, so the tests count prints without a printer.
 */
#include "appointments/Absents.h"
#include "appointments/ImpressionJour.h"
#include "appointments/ListingAbsent.h"
#include "appointments/ModelesCarnet.h"
#include "appointments/dialogues/FrmDateImpression.h"
#include "platform/fs/Paths.h"
#include "platform/print/Report.h"
#include "platform/print/ReportPreview.h"
#include "platform/print/Sinks.h"
#include "platform/word/WordDocument.h"
#include "tests/appointments/DialoguesFixture.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/NumeroPatient.h"
#include "tests/support/Scenario.h"

#include <QFile>

namespace carnet = appointments::carnet;
using appointments::FrmDateImpression;
using appointments::FrmEntree;
using appointments::ListingAbsent;

namespace Bases = common::Bases;

using carnettest::DialoguesCarnet;
using platform::db::Database;
using platform::word::WordDocument;
using namespace platform::ui;

namespace {

// The first name is fixed, so the expected cell text is the surname followed by "Léa". Names
// arrive as UTF-8 because the narrow literals hold accents.
carnet::RendezVous rdv(const char* nom, QTime debut, QTime fin, const char* description = "contrôle") {
    carnet::RendezVous r;
    r.Nom = QString::fromUtf8(nom);
    r.Prenom = QStringLiteral("Léa");
    r.Description = QString::fromUtf8(description);
    r.HeureDebut = debut;
    r.HeureFin = fin;
    return r;
}

// The cells of a saved document's table from a bookmark, `n` of them.
QStringList cellules(const QString& document, const QString& signet, int n) {
    WordDocument doc;
    QStringList v;
    // A failed open or a missing bookmark gives a list with the error text as its single item, so
    // a comparison that fails shows the reason.
    if (!doc.open(document) || !doc.selectBookmark(signet)) return {doc.error()};
    for (int k = 0; k < n; ++k) {
        v << doc.selectionText();
        // The walk goes on from the end of one row to the start of the next, so a cell's index is
        // row times columns plus column. It stops early when there is no next cell, and the list
        // is then shorter than n.
        if (!doc.moveRightCell()) break;
    }
    return v;
}

// A document kept in MOLVEX_CAPTURES (when set) for a look.
void garde(const QString& document, const QString& nom) {
    const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first or the old
    // document would stay.
    QFile::remove(dossier + QLatin1Char('/') + nom);
    QFile::copy(platform::fs::nativePath(document), dossier + QLatin1Char('/') + nom);
}

// Returns the text under one bookmark, or the error text in its place, so the failing comparison
// tells what went wrong.
QString signet(const QString& document, const QString& nom) {
    WordDocument doc;
    if (!doc.open(document) || !doc.selectBookmark(nom)) return doc.error();
    return doc.selectionText();
}

// Word documents printed through a stand-in of the office suite; counts the prints.
class Documents : public DialoguesCarnet {
protected:
    // The templates and the Word folder have to exist before a print: the templates are the
    // documents that get filled, and the tests look for the results in the Word folder.
    void SetUp() override {
        DialoguesCarnet::SetUp();
        carnet::EcritModelesCarnet(QStringLiteral("C:\\Molvex"), QStringLiteral("C:\\Molvex\\Fichiers"));
        platform::fs::makeFolder(QStringLiteral("C:\\Molvex\\Word"));
        // The replacement converter writes just a PDF header line. It reports success only when
        // the file opened and at least one byte went in.
        WordDocument::setPdfConverter([](const QString&, const QString& pdf, QString*) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        // Counts one call per file sent to the printer and reports success, so the calling code
        // carries on as after a real print.
        platform::print::setPdfFilePrinter([this](const QString&, int, QString*) {
            ++imprimes;
            return true;
        });
    }
    // The print hook holds this fixture's address and is installed globally. Both hooks are
    // emptied here so that none outlives the object it points to.
    void TearDown() override {
        WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        DialoguesCarnet::TearDown();
    }
    // GoogleTest builds a new fixture for each test, so the count starts from zero every time.
    int imprimes = 0;
};

}  // namespace

TEST(ImpressionJour, SlotsInTwoColumnsWithNamesAndDittoMarks) {
    auto l = carnet::CalculeImpressionJour(15, QTime(8, 0), QTime(18, 0), {});
    // From 08:00 to 18:00 at 15 minutes there are 41 slots, both ends included. The left column
    // takes the odd one: 21 slots up to 13:00, then 20 on the right from 13:15.
    ASSERT_EQ(l.size(), 21u);
    EXPECT_EQ(l[0].Heure, QStringLiteral("08:00"));
    EXPECT_EQ(l[20].Heure, QStringLiteral("13:00"));
    EXPECT_EQ(l[0].HeurePM, QStringLiteral("13:15"));
    EXPECT_EQ(l[19].HeurePM, QStringLiteral("18:00"));
    // The right column is one slot shorter here, and its last row stays empty rather than going
    // past the closing hour.
    EXPECT_EQ(l[20].HeurePM, QString());
    l = carnet::CalculeImpressionJour(20, QTime(8, 0), QTime(18, 0), {});
    // At 20 minutes there are 31 slots: 16 on the left, the last at 08:00 plus 15 times 20
    // minutes, which is 13:00, and 15 on the right from 13:20.
    ASSERT_EQ(l.size(), 16u);
    EXPECT_EQ(l[15].Heure, QStringLiteral("13:00"));
    EXPECT_EQ(l[0].HeurePM, QStringLiteral("13:20"));
    EXPECT_EQ(l[15].HeurePM, QString());

    // The list mixes a run over three slots, an entry between two slots, a second visit under the
    // same name and two entries that overlap at 14:15.
    l = carnet::CalculeImpressionJour(
        15, QTime(8, 0), QTime(18, 0),
        {rdv("MARTIN", QTime(9, 0), QTime(9, 45)), rdv("DECALE", QTime(9, 10), QTime(9, 40)),
         rdv("MARTIN", QTime(10, 0), QTime(10, 15)), rdv("SOIR", QTime(14, 0), QTime(14, 30)),
         rdv("PLUSTARD", QTime(14, 15), QTime(14, 30), "")});
    const QString ditto = QStringLiteral("''  ''  ''  ''");
    // Row 4 is 09:00, four quarters after 08:00. The visit ends at 09:45 and that end is not
    // included, so it fills rows 4, 5 and 6 and leaves row 7 free.
    EXPECT_EQ(l[4].NomPatient, QStringLiteral("MARTIN Léa"));
    EXPECT_EQ(l[5].NomPatient, ditto);
    EXPECT_EQ(l[6].NomPatient, ditto);
    // The PrenomPatient column carries the description of the appointment; the first name is
    // already joined to the surname in NomPatient.
    EXPECT_EQ(l[6].PrenomPatient, QStringLiteral("contrôle"));
    EXPECT_EQ(l[7].NomPatient, QString());                                          // a free slot ends the run
    EXPECT_EQ(l[8].NomPatient, QStringLiteral("MARTIN Léa"));                       // so the next one shows the name
    for (const auto& x : l) EXPECT_NE(x.NomPatient, QStringLiteral("DECALE Léa"));  // 09:10 is off the grid
    // The right column starts at 13:15, so 14:00 is three quarters later, in row 3.
    EXPECT_EQ(l[3].NomPatientPM, QStringLiteral("SOIR Léa"));
    EXPECT_EQ(l[4].NomPatientPM, QStringLiteral("PLUSTARD Léa"));  // read later, it wins its slot
    // The later entry replaces the whole slot, description included: its empty text stands here,
    // not the "contrôle" of SOIR.
    EXPECT_EQ(l[4].PrenomPatientPM, QString());
    // A slot length of zero gives an empty table, whatever the opening hours.
    EXPECT_TRUE(carnet::CalculeImpressionJour(0, QTime(8, 0), QTime(18, 0), {}).empty());
}

TEST_F(Documents, DayPrintThroughTheTemplateCutsNamesAndNamesTheDoctorAndDay) {
    Database p(Bases::Param());
    // The Word column decides the route of the print. With True the day goes through the Word
    // template; the next test does not set it and gets the report preview.
    testsupport::enScenario([&] { p.execute(QStringLiteral("update Praticien set Word = True")); });
    p.close();
    ajoute(QStringLiteral("DE LA FONTAINE-MONTGOLFIER"), QStringLiteral("16/12/2026"), QStringLiteral("09:00"),
           QStringLiteral("09:30"), 1, 3);
    FrmEntree& f = entree();
    // The handler has to be registered before the menu click below, since it runs while that click
    // is being handled. The checks inside it are therefore made with the dialog still open.
    services.expectModal(QStringLiteral("FrmDateImpression"), [&](Form& w) {
        auto& d = static_cast<FrmDateImpression&>(w);
        EXPECT_EQ(d.DateJour->text(), QStringLiteral("15/01/2003"));  // today
        d.DateJour->setText(QStringLiteral("31/12/2026"));
        // Plus moves on by one day, and starting from 31 December also proves that the month and
        // the year roll over.
        d.Plus->setValue(true);
        EXPECT_EQ(d.DateJour->text(), QStringLiteral("01/01/2027"));
        // A day that does not exist brings the message and leaves the dialog open, so the date can
        // be corrected and printed in the lines that follow.
        d.DateJour->setText(QStringLiteral("32/12/2026"));
        services.expectMsgBox(QStringLiteral("La date saisie n'est pas valide !"));
        d.CmdImprimer->setValue(true);
        d.DateJour->setText(QStringLiteral("16/12/2026"));
        capture(d, QStringLiteral("FrmDateImpression"));
        d.CmdImprimer->setValue(true);
    });
    f.mnuImprimer->click();
    // A successful print closes the dialog by itself; nothing in the handler cancels it.
    EXPECT_FALSE(registre.isLoaded<FrmDateImpression>());
    // The print button was pressed twice, but the refused date sent nothing to the printer.
    EXPECT_EQ(imprimes, 1);
    // The file name has a part that varies, so the document is found by its pattern, and exactly
    // one match is required.
    const QStringList faits = QDir(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word")))
                                  .entryList({QStringLiteral("ImpCarnetRDV*.docx")});
    ASSERT_EQ(faits.size(), 1);
    const QString doc = QStringLiteral("C:\\Molvex\\Word\\") + faits[0];
    garde(doc, QStringLiteral("ImpCarnetRDV.docx"));
    // Thirty cells are five rows of six: time, name and a third cell for the left column, then the
    // same for the right. Row 4 starts at cell 24, which is 09:00.
    const QStringList c = cellules(doc, QStringLiteral("DebTableau"), 30);
    EXPECT_EQ(c[0], QStringLiteral("08:00"));
    EXPECT_EQ(c[24], QStringLiteral("09:00"));
    // The name cell is cut to 27 characters. This surname has 26, so with the space after it
    // nothing of the first name is left.
    EXPECT_EQ(c[25], QStringLiteral("DE LA FONTAINE-MONTGOLFIER ").left(27));
    EXPECT_EQ(c[25].size(), 27);
    // These hours give 45 slots, 23 of them on the left, from 08:00 to 13:30.
    EXPECT_EQ(c[3], QStringLiteral("13:45"));  // 08:00-19:00 at 15 minutes: the right column from 13:45
    // Cell 27 is the right-hand time of row 4, four quarters after 13:45.
    EXPECT_EQ(c[27], QStringLiteral("14:45"));
    EXPECT_EQ(signet(doc, QStringLiteral("NomDocteur")), f.StatusBar1->panelText(2));
    EXPECT_EQ(signet(doc, QStringLiteral("DateJourImprimé")), QStringLiteral("mercredi 16 décembre 2026"));
}

TEST_F(Documents, DayPrintThroughTheReportIsPreviewed) {
    ajoute(QStringLiteral("MARTIN"), QStringLiteral("16/12/2026"), QStringLiteral("09:00"), QStringLiteral("09:30"));
    QStringList textes;
    // Two dialogs follow each other in one click: the date is asked first, then the preview opens
    // on the result. Their handlers are registered in that order.
    services.expectModal(QStringLiteral("FrmDateImpression"), [&](Form& w) {
        auto& d = static_cast<FrmDateImpression&>(w);
        d.DateJour->setText(QStringLiteral("16/12/2026"));
        d.CmdImprimer->setValue(true);
    });
    services.expectModal(QStringLiteral("ReportPreview"), [&](Form& apercu) {
        auto& a = static_cast<platform::print::ReportPreview&>(apercu);
        // The texts are copied out while the preview is still open, because the document belongs
        // to it; the assertions come after the click has returned.
        for (const auto& page : a.document().pages)
            for (const auto& it : page.items)
                if (it.kind == platform::print::PrintItem::Text) textes << it.text;
        a.cmdFermer->setValue(true);
    });
    entree().mnuImprimer->click();
    EXPECT_TRUE(textes.contains(QStringLiteral("CARNET DE RENDEZ-VOUS")));
    EXPECT_TRUE(textes.contains(QStringLiteral("mercredi 16 décembre 2026")));
    EXPECT_TRUE(textes.contains(QStringLiteral("MARTIN Léa")));
    // From 09:00 to 09:30 the visit covers two slots, so the second one shows the ditto marks.
    EXPECT_TRUE(textes.contains(QStringLiteral("''  ''  ''  ''")));
    platform::print::RecordingSink sink;
    // Renders the same report without the dialogs, for a day with no appointment. The slots are
    // still listed with their hours, so there has to be at least one page.
    const auto rendu = platform::print::renderReport(
        carnet::DefinitionImpressionJour(QStringLiteral("docteur DURAND Anne"), QDate(2026, 12, 16)),
        carnet::DonneesImpressionJour(carnet::CalculeImpressionJour(15, QTime(8, 0), QTime(19, 0), {})), &sink);
    ASSERT_FALSE(rendu.pages.empty());
    const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
    if (!dossier.isEmpty()) platform::print::writePdf(rendu, dossier + QStringLiteral("/jour-rapport.pdf"));
}

TEST_F(Documents, AbsentListingByPractitionerOrAllThenPrintedAndLettersPerMarkedRow) {
    Database p(Bases::Param());
    p.execute(
        QStringLiteral("insert into Praticien (codeprat, Titre, Nom, Prenom) values ('10', 'Docteur', 'DIX', 'Paul')"));
    // The title is set because the letter for this practitioner is expected to show "Docteur" in
    // cell 22.
    testsupport::enScenario(
        [&] { p.execute(QStringLiteral("update Praticien set Titre = 'Docteur' where codeprat = '01'")); });
    p.close();
    Database pi(Bases::ParamImpression());
    // Removes the letterhead lines already there, so the letters can only show the ones inserted
    // below.
    testsupport::enScenario([&] { pi.execute(QStringLiteral("delete from Parametres")); });
    // The lines are padded with spaces on both sides; the letter is expected to show them trimmed,
    // as "Ligne 1" to "Ligne 4".
    for (int k = 1; k <= 4; ++k)
        pi.execute(QStringLiteral("insert into Parametres (codeprat, NumLigne, LgPerso) values ('01', ?, ?)"),
                   {k, QStringLiteral("  Ligne %1  ").arg(k)});
    pi.execute(QStringLiteral("insert into Parametres (codeprat, NumLigne, LgPerso) values ('10', 1, 'Cabinet DIX')"));
    pi.close();
    const QString jour = QStringLiteral("15/01/2003");
    // This absent belongs to practitioner 10 and carries patient number 777. The number links the
    // row to the TabPat record inserted next, from which the letter takes its patient.
    ajoute(QStringLiteral("DIXIEME"), jour, QStringLiteral("08:00"), QStringLiteral("08:30"), 10, 0, false,
           platform::Variant::null(), 777);
    Database pat(Bases::Patient());
    pat.execute(
        QStringLiteral("insert into TabPat (Cptid, Titre, Nom, Prenom, DateNais) values "
                       "(777, 'Mme', 'DIXIEME', 'Léa', '01/01/1970')"));
    pat.close();
    // The practitioner is given here as the text "01" and on the next line as the number 1. Both
    // must land in the same listing, shown as "1".
    ajoute(QStringLiteral("TARD"), jour, QStringLiteral("11:00"), QStringLiteral("11:30"), QStringLiteral("01"), 2);
    ajoute(QStringLiteral("TOT"), jour, QStringLiteral("09:00"), QStringLiteral("09:30"), 1, 0);
    ajoute(QStringLiteral("VENU"), jour, QStringLiteral("10:00"), QStringLiteral("10:30"), 1, 0, true);
    entree();
    // Kept for the comparison after the dialog, since printing letters works on other appointments
    // than the one selected in the book.
    const carnet::RendezVous enMain = entree().selection();
    QStringList listings;
    QString listing;
    services.expectModal(QStringLiteral("ListingAbsent"), [&](Form& w) {
        auto& l = static_cast<ListingAbsent&>(w);
        // The listing opens already filled for the practitioner of the book and for today, without
        // a press on OK.
        EXPECT_EQ(l.cmbChoixPrat->text(), entree().NumPraticienRDV);
        EXPECT_EQ(l.txtdatedebut->text(), jour);
        // The heading, TOT and TARD. VENU is left out by its flag, and DIXIEME belongs to the
        // other practitioner. TOT comes first although it was added after TARD, because the order
        // is by hour.
        ASSERT_EQ(l.ListAbsent->rows(), 3);
        EXPECT_EQ(l.ListAbsent->textMatrix(1, 1), QStringLiteral("TOT"));
        EXPECT_EQ(l.ListAbsent->textMatrix(2, 0), QStringLiteral("1"));
        EXPECT_EQ(l.ListAbsent->textMatrix(2, 4), QStringLiteral("11:00"));
        l.cmbChoixPrat->setText(QStringLiteral("Tous"));
        l.cmdOK->setValue(true);
        // With everyone included, DIXIEME comes in as a third row. It is last despite its 08:00,
        // so the practitioner sorts before the hour.
        ASSERT_EQ(l.ListAbsent->rows(), 4);
        EXPECT_EQ(l.ListAbsent->textMatrix(3, 0), QStringLiteral("10"));  // 1 before 10, by number
        l.cmbChoixPrat->setText(QStringLiteral("dix"));
        services.expectMsgBox(QStringLiteral("Le praticien choisi n'est pas valide"));
        l.cmdOK->setValue(true);
        // After the message on the practitioner the grid drops from four rows to two, unlike the
        // case of the wrong date below, which leaves it as it was.
        EXPECT_EQ(l.ListAbsent->rows(), 2);
        // "Tous" on the proper day gives four rows, so a grid that stays at two shows that nothing
        // was listed for the date that does not exist.
        l.txtdatedebut->setText(QStringLiteral("31/02/2003"));
        l.cmbChoixPrat->setText(QStringLiteral("Tous"));
        services.expectMsgBox(QStringLiteral("La date saisie n'est pas valide !"));
        l.cmdOK->setValue(true);
        EXPECT_EQ(l.ListAbsent->rows(), 2);
        // The full list is needed again, since the print and the marks below count on its three
        // absents.
        l.txtdatedebut->setText(jour);
        l.cmdOK->setValue(true);

        services.expectMsgBox(QStringLiteral("Opération effectuée avec succés !"));
        l.cmdImprimerListing->setValue(true);
        EXPECT_EQ(imprimes, 1);
        listings = QDir(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word")))
                       .entryList({QStringLiteral("ListingABS*.docx")});
        ASSERT_EQ(listings.size(), 1);
        listing = QStringLiteral("C:\\Molvex\\Word\\") + listings[0];
        garde(listing, QStringLiteral("ListingABS.docx"));
        capture(l, QStringLiteral("ListingAbsent"));
        EXPECT_EQ(cellules(listing, QStringLiteral("Début"), 8).mid(0, 8),
                  (QStringList{"1", "TOT", "Léa", "0", "09:00", "09:30", "", "1"}));
        EXPECT_EQ(signet(listing, QStringLiteral("noprat")), jour);
        // The table ends with the last absent: the heading, then one row each, no empty row.
        const auto table = SavedDocx(platform::fs::nativePath(listing)).table(0);
        ASSERT_EQ(table.size(), 4u);
        EXPECT_EQ(table.back().value(0), QStringLiteral("10"));

        // Rows 1 (practitioner 1) and 3 (practitioner 10) marked; a second click unmarks row 2.
        for (int r : {1, 2, 3, 2}) {
            // The click handler works on the current row, so the row is set first and the handler
            // is then called directly.
            l.ListAbsent->setRow(r);
            l.ListAbsent_Click();
        }
        EXPECT_FALSE(l.marquee(2));
        l.cmdImprimLettre->setValue(true);
        // One print for the listing and one for each of the two marked rows, which makes three.
        EXPECT_EQ(imprimes, 3);
        l.cmdAnnuler->setValue(true);
    });
    entree().mnuListAbs->click();
    // The letters leave the book's appointment in hand as it was.
    EXPECT_EQ(entree().selection().NumPatient, enMain.NumPatient);
    EXPECT_EQ(entree().selection().RefRDV, enMain.RefRDV);
    QStringList lettres = QDir(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Word")))
                              .entryList({QStringLiteral("Absence*.docx")}, QDir::Files, QDir::Name);
    ASSERT_EQ(lettres.size(), 2);  // saved within one second, each keeps its file
    // "-" sorts before "." in plain character order, so the second letter, whose name has the
    // extra "-2", can be listed first. The swap puts the letters back in the order of the rows.
    if (lettres[0].contains(QStringLiteral("-2"))) std::swap(lettres[0], lettres[1]);
    const QStringList premiere =
        cellules(QStringLiteral("C:\\Molvex\\Word\\") + lettres[0], QStringLiteral("Début"), 27);
    // The letterhead lines take the first cells in the order of NumLigne, and a line that is not
    // set leaves its cell empty.
    EXPECT_EQ(premiere.mid(0, 5), (QStringList{"Ligne 1", "Ligne 2", "Ligne 3", "Ligne 4", ""}));
    EXPECT_EQ(premiere[10], jour);
    EXPECT_EQ(premiere.mid(11, 4), carnet::CellulesModeleEnTete());
    // QStringList(7) is a list of seven empty strings: the patient cells stay blank and the letter
    // is still produced.
    EXPECT_EQ(premiere.mid(15, 7), QStringList(7));  // patient 0: no row
    EXPECT_EQ(premiere[22], QStringLiteral("Docteur"));
    EXPECT_EQ(premiere[26], QStringLiteral("15/01/2003"));
    garde(QStringLiteral("C:\\Molvex\\Word\\") + lettres[1], QStringLiteral("Absence.docx"));
    const QStringList seconde =
        cellules(QStringLiteral("C:\\Molvex\\Word\\") + lettres[1], QStringLiteral("Début"), 27);
    // The letterhead follows the practitioner of the row, 10 here, even though the list was asked
    // for everyone.
    EXPECT_EQ(seconde[0], QStringLiteral("Cabinet DIX"));
    EXPECT_EQ(seconde[23], QStringLiteral("DIX"));
    EXPECT_TRUE(seconde.mid(15, 7).join(QLatin1Char(' ')).contains(QStringLiteral("DIXIEME")))
        << seconde.join(QLatin1Char('|')).toStdString();  // the row's patient, 777
}

TEST_F(Documents, TheCancellationLetterIsShownNotPrinted) {
    Database p(Bases::Patient());
    // The surname is stored with a space on each side to show that the letter trims it.
    p.execute(
        QStringLiteral("insert into TabPat (Titre, Nom, Prenom, Adresse1, CodePostal, Ville) values "
                       "('Mme', ' MARTIN ', 'Léa', '1 rue Haute', '75001', 'Paris')"));
    // The insert gives no number, so the row just added is found by the highest one.
    const long long n = p.scalar(QStringLiteral("select max(Cptid) from TabPat")).toLong();
    p.close();
    QString erreur;
    const QString lettre =
        carnet::EditeLettreRDV(carnet::Lettre::Annulation, common::LitCodePraticien(QStringLiteral("01")),
                               testsupport::NumeroPatientTest(n), QStringLiteral("16/12/2026"), &erreur);
    ASSERT_FALSE(lettre.isEmpty()) << erreur.toStdString();
    EXPECT_TRUE(lettre.contains(QStringLiteral("\\Word\\Annul")));
    // Nothing goes to the printer; the one program started is the office suite, which shows the
    // letter.
    EXPECT_EQ(imprimes, 0);
    ASSERT_EQ(services.starts().size(), 1u);
    EXPECT_EQ(services.starts()[0].program, QStringLiteral("soffice"));
    const QStringList c = cellules(lettre, QStringLiteral("Début"), 27);
    EXPECT_EQ(c[10], QStringLiteral("16/12/2026"));
    // The patient on a letter's lines: title, first name and name on one, post code and town on another.
    EXPECT_EQ(c.mid(15, 7), (QStringList{"Mme Léa MARTIN", "MARTIN", "Léa", "1 rue Haute", "", "75001 Paris", "Paris"}));
    // The header document holds the heading of the last letter, each value in its cell.
    QStringList entete = c;
    // The two documents differ in two cells only. The letter joins "Mme Léa MARTIN" and "75001
    // Paris", while the header document keeps the title alone in cell 15 and the post code alone
    // in cell 20.
    entete[15] = QStringLiteral("Mme");
    entete[20] = QStringLiteral("75001");
    EXPECT_EQ(cellules(QStringLiteral("C:\\Molvex\\Documents\\ModèleOrtho1.doc"), QStringLiteral("Début"), 27), entete);
}
