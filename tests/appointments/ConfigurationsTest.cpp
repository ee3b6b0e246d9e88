/*
 * Drives the windows that save and delete configurations and that purge old appointments, then
 * reads the databases to see what was really written. Each window test prepares rows, registers a
 * script for the modal window, and clicks a menu of the entry form; the script runs inside that
 * click. Boxes, file choices and nested windows must therefore be registered before the click that
 * raises them. The fixture's services and registre are shared by the script and the test body, and
 * registre.ended() shows whether the book had to be left.
 */
#include "appointments/Configurations.h"
#include "appointments/Purge.h"
#include "appointments/dialogues/FrmPurger.h"
#include "appointments/dialogues/FrmSauvegarde.h"
#include "platform/fs/Paths.h"
#include "tests/appointments/DialoguesFixture.h"
#include "tests/support/Scenario.h"

namespace carnet = appointments::carnet;
using appointments::FrmEntree;
using appointments::FrmPurger;
using appointments::FrmQuit;
using appointments::FrmSauvegarde;
using appointments::SuppConfig;

namespace Bases = common::Bases;

using carnettest::DialoguesCarnet;
using platform::db::Database;
using namespace platform::ui;

namespace {

// Returns the first value of any query as a number, so it serves to read a single field as well as
// a count. The connection is closed before returning, so the check leaves none of its own open
// while a window works on the same base.
long long compte(const QString& base, const QString& sql) {
    Database db(base);
    const long long n = db.scalar(sql).toLong();
    db.close();
    return n;
}

}  // namespace

TEST(Configurations, NameCheck) {
    EXPECT_TRUE(carnet::IsAlphaNum(QStringLiteral("école du lundi 2")));
    // The capitals É and Œ are refused although the small é of "école" passes. The literals hold
    // UTF-8 bytes and must be read as such, or the accented letters tested would be other
    // characters.
    for (const char* refuse : {"Été", "matin-soir", "l'après", "a_b", "a.b", "Œuvre"})
        EXPECT_FALSE(carnet::IsAlphaNum(QString::fromUtf8(refuse))) << refuse;
}

