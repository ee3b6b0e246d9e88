// The orthodontic letters as the practice makes them: the letterhead letters read back from the saved
// documents (the filled master and the letter itself), the family link, the thank-you letter, the
// reminders, the dated names, the failures; the ready templates and their bookmarks.
#include "tests/ortho/FichesFixture.h"

#include "appointments/ModelesCarnet.h"
#include "common/documents/ApplicationWord.h"
#include "common/programme/Globals.h"
#include "ortho/CourriersOrtho.h"
#include "platform/fs/Paths.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/Scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <functional>

namespace orthotest {
namespace {

using platform::Variant;
using platform::db::Database;

// First of the two messages expected when a letter's body or template is missing; the second names
// the document.
const QString ErreurWord = QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!");
// Expected when a child letter finds no family link, or a link to a number that no patient has.
const QString LienMalDefini =
    QStringLiteral("Vérifier l'intégrité du document. Le lien familial du patient est mal défini.");

// Sets up a patient, Anne Lebrun, a possible parent, Marc Lebrun, and the practitioner Jean
// Martin. Several stored values carry stray spaces or are blank, so the letters show where the
// code trims and where it does not. The family link is left out: a test that needs one calls lie.
class CourriersOrtho : public FichesOrtho {
protected:
    // Record number of the second patient, known once SetUp has inserted him. He is nobody's
    // parent until a test calls lie(parent).
    long long parent = 0;