TEST_F(DialoguesCarnet, SaveRefusalsComeInOrderThenTheRowIsSavedAndTheBookMustBeLeft) {
    // This row belongs to practitioner 2 and is written in small letters, yet it makes "Matin" a
    // taken name below: names are compared across practitioners and without regard to case.
    config(QStringLiteral("matin"), 2, 5, false, 15);
    FrmEntree& f = entree();
    // A step changed in the open book but not saved: the window must show 20 and the new row must
    // hold it.
    f.config.IntervalleMinutes = 20;
    // The order of the checks shows in the first row: "Matin" is already taken, but the chair "x"
    // is reported first. Then come the empty name, the forbidden characters, the duplicate name
    // and, last, the duplicate chair. The later rows carry a valid chair number, so that the check
    // on the name is reached.
    struct Cas {
        const char *nom, *fauteuil, *message, *titre;
    } cas[] = {
        {"Matin", "x", "Le numéro de fauteuil n'est pas valide", "Nom de configuration ?"},
        {"   ", "1", "Vous devez obligatoirement entrer un nom pour votre configuration.", "Erreur de case vide"},
        {"Été", "1", "Votre nom de sauvegarde n'est pas valide", "Nom de configuration ?"},
        {"a-b", "1", "Votre nom de sauvegarde n'est pas valide", "Nom de configuration ?"},
        {"l'un", "1", "Votre nom de sauvegarde n'est pas valide", "Nom de configuration ?"},
        {"Matin", "1", "Une configuration porte déjà ce nom !", "Action Impossible"},
        {"soir", "0", "Un Fauteuil porte déjà ce numéro !", "Action Impossible"},
    };
    services.expectModal(QStringLiteral("FrmSauvegarde"), [&](Form& w) {
        auto& d = static_cast<FrmSauvegarde&>(w);
        EXPECT_EQ(d.Text1->text(), QStringLiteral("20"));
        EXPECT_EQ(d.Text2->text(), QStringLiteral("08:00:00"));
        // All refusals happen in one window, so each must leave it open and ready for another try.
        for (const Cas& k : cas) {
            d.Text6->setText(QString::fromUtf8(k.nom));
            d.TxtNumFauteuil->setText(QString::fromUtf8(k.fauteuil));
            services.expectMsgBox(QString::fromUtf8(k.message));
            d.BtnSauver->setValue(true);
            // The expectation covers only the message; the title is read from the last box shown.
            EXPECT_EQ(services.shownBoxes().back().title, QString::fromUtf8(k.titre)) << k.nom;
        }
        EXPECT_EQ(d.TxtNumFauteuil->text(), QStringLiteral("0"));  // kept after the chair refusal
        capture(d, QStringLiteral("FrmSauvegarde"));
        // The two rows present before the test plus "matin": none of the seven refused attempts
        // has written anything.
        EXPECT_EQ(compte(Bases::CarnetRDV(), QStringLiteral("select count(*) from Config")), 3);
        // A default clears the practitioner's other defaults.
        d.Text6->setText(QStringLiteral("école du lundi"));
        d.TxtNumFauteuil->setText(QStringLiteral("3"));
        // The accepted save opens this window before its own click returns, so its script has to
        // be in place first. Pressing Command1 there is what lets the test find the book ended.
        services.expectModal(QStringLiteral("FrmQuit"), [](Form& q) {
            capture(q, QStringLiteral("FrmQuit"));
            static_cast<FrmQuit&>(q).Command1->setValue(true);
        });
        d.BtnSauver->setValue(true);
    });
    f.mnuSauver->click();
    EXPECT_TRUE(registre.ended());
    Database db(Bases::CarnetRDV());
    EXPECT_EQ(db.scalar(QStringLiteral("select Intervalle from Config where NomConfig = 'école du lundi'")).toLong(),
              20);
    EXPECT_EQ(db.scalar(QStringLiteral("select Fauteuil from Config where NomConfig = 'école du lundi'")).toLong(), 3);
    // A result of 2 would mean that an earlier default had kept its mark beside the new one.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Config where DefaultConfig = True and NumPraticien = 1"))
                  .toLong(),
              1);
    EXPECT_TRUE(db.scalar(QStringLiteral("select DefaultConfig from Config where NomConfig = 'matin'")).toLong() == 0);
    db.close();
}

TEST_F(DialoguesCarnet, DeleteListsThePractitionersOwnRowsAndAsksFirst) {
    // A row of another practitioner, which must not appear in the list.
    config(QStringLiteral("Autre"), 2, 0, true, 15);
    config(QStringLiteral("Après-midi"), 1, 1, false, 15);
    services.expectModal(QStringLiteral("SuppConfig"), [&](Form& w) {
        auto& s = static_cast<SuppConfig&>(w);
        // A failed ASSERT leaves only this script, not the whole test; it keeps the lines below
        // from reading entries that do not exist.
        ASSERT_EQ(s.ListDesConfig->listCount(), 2);
        EXPECT_EQ(s.ListDesConfig->list(0), QStringLiteral("Après-midi"));
        EXPECT_EQ(s.ListDesConfig->list(1), QStringLiteral("Cabinet"));
        s.ListDesConfig->setListIndex(1);
        capture(s, QStringLiteral("SuppConfig"));
        // Answering no must delete nothing and keep the book open; the same button is then pressed
        // again in the same window.
        services.expectMsgBox(QStringLiteral("Etes-vous certain de vouloir supprimer cette configuration ?"), vbNo);
        s.cmdSupprimer->setValue(true);
        EXPECT_FALSE(registre.ended());
        // The beginning of the question is enough for the expectation to match.
        services.expectMsgBox(QStringLiteral("Etes-vous certain"), vbYes);
        s.cmdSupprimer->setValue(true);
        EXPECT_TRUE(registre.ended());
    });
    entree().menuSuppConfig->click();
    EXPECT_TRUE(registre.ended());
    EXPECT_EQ(compte(Bases::CarnetRDV(), QStringLiteral("select count(*) from Config where NomConfig = 'Cabinet'")), 0);
    // Two rows before the test, two added, one deleted. Practitioner 2's row is among those left.
    EXPECT_EQ(compte(Bases::CarnetRDV(), QStringLiteral("select count(*) from Config")), 3);
}

// Another workstation deletes the configuration listed and saves another of its name: it stays, the
// deletion says so, the list is read again and the book goes on.
TEST_F(DialoguesCarnet, DeleteSparesAnotherConfigurationOfTheNameListed) {
    config(QStringLiteral("Après-midi"), 1, 1, false, 15);
    config(QStringLiteral("Soir"), 1, 2, false, 15);
    services.expectModal(QStringLiteral("SuppConfig"), [&](Form& w) {
        auto& s = static_cast<SuppConfig&>(w);
        ASSERT_EQ(s.ListDesConfig->list(0), QStringLiteral("Après-midi"));
        s.ListDesConfig->setListIndex(0);
        {
            // Plays the other workstation over its own connection while the window is open with
            // its list already read.
            Database db(Bases::CarnetRDV());
            testsupport::enScenario(
                [&] { db.execute(QStringLiteral("delete from Config where NomConfig = 'Après-midi'")); });
            db.close();
        }
        // Same name, practitioner and chair as the row listed; only the step differs, 30 instead
        // of 15. A deletion by name alone would remove this new row.
        config(QStringLiteral("Après-midi"), 1, 1, false, 30);
        // Two boxes in order: the question is still asked, and the change is noticed only after
        // the yes.
        services.expectMsgBox(QStringLiteral("Etes-vous certain"), vbYes);
        services.expectMsgBox(QStringLiteral("Cette configuration a été modifiée sur un autre poste"));
        s.cmdSupprimer->setValue(true);
        EXPECT_FALSE(registre.ended());
        EXPECT_EQ(s.ListDesConfig->list(0), QStringLiteral("Après-midi"));
        // A refused deletion leaves the window open, so the script has to close it for the menu
        // click to return.
        s.unload();
    });
    entree().menuSuppConfig->click();
    // The step of 30 proves that the surviving row is the one the other workstation saved.
    EXPECT_EQ(compte(Bases::CarnetRDV(), QStringLiteral("select Intervalle from Config where NomConfig = 'Après-midi'")),
              30);
}