    void SetUp() override {
        FichesOrtho::SetUp();
        // This instant appears in the file names as 10032026142501 and in the letters as
        // 10/03/2026.
        services->setNow(QDateTime(QDate(2026, 3, 10), QTime(14, 25, 1)));
        common::sessionModifiable().codePraticien = QStringLiteral("01");
        Database imp(common::Bases::ParamImpression());
        testsupport::enScenario([&] { imp.execute(QStringLiteral("delete from Parametres")); });
        // The practitioner's code is stored "1": "01" finds it.
        for (const auto& [n, l] : std::vector<std::pair<int, QString>>{
                 {1, QStringLiteral("  Dr Jean Martin  ")}, {2, QStringLiteral("   ")}, {4, QStringLiteral("Orthodontie")}})
            imp.execute(QStringLiteral("insert into Parametres (codeprat, NumLigne, LgPerso) values ('1', ?, ?)"),
                        {Variant(static_cast<long long>(n)), Variant(l)});
        Database param(common::Bases::Param());
        // The row may already exist; it is added only when missing, because the update below needs
        // a practitioner stored as '01' to change.
        if (param.scalar(QStringLiteral("select count(*) from Praticien where codeprat = '01'")).toLong() == 0)
            testsupport::ajoutePraticiens({{QStringLiteral("01")}});
        testsupport::enScenario([&] {
            // The code becomes '1' while the session keeps "01", so the letters must match the two
            // forms. The spaces around the surname matter too: the letterhead cell keeps them,
            // while the NomPrat bookmark is trimmed.
            param.execute(
                QStringLiteral("update Praticien set codeprat = '1', Titre = 'Dr', Nom = ' Martin ', Prenom = 'Jean' "
                               "where codeprat = '01'"));
        });
        testsupport::enScenario([&] { param.execute(QStringLiteral("update Cabinet set Ville = 'Lyon'")); });
        Database pat(common::Bases::Patient());
        // The title and the doctor have spaces to trim, and the second address line is empty so
        // that its cell is seen to be cleared.
        testsupport::enScenario([&] {
            pat.execute(QStringLiteral("update TabPat set Titre = ' Mlle ', Adresse1 = '3 rue Haute', Adresse2 = '', "
                                       "CodePostal = '69001', Ville = 'Lyon', Medecin = ' Dr Petit ' where Cptid = ?"),
                        {Variant(patient)});
        });
        // He shares the patient's surname, so a test tells the two apart by title, first name and
        // address.
        testsupport::LignePatient p;
        p.nom = QStringLiteral("Lebrun");
        p.prenom = QStringLiteral("Marc");
        p.titre = QStringLiteral("M.");
        p.adresse = QStringLiteral("8 quai Est");
        p.codePostal = QStringLiteral("69002");
        p.ville = QStringLiteral("Lyon");
        parent = testsupport::ajoutePatient(p);
        // The letterhead master the practice shares with the appointment book's letters: 30 cells that
        // say which they are ("m1"..."m30"), so that a cell passed over shows.
        std::vector<QStringList> lignes;
        // Row i holds cells 3i+1 to 3i+3: row 0 is m1, m2, m3 and row 9 is m28, m29, m30.
        for (int i = 0; i < 10; ++i)
            lignes.push_back({QStringLiteral("m%1").arg(3 * i + 1), QStringLiteral("m%1").arg(3 * i + 2),
                              QStringLiteral("m%1").arg(3 * i + 3)});
        platform::word::DocxBuilder b;
        b.table({3100, 3100, 3100}, {}, 10, QStringLiteral("Début"), lignes);
        // If the master cannot be saved, the setup fails here and the test body does not run.
        ASSERT_TRUE(b.save(natif(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc"))));
    }
    // Adds a row and removes none, so a second call in one test leaves two links for the patient.
    // The target is not checked, which lets a test point at a patient who does not exist.
    void lie(long long vers) {
        Database(common::Bases::Lienfam())
            .execute(QStringLiteral("insert into TabLienFam (NumPat, NumLien) values (?, ?)"), {Variant(patient), Variant(vers)});
    }
    // The tests name documents by their Windows .doc path, while the file on disk is a .docx at a
    // native path. Anything opened through Qt must go through here; the platform::fs calls need
    // docxName alone.
    static QString natif(const QString& w) { return platform::fs::nativePath(platform::word::docxName(w)); }
    // The first table is flattened row by row, so cell n of the master is at index n - 1: "m11" is
    // c[10].
    static QStringList cellules(const QString& windowsPath) {
        QStringList c;
        for (const QStringList& l : SavedDocx(natif(windowsPath)).table(0)) c << l;
        return c;
    }
    // The filled copy has its own name and folder, apart from the master in Fichiers. Each
    // letterhead letter fills this same file again, so a test must read it before making the next
    // one.
    static QString modeleRempli() {
        return common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleOrtho1.doc");
    }
    // Lists what the Word folder holds so far, including letters made earlier in the same test.
    static QStringList lettres() {
        return platform::fs::listFolder(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word"));
    }
    // Gives an empty array when the file cannot be opened. A test that compares two readings must
    // therefore check that the first is not empty, or two failed readings would count as equal.
    static QByteArray octets(const QString& windowsPath) {
        QFile f(natif(windowsPath));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Ten cells are expected though only two have text: the blank and missing lines must replace "m2",
// "m3" and the rest with nothing.
QStringList attenduEnTete() {
    return {QStringLiteral("Dr Jean Martin"), QString(), QString(), QStringLiteral("Orthodontie"), QString(), QString(),
            QString(), QString(), QString(), QString()};
}

TEST_F(CourriersOrtho, EveryMenuLetterFillsTheMasterAndSavesItsBodyUnderItsKind) {
    // The link is needed by the child letters in the table; without it they would show the family
    // link message.
    lie(parent);
    // A null rappel marks a letter for which no message is scripted.
    struct Cas {
        const char* nom;
        std::function<void()> edite;
        const char* genre;
        const char* objet;  // the body's own line
        const char* rappel;
    };
    const Cas cas[] = {
        {"mConsEnf", [] { ortho::EditeConsentement(true); }, "Consentement", "traitement orthodontique de votre enfant", nullptr},
        {"MConsAd", [] { ortho::EditeConsentement(false); }, "Consentement", "Objet : Consentement au traitement orthodontique", nullptr},
        {"mRenouvEnfant", [] { ortho::EditeRenouvellement(true); }, "Renouvellement", "de votre enfant se poursuit", nullptr},
        {"mRenouvAdulte", [] { ortho::EditeRenouvellement(false); }, "Renouvellement", "Votre traitement orthodontique se poursuit", nullptr},
        {"mRecontactEnf", [] { ortho::EditeRecontact(true); }, "Recontact", "revoir votre enfant", nullptr},
        {"mRecontactAdu", [] { ortho::EditeRecontact(false); }, "Recontact", "de vous revoir", nullptr},
        {"mHonEnf", [] { ortho::EditeHonoraires(true); }, "Honoraire", "orthodontique de votre enfant", "Pensez à renseigner le numéro de semestre."},
        {"mHonAdu", [] { ortho::EditeHonoraires(false); }, "Honoraire", "de votre traitement", "Pensez à renseigner le numéro de semestre."},
        {"mConfr1", [] { ortho::EditeRemerciement(true); }, "Remerciement", "de m'avoir adressé", nullptr},
        {"mConfr2", [] { ortho::EditeRemerciement(false); }, "Remerciement", "de votre confiance", nullptr},
        {"mExcuse", [] { ortho::EditeExcuseAbsence(); }, "Excuse", "Attestation de présence", "Pensez à renseigner la date de l'absence"},
    };
    const QByteArray master =
        octets(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc"));
    // Guards the comparison at the end of the test, which would pass on two unreadable files.
    ASSERT_FALSE(master.isEmpty());
    for (const Cas& c : cas) {
        // The clock stands still and kinds repeat, so a letter's exact name cannot be foretold.
        // The new file is found by taking the earlier names away from the folder's list.
        const QStringList avant = lettres();
        const size_t montres = services->starts().size();
        // The answer has to be scripted before the letter is made, since the message appears
        // during that call. The count is captured by value, so the check inside compares with the
        // number of programs started before this letter.
        if (c.rappel)
            services->expectMsgBox(QString::fromUtf8(c.rappel), [this, montres] {
                // Told before the letter shows.
                EXPECT_EQ(services->starts().size(), montres);
                return platform::ui::vbOK;
            });
        c.edite();
        QStringList nouvelles = lettres();
        for (const QString& n : avant) nouvelles.removeAll(n);
        ASSERT_EQ(nouvelles.size(), 1) << c.nom;
        // The stamp is day, month, year, hour, minute and second. The optional suffix allows for
        // the second letter of a kind, such as the adult consent made in the same second as the
        // child's.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(c.genre) + QStringLiteral("10032026142501(_\\d+)?\\.docx$"))
                        .match(nouvelles[0]).hasMatch())
            << c.nom << " " << nouvelles[0].toStdString();
        EXPECT_EQ(services->starts().size(), montres + 1) << c.nom;
        const QString lettre = common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + nouvelles[0];
        SavedDocx d(natif(lettre));
        // The letter itself carries the filled letterhead, each cell where the body shows it, and no
        // bookmark naming another file.
        const QStringList rempli = cellules(modeleRempli());
        int montrees = 0;
        // Cells 28 to 30 are left out because the letters do not fill them. A body need not show
        // each of the others, so an absent bookmark is passed over, and the minimum after the loop
        // stops a letter with hardly any bookmarks from passing.
        for (int n = 1; n <= 27; ++n) {
            const QString t = d.bookmarkText(QStringLiteral("Cellule%1").arg(n));
            if (t == QStringLiteral("<absent>")) continue;
            ++montrees;
            // Bookmark Cellule11, for example, must match index 10, which in a child letter is "M.
            // Marc Lebrun".
            EXPECT_EQ(t, rempli.value(n - 1)) << c.nom << " cellule " << n;
        }
        EXPECT_GE(montrees, 16) << c.nom << ": the letterhead, an addressee, the town, the date, the practitioner";
        EXPECT_EQ(d.bookmarkCount(QStringLiteral("Entete")), 0) << c.nom;
        EXPECT_TRUE(QString::fromUtf8(d.parts.at(QStringLiteral("word/document.xml"))).contains(QString::fromUtf8(c.objet)))
            << c.nom;
    }
    // Filling happens in a copy, so the shared master must be unchanged to the byte after the
    // whole table has run.
    EXPECT_EQ(octets(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc")), master);
}

TEST_F(CourriersOrtho, AChildLetterFillsTheLetterheadTheParentThePatientAndThePractitioner) {
    lie(parent);
    lie(patient);  // a second link row: the first is taken
    // Cells 1 to 10 are the letterhead, 11 to 15 the parent, 16 to 22 the patient, 23 to 25 the
    // practitioner, then the town and the date. The last three keep their "m" text, which shows
    // that the filling stops at 27.
    ortho::EditeConsentement(true);
    const QStringList c = cellules(modeleRempli());
    ASSERT_EQ(c.size(), 30);
    EXPECT_EQ(c.mid(0, 10), attenduEnTete());
    EXPECT_EQ(c.mid(27, 3), (QStringList{"m28", "m29", "m30"}));
    // The parent's title appears twice: within the full name in cell 11 and alone in cell 15. The
    // empty third entry is the missing second address line, which keeps its place and does not
    // pull the town up.
    EXPECT_EQ(c.mid(10, 5), (QStringList{QStringLiteral("M. Marc Lebrun"), QStringLiteral("8 quai Est"), QString(),
                                         QStringLiteral("69002 Lyon"), QStringLiteral("M.")}));
    EXPECT_EQ(c.mid(15, 7), (QStringList{QStringLiteral("Mlle"), QStringLiteral("Lebrun"), QStringLiteral("Anne"),
                                         QStringLiteral("3 rue Haute"), QString(), QStringLiteral("69001"), QStringLiteral("Lyon")}));
    // The surname is written as stored, with its spaces, while the patient's title above was
    // trimmed.
    EXPECT_EQ(c.mid(22, 5), (QStringList{QStringLiteral("Dr"), QStringLiteral(" Martin "), QStringLiteral("Jean"),
                                         QStringLiteral("Lyon"), QStringLiteral("10/03/2026")}));
}

TEST_F(CourriersOrtho, AChildWithoutAGoodLinkKeepsTheModelsCellsAndIsToldOnce) {
    // The pass without a link must come first, because the row added by lie stays for the rest of
    // the test.
    for (bool sansPatient : {false, true}) {
        // No patient has this number, so the link exists but leads to nobody.
        if (sansPatient) lie(parent + 1000);
        services->expectMsgBox(LienMalDefini);
        ortho::EditeRecontact(true);
        const QStringList c = cellules(modeleRempli());
        ASSERT_EQ(c.size(), 30);
        EXPECT_EQ(c.mid(10, 5), (QStringList{"m11", "m12", "m13", "m14", "m15"}));
        // The patient's cells are filled all the same: only the parent's five are left as they
        // were.
        EXPECT_EQ(c[16], "Lebrun");
    }
    // An adult letter, or the absence excuse, looks up no link, says nothing and keeps the model's cells.
    lie(parent);
    ortho::EditeRecontact(false);
    // The sixth value is cell 16, the patient's title, which proves that the table was filled and
    // that cells 11 to 15 were passed over.
    EXPECT_EQ(cellules(modeleRempli()).mid(10, 6), (QStringList{"m11", "m12", "m13", "m14", "m15", "Mlle"}));
    services->expectMsgBox(QStringLiteral("Pensez à renseigner la date de l'absence"));
    ortho::EditeExcuseAbsence();
    EXPECT_EQ(cellules(modeleRempli()).mid(10, 5), (QStringList{"m11", "m12", "m13", "m14", "m15"}));
}

TEST_F(CourriersOrtho, TheThankYouLetterWritesTheDiagnosisAndTheTreatingDoctor) {
    ortho::EditeRemerciement(true);
    QStringList c = cellules(modeleRempli());
    // With no diagnosis recorded, the cell is emptied and does not keep "m11".
    EXPECT_EQ(c[10], "");
    EXPECT_EQ(c[11], "Dr Petit");
    ortho::clsFichePatientAnnexe a;
    a.Diagnostic(QStringLiteral("  Classe II d'Angle  "));
    // The third argument is the sheet as stored just before this save, read again here.
    ortho::EnregistreFichePatientAnnexe(a, testsupport::NumeroPatientTest(patient),
                                        ortho::LitFichePatientAnnexe(patient));
    ortho::EditeRemerciement(false);
    c = cellules(modeleRempli());
    EXPECT_EQ(c[10], "Classe II d'Angle");
    EXPECT_EQ(c[11], "Dr Petit");
    // A thank-you letter uses only the first two of the five cells that hold the parent in a child
    // letter.
    EXPECT_EQ(c.mid(12, 3), (QStringList{"m13", "m14", "m15"}));
    EXPECT_EQ(c[26], "10/03/2026");
}

TEST_F(CourriersOrtho, TwoLettersOfOneKindInOneSecondGetTwoNames) {
    // The scripted clock does not advance between the two calls, so both letters start from the
    // same stamp and the second must find a free name.
    ortho::EditeConsentement(false);
    ortho::EditeConsentement(false);
    const QStringList l = lettres().filter(QStringLiteral("Consentement"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_NE(l[0], l[1]);
}

TEST_F(CourriersOrtho, WithoutACurrentPatientNothingIsWritten) {
    testsupport::RendPatientCourant(std::nullopt);
    // One letterhead letter and one ready template, since the two are filled in different ways and
    // both must refuse.
    for (const auto& edite : std::vector<std::function<void()>>{[] { ortho::EditeConsentement(true); },
                                                                [] { ortho::EditeObligationsEnfant(); }}) {
        services->expectMsgBox(QStringLiteral("Il n'y a de patient sélectionné !"));
        edite();
    }
    EXPECT_TRUE(lettres().isEmpty());
    // The refusal comes before the filling: not even the working copy of the master has been made.
    EXPECT_FALSE(platform::fs::fileExists(platform::word::docxName(modeleRempli())));
}

TEST_F(CourriersOrtho, AMissingBodyOrTemplateIsToldAndLeavesTheTemplatesAlone) {
    const QString corps = common::EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\RenouvAdulte.doc");
    ASSERT_TRUE(platform::fs::removeFile(platform::word::docxName(corps)));
    const QByteArray master =
        octets(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc"));
    // Two messages for one failure: the general error, then one that names the document.
    services->expectMsgBox(ErreurWord);
    services->expectMsgBox(QStringLiteral("RenouvAdulte"));
    ortho::EditeRenouvellement(false);
    const QString devis = common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\DevisOrtho.doc");
    ASSERT_TRUE(platform::fs::removeFile(platform::word::docxName(devis)));
    services->expectMsgBox(ErreurWord);
    services->expectMsgBox(QStringLiteral("DevisOrtho"));
    ortho::EditeDevisOrtho();
    // Neither failure may leave a half-made letter in the output folder.
    EXPECT_TRUE(lettres().isEmpty());
    EXPECT_EQ(octets(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc")), master);
}

TEST_F(CourriersOrtho, TheReadyTemplatesGetTheNamesAtTheirBookmarks) {
    const QString obligations =
        common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ObligationsEnfant.doc");
    const QByteArray modele = octets(obligations);
    // Read before any letter is made, so that the template's own text is at hand for comparison.
    const SavedDocx vierge(natif(obligations));
    // Without a family link the parent's bookmarks keep the template's text, and nothing is said.
    ortho::EditeObligationsEnfant();
    QStringList l = lettres();
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("Obligation10032026142501")));
    {
        SavedDocx d(natif(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + l[0]));
        EXPECT_EQ(d.bookmarkText(QStringLiteral("NomPrat")), "Martin");
        EXPECT_EQ(d.bookmarkText(QStringLiteral("NomPrat2")), "Martin");
        EXPECT_EQ(d.bookmarkText(QStringLiteral("TitrePat")), "Mlle");
        EXPECT_EQ(d.bookmarkText(QStringLiteral("PrenomPat")), "Anne");
        EXPECT_EQ(d.bookmarkText(QStringLiteral("NomPat")), "Lebrun");
        // The expected text is taken from the template itself, so the test does not depend on its
        // wording.
        EXPECT_EQ(d.bookmarkText(QStringLiteral("NomParent")), vierge.bookmarkText(QStringLiteral("NomParent")));
    }
    lie(parent);
    // Moving the clock on gives the next letters a stamp of their own, which sets them apart from
    // the first obligations letter.
    services->setNow(QDateTime(QDate(2026, 3, 10), QTime(14, 26, 0)));
    ortho::EditeObligationsEnfant();
    ortho::EditeObligationsAdulte();
    ortho::EditeDevisOrtho();
    l = lettres();
    // The first letter plus the three just made.
    ASSERT_EQ(l.size(), 4);
    const QString dossier = common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\");
    SavedDocx enfant(natif(dossier + l.filter(QStringLiteral("Obligation10032026142600")).value(0)));
    // The title is the telling check: the parent and the patient are both called Lebrun, but her
    // title is "Mlle".
    EXPECT_EQ(enfant.bookmarkText(QStringLiteral("TitreParent")), "M.");
    EXPECT_EQ(enfant.bookmarkText(QStringLiteral("TitreParent2")), "M.");
    EXPECT_EQ(enfant.bookmarkText(QStringLiteral("NomParent")), "Lebrun");
    EXPECT_EQ(enfant.bookmarkText(QStringLiteral("NomParent2")), "Lebrun");
    SavedDocx devis(natif(dossier + l.filter(QStringLiteral("DevisOrtho")).value(0)));
    EXPECT_EQ(devis.bookmarkText(QStringLiteral("NomPatient")), "Lebrun");
    EXPECT_EQ(devis.bookmarkText(QStringLiteral("PrénomPatient")), "Anne");
    EXPECT_EQ(octets(obligations), modele);
}

// The letters as printed, where an office suite is installed: converted to PDF and read back word by
// word with their places on the page. An envelope's window (a long envelope's: 100 mm wide, 20 mm from
// the right edge, 50 to 95 mm from the top) shows the letter's addressee and nothing else: the parent of
// a child letter, the doctor of a thank-you letter; the patient and the diagnosis stand under it. Set
// MOLVEX_CAPTURES to a folder to keep the PDFs and a picture of each first page.
TEST_F(CourriersOrtho, TheLettersConvertToAPdfWithTheAddresseeAloneInTheEnvelopeWindow) {
    // A machine without the tools skips the test and does not fail it.
    if (platform::word::WordDocument::officeProgram().isEmpty())
        GTEST_SKIP() << "Aucune suite bureautique sur ce poste : les courriers ne sont pas convertis en PDF.";
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) n'est pas installé.";
    lie(parent);
    // The letterhead master as the practice receives it, in place of the fixture's numbered one.
    QFile::remove(natif(common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrtho.doc")));
    appointments::carnet::EcritModelesCarnet(common::EtatChemins.CheminProgramme,
                                             common::EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers"));
    ortho::clsFichePatientAnnexe a;
    a.Diagnostic(QStringLiteral("Classe II division 1, encombrement incisif"));
    ortho::EnregistreFichePatientAnnexe(a, testsupport::NumeroPatientTest(patient),
                                        ortho::LitFichePatientAnnexe(patient));
    // Words in dansLaFenetre must show in the window; those in horsDeLaFenetre must be on the page
    // but outside it. With both lists empty, as for the obligations, the test checks only that the
    // letter converts and that its first page has text.
    struct Cas {
        const char* genre;
        std::function<void()> edite;
        QStringList dansLaFenetre, horsDeLaFenetre;  // words of the first page (the child's address is on none)
    };
    // Each conversion takes the office suite seconds: a letter to a parent, one to a doctor, a ready template.
    const std::vector<Cas> cas{
        {"Consentement", [] { ortho::EditeConsentement(true); },
         {"Marc", "Lebrun", "quai", "69002"},
         {"Anne", "Mlle", "Martin", "10/03/2026"}},
        {"Remerciement", [] { ortho::EditeRemerciement(true); },
         {"Petit"},
         {"Classe", "encombrement", "Anne"}},
        {"Obligation", [] { ortho::EditeObligationsEnfant(); }, {}, {}},
    };
    // The PDFs vanish with this folder at the end of the test unless captures asks for copies.
    QTemporaryDir dir;
    const QString captures = qEnvironmentVariable("MOLVEX_CAPTURES");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.genre);
        c.edite();
        // The digit after the kind is the start of the stamp, so the pattern cannot pick a file
        // whose name merely begins with the same word.
        const QString nom = lettres().filter(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(c.genre) + QStringLiteral("\\d"))).value(0);
        ASSERT_FALSE(nom.isEmpty());
        const QString pdf = dir.filePath(QString::fromUtf8(c.genre) + QStringLiteral(".pdf"));
        QString erreur;
        ASSERT_TRUE(platform::word::WordDocument::convertToPdf(
            natif(common::EtatChemins.CheminProgramme + QStringLiteral("\\Word\\") + nom), pdf, &erreur))
            << erreur.toStdString();
        QProcess p;
        // The -bbox option writes each word with its box, -f 1 and -l 1 keep to the first page,
        // and the final dash sends the result to standard output.
        p.start(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("1"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        // Word by word: in the window when it lies within it (points: 1 mm is 72/25.4).
        const double mm = 72 / 25.4;
        QStringList dedans, dehors;
        const QRegularExpression mot(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        for (auto it = mot.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble(), x1 = m.captured(3).toDouble(),
                         y1 = m.captured(4).toDouble();
            // A word that only partly overlaps the window counts as seen. The upper edge, 50 mm,
            // is about 141.7 points, so a word running from 135 to 145 points down the page is
            // inside.
            const bool vu = x1 > 100 * mm && x0 < 200 * mm && y1 > 50 * mm && y0 < 95 * mm;
            (vu ? dedans : dehors) << m.captured(5);
        }
        // An empty reading would let the checks for absent words pass, so the test stops here if
        // no word was found outside the window.
        ASSERT_FALSE(dehors.isEmpty()) << html.toStdString();
        for (const QString& w : c.dansLaFenetre) EXPECT_TRUE(dedans.contains(w)) << w.toStdString() << " : " << dedans.join(' ').toStdString();
        for (const QString& w : c.horsDeLaFenetre) {
            EXPECT_FALSE(dedans.contains(w)) << w.toStdString() << " : " << dedans.join(' ').toStdString();
            // Being out of the window is not enough: a word missing from the letter would satisfy
            // the check above.
            EXPECT_TRUE(dehors.contains(w)) << w.toStdString() << " n'est pas sur la page";
        }
        // Nothing but the addressee shows in the window.
        if (!c.dansLaFenetre.isEmpty())
            for (const QString& w : dedans)
                EXPECT_TRUE(QStringList({"M.", "Marc", "Lebrun", "8", "quai", "Est", "69002", "Lyon", "Dr", "Petit"}).contains(w))
                    << w.toStdString();
        // The salutation follows the addressee's title.
        if (QString::fromUtf8(c.genre) == QStringLiteral("Consentement"))
            EXPECT_TRUE(dehors.contains(QStringLiteral("Monsieur,"))) << dehors.join(' ').toStdString();
        if (!captures.isEmpty()) {
            QDir().mkpath(captures);
            const QString base = captures + QStringLiteral("/courrier-") + QString::fromUtf8(c.genre);
            // QFile::copy does not overwrite, so the copy from an earlier run has to go first.
            QFile::remove(base + QStringLiteral(".pdf"));
            QFile::copy(pdf, base + QStringLiteral(".pdf"));
            // The picture is optional. With -singlefile the tool writes one PNG named after base,
            // without a page number.
            const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
            if (!pdftoppm.isEmpty())
                QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                             QStringLiteral("-singlefile"), pdf, base});
        }
    }
}

// The salutation from the title as the records hold it; a title it does not know greets both.
TEST(FormuleAppel, TheSalutationFollowsTheTitle) {
    // Case and outer spaces do not matter, and the short and full forms of a title agree. The
    // whole title is compared, not its beginning: "M. et Mme" starts with "M." and still gets the
    // greeting for both, as an empty title does.
    const std::pair<const char*, const char*> cas[] = {
        {"M.", "Monsieur,"},         {" Mme ", "Madame,"},  {"MLLE", "Mademoiselle,"}, {"Dr", "Docteur,"},
        {"Monsieur", "Monsieur,"},   {"", "Madame, Monsieur,"}, {"M. et Mme", "Madame, Monsieur,"}};
    for (const auto& [titre, formule] : cas)
        EXPECT_EQ(ortho::FormuleAppel(QString::fromUtf8(titre)), QString::fromUtf8(formule)) << titre;
}

}  // namespace
}  // namespace orthotest