// The date given is the first day kept. With 15/01/2005, VIEUX (the day before, on chair 2) and
// ANCIEN go to the archive. JOUR, on the day itself, stays, and so does AUTRE, which is older but
// belongs to practitioner 2.
TEST_F(DialoguesCarnet, PurgeMovesThePractitionersOlderRowsOfEveryChairInOneUnit) {
    ajoute(QStringLiteral("VIEUX"), QStringLiteral("14/01/2005"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1,
           2, true);
    ajoute(QStringLiteral("ANCIEN"), QStringLiteral("03/03/2004"), QStringLiteral("10:00"), QStringLiteral("10:30"), 1);
    ajoute(QStringLiteral("JOUR"), QStringLiteral("15/01/2005"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1);
    ajoute(QStringLiteral("AUTRE"), QStringLiteral("14/01/2004"), QStringLiteral("09:00"), QStringLiteral("09:30"), 2);
    const QString existant = QStringLiteral("C:\\Molvex\\Fichiers\\Purge\\ancienne.mdb");
    const QString archive = QStringLiteral("C:\\Molvex\\Fichiers\\Purge\\2005.mdb");
    services.expectModal(QStringLiteral("FrmPurger"), [&](Form& w) {
        auto& p = static_cast<FrmPurger&>(w);
        // A month 31 that must not be read as a day in American order, a date left unfinished, and
        // a day February does not have. No file choice is registered yet, so each must be refused
        // before a file is asked for.
        for (const char* faux : {"12/31/2005", "15/01/____", "31/02/2005"}) {
            p.DateFinPurge->setText(QString::fromLatin1(faux));
            services.expectMsgBox(QStringLiteral("La date saisie n'est pas valide !"));
            p.Command1->setValue(true);
        }
        platform::fs::makeFolder(QStringLiteral("C:\\Molvex\\Fichiers\\Purge"));
        // A copy of the empty template makes the first choice an existing file, with no
        // appointments in it.
        platform::fs::copyFile(Bases::ZeroRDV(), existant);
        p.DateFinPurge->setText(QStringLiteral("15/01/2005"));
        capture(p, QStringLiteral("FrmPurger"));
        // Choosing an existing file brings the message and then a second choice; the purge goes on
        // with that one in the same click.
        services.expectFileChoice(existant);
        services.expectMsgBox(QStringLiteral("Le fichier spécifié existe déjà, veuillez le changer"));
        services.expectFileChoice(archive);
        services.expectModal(QStringLiteral("FrmQuit"),
                             [](Form& q) { static_cast<FrmQuit&>(q).Command1->setValue(true); });
        p.Command1->setValue(true);
    });
    entree().mnuPurger->click();
    EXPECT_TRUE(registre.ended());
    // The refused file received nothing: it still has the template's empty table.
    EXPECT_EQ(compte(existant, QStringLiteral("select count(*) from RDV")), 0);
    Database a(archive);
    std::vector<QStringList> lignes;
    // Sorting by name puts ANCIEN at index 0 and VIEUX at index 1, whatever order they were moved
    // in.
    a.forEachRow(QStringLiteral("select Nom, Fauteuil, HeureDebut, Present, DateInv, RefRDV from RDV order by Nom"), {},
                 [&](const platform::db::Row& r) {
                     lignes.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)});
                 });
    a.close();
    // The lines below index the vector, so the test stops here unless exactly two rows were moved.
    ASSERT_EQ(lignes.size(), 2u);
    // Chair, time, presence and sortable date must all arrive unchanged; a true field reads as the
    // text "Vrai".
    EXPECT_EQ(lignes[1], (QStringList{"VIEUX", "2", "09:00:00", "Vrai", "20050114", "1"}));
    EXPECT_EQ(lignes[0][0], QStringLiteral("ANCIEN"));
    EXPECT_EQ(compte(Bases::CarnetRDV(), QStringLiteral("select count(*) from RDV")), 2);
}

TEST_F(DialoguesCarnet, AFailedPurgeMovesNothingAndRemovesTheNewArchive) {
    ajoute(QStringLiteral("VIEUX"), QStringLiteral("14/01/2005"), QStringLiteral("09:00"), QStringLiteral("09:30"), 1);
    const QString archive = QStringLiteral("C:\\Molvex\\Fichiers\\archive.mdb");
    // A template without the appointment table.
    Database z(Bases::ZeroRDV());
    // Without this table the rows have nowhere to go in the new archive, so the purge fails
    // partway.
    z.dropTable(QStringLiteral("RDV"));
    z.close();
    // The template is about to be used and then removed as a file, so the connections to it are
    // let go first.
    Database::releaseAll();
    // Called directly, the purge lets the database error through to its caller. The archive must
    // be gone and the row still in the book, so that a new try can use the same name.
    EXPECT_THROW(carnet::EnregistrePurge(QDate(2005, 1, 15), QStringLiteral("01"), archive), platform::db::DbError);
    EXPECT_FALSE(platform::fs::fileExists(archive));
    EXPECT_EQ(compte(Bases::CarnetRDV(), QStringLiteral("select count(*) from RDV")), 1);
    // No template at all: the window says so and nothing is moved.
    platform::fs::removeFile(Bases::ZeroRDV());
    services.expectModal(QStringLiteral("FrmPurger"), [&](Form& w) {
        auto& p = static_cast<FrmPurger&>(w);
        p.DateFinPurge->setText(QStringLiteral("15/01/2005"));
        services.expectFileChoice(archive);
        // Through the window the failure becomes a message instead of an exception. FrmQuit is not
        // expected, because a failed purge lets the book go on.
        services.expectMsgBox(QStringLiteral("La purge n'a pas été faite"));
        p.Command1->setValue(true);
    });
    entree().mnuPurger->click();
    EXPECT_FALSE(registre.ended());
    EXPECT_FALSE(platform::fs::fileExists(archive));
    EXPECT_EQ(compte(Bases::CarnetRDV(), QStringLiteral("select count(*) from RDV")), 1);
}
