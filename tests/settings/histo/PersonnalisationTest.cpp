// The practitioner's personal settings as the main window opens them: the letterhead lines, the
// numbered and named preferences, the history and practitioner colours, the converter and the about
// box.
#include "tests/mainwindow/DemarrageFixture.h"
#include "tests/support/LectureSeule.h"

#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "platform/fs/Paths.h"
#include "settings/CouleurPatientPraticien.h"
#include "settings/FrmApropos.h"
#include "settings/FrmConvertisseurs.h"
#include "settings/NouvellesPreferences.h"
#include "settings/ParamPerso.h"
#include "settings/Praticien.h"
#include "settings/TestCouleur1.h"
#include "settings/VersionInstallee.h"
#include "settings/preference.h"
#include "tests/support/Scenario.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>

using mainwindow::HistoBase;
using settings::CouleurPatientPraticien;
using settings::FrmApropos;
using settings::FrmConvertisseurs;
using settings::NouvellesPreferences;
using settings::ParamPerso;
using settings::TestCouleur1;
using settings::preference;

using namespace demarragetest;
using namespace platform::ui;
namespace Bases = common::Bases;

namespace {

// Reads one value through a connection of its own, so it sees what is stored and not what a window
// shows. A Null comes back as "<Null>", which keeps it apart from an empty text: a check against
// QString() therefore fails on a Null.
QString texte(const QString& fichier, const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichier);
    const Variant v = db.scalar(sql, p);
    return v.isNull() ? QStringLiteral("<Null>") : v.toText();
}


// Each test starts with the main window open on practitioner 01 and with a second practitioner,
// 02, just created. The second one is there so that a save made for 01 can be shown to leave the
// rows and columns of 02 alone.
class Personnalisation : public DemarrageMolvex {
protected:
    HistoBase* h = nullptr;
    void SetUp() override {
        DemarrageMolvex::SetUp();
        h = demarre(QSize(1024, 768));
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(settings::CreePraticien(QStringLiteral("02")), settings::CreationPraticien::Creee);
    }
    // Both flags are globals of the process, and the OK of the preferences sets them. They are
    // lowered here so that the next test starts from false whatever this one did.
    void TearDown() override {
        common::EtatFenetre.AffichageGris = false;
        common::EtatModesLignes.AutreMontantPermis = false;
        DemarrageMolvex::TearDown();
    }
    // The code is passed as a number, yet a row inserted with CodePrat '01' is counted as well:
    // the letterhead test expects 31 for practitioner 1 after such an insertion.
    int lignesEntete(int prat) {
        return texte(Bases::ParamImpression(), QStringLiteral("select count(*) from Parametres where CodePrat = ?"),
                     {prat})
            .toInt();
    }
    QString ligneEntete(int prat, int n) {
        return texte(Bases::ParamImpression(),
                     QStringLiteral("select LgPerso from Parametres where CodePrat = ? and NumLigne = ?"), {prat, n});
    }
};

TEST_F(Personnalisation, TheMenusOfTheseWindowsAreEnabledInBothLayouts) {
    for (Menu* m : {h->ParamPersonalise, h->menuNouvellesPreferences, h->menuParametrageCouleur, h->MenuCoulPrat,
                    h->MnuConvertisseur, h->apropos})
        EXPECT_TRUE(m->enabled()) << m->name().toStdString();
}

// The window is driven twice through the menu, first with OK and then with "Annuler", and the
// table is read directly after each. The texts typed are chosen to be altered easily: outer
// spaces, an apostrophe, accents and a line made of spaces only.
TEST_F(Personnalisation, TheLetterheadWindowWritesTheLinesTypedAndCancelWritesNothing) {
    // An old row of another style, and a row numbered outside 1 to 30: the save writes only the lines
    // typed, and leaves those rows as they were.
    execute(QStringLiteral("ParamImpression.mdb"),
            QStringLiteral("update Parametres set mode = '123', HautNom = 7 where CodePrat = 1 and NumLigne = 5"));
    execute(QStringLiteral("ParamImpression.mdb"),
            QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso) values ('01', 31, 'hors')"));
    services.expectModal(QStringLiteral("ParamPerso"), [](Form& w) {
        auto& p = static_cast<ParamPerso&>(w);
        EXPECT_EQ(p.caption(), QStringLiteral("Paramétrage Praticiens (Personalisé)"));
        EXPECT_EQ(p.ParamPerscodeprat->caption(), QStringLiteral("01"));
        EXPECT_EQ(p.LGParam.count(), 30);
        // The outer spaces are part of the layout of a letterhead and must come back untrimmed.
        // The apostrophe would end the literal if the text were put as it is into an SQL
        // statement.
        p.LGParam(3)->setText(QStringLiteral(" Dr Lefèvre d'Aubière "));
        p.LGParam(27)->setText(QStringLiteral("ligne 27"));
        p.LGParam(1)->setText(QStringLiteral("   "));
        emit p.cmdOK->click();
    });
    emit h->ParamPersonalise->click();
    EXPECT_FALSE(registre->isLoaded<ParamPerso>());
    EXPECT_EQ(lignesEntete(1), 31);
    // Of the 31 rows, two are left out of this count: row 5, whose mode is '123' and HautNom 7,
    // and row 31, inserted without any of these columns. The 29 others must still have the values
    // of their creation, so the save touches nothing but the text of the lines.
    EXPECT_EQ(texte(Bases::ParamImpression(),
                    QStringLiteral("select count(*) from Parametres where CodePrat = 1 and mode = '000' and HautNom = 0 "
                                   "and GaucheNom = 0 and ColNom = 0 and LgNom = 0 and HautDate = 0 and ColDate = 0 "
                                   "and LgDate = 0 and HautCpt = 0 and ColCpt = 0 and LgCpt = 0")),
              QStringLiteral("29"));
    EXPECT_EQ(texte(Bases::ParamImpression(),
                    QStringLiteral("select mode from Parametres where CodePrat = 1 and NumLigne = 5")),
              QStringLiteral("123"));
    EXPECT_EQ(ligneEntete(1, 3), QStringLiteral(" Dr Lefèvre d'Aubière "));
    EXPECT_EQ(ligneEntete(1, 27), QStringLiteral("ligne 27"));
    EXPECT_EQ(ligneEntete(1, 1), QStringLiteral("   "));
    EXPECT_EQ(ligneEntete(1, 2), QString());
    EXPECT_EQ(lignesEntete(2), 30);  // the other practitioner's rows stay

    // Read back as typed; "Annuler" writes nothing.
    services.expectModal(QStringLiteral("ParamPerso"), [](Form& w) {
        auto& p = static_cast<ParamPerso&>(w);
        EXPECT_EQ(p.LGParam(3)->text(), QStringLiteral(" Dr Lefèvre d'Aubière "));
        EXPECT_EQ(p.LGParam(27)->text(), QStringLiteral("ligne 27"));
        p.LGParam(3)->setText(QStringLiteral("autre"));
        emit p.cmdRetourHisto->click();
    });
    emit h->ParamPersonalise->click();
    EXPECT_EQ(ligneEntete(1, 3), QStringLiteral(" Dr Lefèvre d'Aubière "));
}

// Two failures of different kinds are provoked in one window: the file cannot be written at all,
// then one line is refused after others went in. In both cases the window must stay open with what
// was typed, so that the user can try again.
TEST_F(Personnalisation, ALetterheadSaveThatFailsKeepsTheFormerLinesAndTheTypedOnes) {
    execute(QStringLiteral("ParamImpression.mdb"),
            QStringLiteral("update Parametres set LgPerso = 'Cabinet du Parc' where CodePrat = 1 and NumLigne = 1"));
    services.expectModal(QStringLiteral("ParamPerso"), [this](Form& w) {
        auto& p = static_cast<ParamPerso&>(w);
        p.LGParam(1)->setText(QStringLiteral("Nouveau cabinet"));
        testsupport::lectureSeule(Bases::ParamImpression(), true);
        services.expectMsgBox(QStringLiteral("Les lignes d'entête n'ont pas été enregistrées : les précédentes restent."));
        emit p.cmdOK->click();
        testsupport::lectureSeule(Bases::ParamImpression(), false);
        EXPECT_TRUE(registre->isLoaded<ParamPerso>());
        EXPECT_EQ(p.LGParam(1)->text(), QStringLiteral("Nouveau cabinet"));
        // The last line longer than the column holds: refused once the others are written, and undone.
        p.LGParam(30)->setText(QString(300, QLatin1Char('x')));
        services.expectMsgBox(QStringLiteral("Les lignes d'entête n'ont pas été enregistrées : les précédentes restent."));
        emit p.cmdOK->click();
        EXPECT_TRUE(registre->isLoaded<ParamPerso>());
        emit p.cmdRetourHisto->click();
    });
    emit h->ParamPersonalise->click();
    EXPECT_EQ(lignesEntete(1), 30);
    EXPECT_EQ(ligneEntete(1, 1), QStringLiteral("Cabinet du Parc"));
}

TEST_F(Personnalisation, ThePreferencesOkSetsTheSpecificitiesMenuAndTheTwoFlagsForTheShownPractitioner) {
    // A practitioner's options are one column of the table, found by position: practitioner 1 is
    // field 2 and practitioner 2 is field 3. A Null gives -1, so that it passes neither for a No
    // (0) nor for a Yes (1) in the checks below.
    const auto option = [](int prat, int k) {
        Database db(Bases::FiPreference());
        const QString col = db.openRecordset(QStringLiteral("select * from Preference")).fieldName(prat + 1);
        const Variant v = db.scalar(QStringLiteral("select [%1] from Preference where numero = ?").arg(col), {k});
        return v.isNull() ? -1 : int(v.toBool());
    };
    // Practitioner 01 has option 13 set; the rows are stored out of their order.
    {
        Database db(Bases::FiPreference());
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update Preference set Prat01 = 1 where numero = 13")); });
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update Preference set Prat02 = 1 where numero = 7")); });
        // Deleting row 2 and inserting it again puts it after the others. A window that matched
        // its boxes to the rows by rank, and not by numero, would then show and store the answers
        // against the wrong options.
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Preference where numero = 2")); });
        db.execute(QStringLiteral("insert into Preference (numero, Libelle) values (2, 'deux')"));
    }
    ASSERT_TRUE(h->Mspecificite->enabled());
    services.expectModal(QStringLiteral("preference"), [](Form& w) {
        auto& p = static_cast<preference&>(w);
        EXPECT_EQ(p.CPPref->caption(), QStringLiteral("01"));
        ASSERT_EQ(p.CliCmDPreference.count(), 23);
        // The boxes are numbered from 1 like the options. Option 13 is displayed but its box is
        // disabled, so the user cannot change it, and the save must keep it at 1.
        for (int k = 1; k <= 23; ++k) EXPECT_EQ(p.CliCmDPreference(k)->value(), k == 13 ? 1 : 0) << k;
        EXPECT_FALSE(p.CliCmDPreference(13)->enabled());
        // With options 2, 20 and 22 set, OK has three effects beyond the table: the specificities
        // menu is disabled and both globals become true, at once and without a restart.
        p.CliCmDPreference(2)->setValue(1);
        p.CliCmDPreference(20)->setValue(1);
        p.CliCmDPreference(22)->setValue(1);
        emit p.CmdPreference->click();
    });
    emit h->pref->click();
    EXPECT_FALSE(h->Mspecificite->enabled());
    EXPECT_TRUE(common::EtatModesLignes.AutreMontantPermis);
    EXPECT_TRUE(common::EtatFenetre.AffichageGris);
    for (int k = 1; k <= 23; ++k) {
        // The expected set is the three options ticked plus 13, which was stored beforehand. All
        // 23 are read, so an option switched on or off by mistake shows up under its own number.
        EXPECT_EQ(option(1, k), k == 2 || k == 13 || k == 20 || k == 22 ? 1 : 0) << k;
        EXPECT_EQ(option(2, k), k == 7 ? 1 : 0) << k;  // the other column is never written
    }
    EXPECT_EQ(texte(Bases::FiPreference(), QStringLiteral("select Libelle from Preference where numero = 2")),
              QStringLiteral("deux"));

    // The main window greys at its next activation; cancel changes nothing.
    registre->activate(&form<FrmApropos>());
    // The grey background is applied when the main window is activated and not by the OK itself,
    // so another form has to take the activation first.
    registre->activate(h);
    EXPECT_EQ(h->backColor(), 0x00C0C0C0);
    services.expectModal(QStringLiteral("preference"), [](Form& w) {
        auto& p = static_cast<preference&>(w);
        // One option is switched on and another off before the cancel, so that a write in either
        // direction would show in the checks that follow.
        p.CliCmDPreference(15)->setValue(1);
        p.CliCmDPreference(20)->setValue(0);
        emit p.CmdAnnuler->click();
    });
    emit h->pref->click();
    EXPECT_FALSE(h->Mspecificite->enabled());
    EXPECT_TRUE(common::EtatModesLignes.AutreMontantPermis);
    EXPECT_EQ(option(1, 15), 0);
}

TEST_F(Personnalisation, PreferencesOfACodeWithoutAColumnOrAMissingRowAreRefusedWithAMessage) {
    // No modal window is announced to the services here: the click must end with the message
    // alone. The same goes for the missing row 17 below, which is noticed before the window is
    // shown, so that no box appears without a stored option behind it.
    h->ChangePraticienEnCours(QStringLiteral("21"));
    services.expectMsgBox(QStringLiteral("seuls les codes 01 à 20 en ont"));
    emit h->pref->click();
    h->ChangePraticienEnCours(QStringLiteral("01"));
    execute(QStringLiteral("FiPreference.mdb"), QStringLiteral("delete from Preference where numero = 17"));
    services.expectMsgBox(QStringLiteral("La préférence n° 17 manque"));
    emit h->pref->click();
    EXPECT_FALSE(registre->isLoaded<preference>());
}

TEST_F(Personnalisation, NamedPreferencesAreStoredOnceForThePractitionerTheyWereLoadedFor) {
    // The table name goes into the text of the query because SQL parameters can stand for values
    // only, not for names.
    const auto lignes = [](const QString& table) {
        return texte(Bases::PreferencesKORSA(), QStringLiteral("select count(*) from %1").arg(table)).toInt();
    };
    emit h->menuNouvellesPreferences->click();
    NouvellesPreferences* n = registre->loaded<NouvellesPreferences>();
    ASSERT_NE(n, nullptr);
    // The window is not modal, so the main window stays usable and may move to another
    // practitioner while the answers are still on the screen. The save therefore has to go by the
    // practitioner kept since the opening.
    EXPECT_FALSE(n->isModal());
    EXPECT_EQ(n->lblPraticien->caption(), QStringLiteral("Praticien n° 01"));
    EXPECT_FALSE(n->CmuAuto->visible());
    // With nothing stored yet, the options start unticked and the first quotation model is the one
    // chosen.
    for (CheckBox* c : {n->AutreActeVIde, n->Recu, n->ModifPat, n->AfficheSolde}) EXPECT_EQ(c->value(), 0);
    EXPECT_TRUE(n->Devis1->value());
    n->Recu->setValue(1);
    // The main window moves to practitioner 02 meanwhile: the answers stay 01's.
    h->ChangePraticienEnCours(QStringLiteral("02"));
    emit n->btn_enreg->click();
    EXPECT_FALSE(registre->isLoaded<NouvellesPreferences>());
    // Each option has a table of its own, with one row for a practitioner. The first save creates
    // a row in all thirteen tables, including those of the options left unticked.
    for (const char* t : {"AutreActeVide", "PrefReglement", "ModifActe", "ImpressionLigneCommentaire",
                          "ImpressionLigneCommentaire2", "ImpressionLigneCommentaire3", "LigneCommNoteHonnoraire",
                          "AfficheSolde", "ImprimeDouble", "DevisDouble", "Recu", "ModifPatient", "Devis"})
        EXPECT_EQ(lignes(QString::fromUtf8(t)), 1) << t;
    EXPECT_EQ(texte(Bases::PreferencesKORSA(), QStringLiteral("select CodePraticien from Recu")), QStringLiteral("01"));
    // The answer is read back as a word: "Vrai" for the box ticked, "Faux" for AfficheSolde, which
    // was left alone.
    EXPECT_EQ(texte(Bases::PreferencesKORSA(), QStringLiteral("select ValeurBoolean from Recu")), QStringLiteral("Vrai"));
    EXPECT_EQ(texte(Bases::PreferencesKORSA(), QStringLiteral("select ValeurBoolean from AfficheSolde")),
              QStringLiteral("Faux"));
    EXPECT_EQ(texte(Bases::PreferencesKORSA(), QStringLiteral("select DEVIS from Devis")), QStringLiteral("1"));

    // A model of 4 selects none and stays; storing again adds no row.
    h->ChangePraticienEnCours(QStringLiteral("01"));
    // The window has boxes for models 1 to 3 only. With 4 stored, none can be ticked, and the save
    // must then leave the 4 in place and not replace it by a default.
    execute(QStringLiteral("PreferencesKORSA.mdb"), QStringLiteral("update Devis set DEVIS = 4"));
    emit h->menuNouvellesPreferences->click();
    n = registre->loaded<NouvellesPreferences>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Recu->value(), 1);
    EXPECT_FALSE(n->Devis1->value() || n->Devis2->value() || n->Devis3->value());
    emit n->btn_enreg->click();
    EXPECT_EQ(lignes(QStringLiteral("Recu")), 1);
    EXPECT_EQ(texte(Bases::PreferencesKORSA(), QStringLiteral("select DEVIS from Devis")), QStringLiteral("4"));
}

TEST_F(Personnalisation, HistoryColoursDefaultChooseStoreAndTheDialogsCancelLeavesTheBox) {
    // An old row: RAAF Null, and a colour that cannot be read; the save writes the colours changed.
    execute(QStringLiteral("Paramcouleurs.mdb"),
            QStringLiteral("insert into Couleur (NumPrat, RAS, RAP, RASV, RAPV, RC, RR, RP) "
                           "values ('1', 100, 200, 300, 400, 500, 600, 700)"));
    execute(QStringLiteral("Paramcouleurs.mdb"), QStringLiteral("update Couleur set RAAF = 'rouge'"));
    services.expectModal(QStringLiteral("TestCouleur1"), [this](Form& w) {
        auto& t = static_cast<TestCouleur1&>(w);
        EXPECT_EQ(t.Pratencours1->text(), QStringLiteral("01"));
        // Three sources of a colour are seen here. RAS shows its stored 100, RAAF holds 'rouge',
        // which is no number, and falls back to its default 255, and Entente, for which the
        // inserted row gave no value, shows its default 16761024.
        EXPECT_EQ(t.RAS->backColor(), 100);
        EXPECT_EQ(t.RAAF->backColor(), 255);
        EXPECT_EQ(t.Entente->backColor(), 16761024);
        EXPECT_EQ(t.TestCouleur->textMatrix(9, 0), QStringLiteral("Actes à Faire"));
        EXPECT_EQ(t.TestCouleur->textMatrix(0, 0), QStringLiteral("Type de Ligne Historique"));
        // An empty choice stands for the colour dialog being cancelled: the box of RC must keep
        // the 500 it was read with.
        services.expectColorChoice(std::nullopt);
        emit t.btn_comm->click();
        EXPECT_EQ(t.RC->backColor(), 500);
        services.expectColorChoice(0x00123456);
        emit t.btn_prescrip->click();
        EXPECT_EQ(t.RP->backColor(), 0x00123456);
        emit t.btn_enregis->click();
    });
    emit h->menuParametrageCouleur->click();
    // The old row is numbered '1' while the window works with '01'. The save has to take them for
    // the same practitioner and edit that row; comparing them as texts would add a second one.
    EXPECT_EQ(texte(Bases::Paramcouleurs(), QStringLiteral("select count(*) from Couleur")), QStringLiteral("1"));
    EXPECT_EQ(texte(Bases::Paramcouleurs(), QStringLiteral("select NumPrat from Couleur")), QStringLiteral("1"));
    // The box showed the default 255, but the user did not change it. Storing what the boxes show,
    // and not just what was changed, would have replaced 'rouge' by 255.
    EXPECT_EQ(texte(Bases::Paramcouleurs(), QStringLiteral("select RAAF from Couleur")), QStringLiteral("rouge"));
    EXPECT_EQ(texte(Bases::Paramcouleurs(), QStringLiteral("select RAS from Couleur")), QStringLiteral("100"));
    EXPECT_EQ(texte(Bases::Paramcouleurs(), QStringLiteral("select RP from Couleur")),
              QString::number(0x00123456));

    // "Par défaut" stores nothing by itself; Escape leaves the window as a cancel would.
    services.expectModal(QStringLiteral("TestCouleur1"), [](Form& w) {
        auto& t = static_cast<TestCouleur1&>(w);
        // The default colours reach the boxes only: RAS turns to 11206653 on the screen, and the
        // table still gives 100 once the window has been left without saving.
        emit t.btn_pardefaut->click();
        EXPECT_EQ(t.RAS->backColor(), 11206653);
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the window must already be hidden on
        // the next line.
        QCoreApplication::sendEvent(&t, &echap);
        EXPECT_FALSE(t.isVisible());
    });
    emit h->menuParametrageCouleur->click();
    EXPECT_EQ(texte(Bases::Paramcouleurs(), QStringLiteral("select RAS from Couleur")), QStringLiteral("100"));
}

TEST_F(Personnalisation, PractitionerColoursListEveryPractitionerAndStoringTwiceEditsOneRow) {
    execute(QStringLiteral("Param.mdb"), QStringLiteral("update Praticien set Nom = 'Martin', Prenom = 'Élise' "
                                                        "where codeprat = '01'"));
    services.expectModal(QStringLiteral("CouleurPatientPraticien"), [this](Form& w) {
        auto& c = static_cast<CouleurPatientPraticien&>(w);
        EXPECT_EQ(c.Label1->caption(), QStringLiteral("Praticien n° 01"));
        // The grid has one row above the list and an empty one below it: 2 rows with no colour
        // stored, and 4 in the second opening, when practitioners 01 and 07 have one.
        EXPECT_EQ(c.TestCouleur->rows(), 2);
        services.expectColorChoice(0x0000FF00);
        emit c.btn_changersoin->click();
        emit c.btn_enregis->click();
        // Cancelling the second choice keeps the green of the first one. The save that follows
        // stores the same colour again, and the count at the end of the test shows that it edited
        // the row and added none.
        services.expectColorChoice(std::nullopt);
        emit c.btn_changersoin->click();
        EXPECT_EQ(c.CouleurDuPrat->backColor(), 0x0000FF00);
        emit c.btn_enregis->click();
        EXPECT_TRUE(registre->isLoaded<CouleurPatientPraticien>());
        // Saving leaves this window open, so the handler has to unload it for the modal call to
        // end.
        c.unload();
    });
    emit h->MenuCoulPrat->click();
    execute(QStringLiteral("CouleurPraticien.mdb"),
            QStringLiteral("insert into LesCouleurs (CodePraticien, couleur) values ('07', 255)"));
    services.expectModal(QStringLiteral("CouleurPatientPraticien"), [](Form& w) {
        auto& c = static_cast<CouleurPatientPraticien&>(w);
        EXPECT_EQ(c.CouleurDuPrat->backColor(), 0x0000FF00);
        ASSERT_EQ(c.TestCouleur->rows(), 4);
        EXPECT_EQ(c.TestCouleur->textMatrix(1, 0), QStringLiteral("Praticien n° 01 Dr Martin Élise"));
        // Practitioner 07 has a colour but no name to show, so the label stops after the number
        // and its space.
        EXPECT_EQ(c.TestCouleur->textMatrix(2, 0), QStringLiteral("Praticien n° 07 "));
        EXPECT_EQ(c.TestCouleur->textMatrix(3, 0), QString());
        c.unload();
    });
    emit h->MenuCoulPrat->click();
    EXPECT_EQ(texte(Bases::CouleurPraticien(), QStringLiteral("select count(*) from LesCouleurs where CodePraticien = '01'")),
              QStringLiteral("1"));
}

TEST_F(Personnalisation, TheConverterConvertsAtEachKeyAndTheAboutBoxShowsTheInstalledVersion) {
    struct Cas {
        bool euros;
        const char* tape;
        const char* autre;
    };
    // One euro is worth 6.55957 francs and results are rounded to two decimals: 100 / 6.55957 =
    // 15.2449 gives "15,24", 15.24 x 6.55957 = 99.968 gives "99,97", and 12 x 6.55957 = 78.715
    // gives "78,71". A final zero is dropped: 65.5957 rounds to 65.60 and is shown as "65,6".
    const Cas cas[] = {{false, "100", "15,24"}, {true, "15,24", "99,97"}, {true, "10", "65,6"}, {true, "12.", "78,71"}};
    for (const Cas& c : cas) {
        services.expectModal(QStringLiteral("FrmConvertisseurs"), [&](Form& w) {
            auto& f = static_cast<FrmConvertisseurs&>(w);
            TextBox* tape = c.euros ? f.TxtEuros : f.TxtFrancs;
            TextBox* autre = c.euros ? f.TxtFrancs : f.TxtEuros;
            tape->setText(QString::fromUtf8(c.tape));
            // Setting the text does not stand for a key press, so the handler of the released key
            // is called directly, on the side being typed in.
            c.euros ? f.TxtEuros_KeyUp() : f.TxtFrancs_KeyUp();
            EXPECT_EQ(autre->text(), QString::fromUtf8(c.autre)) << c.tape;
            // A point typed as the decimal separator is turned into a comma in the box itself, and
            // the amount "12," already converts as 12.
            if (QString::fromUtf8(c.tape).endsWith(QLatin1Char('.'))) {
                EXPECT_EQ(tape->text(), QStringLiteral("12,"));
            }
            auto touche = [&](const char* texte) {
                tape->setText(QString::fromUtf8(texte));
                c.euros ? f.TxtEuros_KeyUp() : f.TxtFrancs_KeyUp();
            };
            // Emptied, or the start of an amount: nothing said, the other box keeps its result.
            for (const char* debut : {"", "-", " , "}) touche(debut);
            EXPECT_TRUE(services.verify());
            // No amount (a text, a third decimal, beyond what a box takes): told once, the focus on the box, the
            // other box as it was; the key that closed the message, on the same text, tells nothing more.
            for (const char* faux : {"abc", "12,345", "100000"}) {
                services.expectMsgBox(QStringLiteral("Ce n'est pas un chiffre : tapez un montant de -15 244,90 à "
                                                     "99 999,99, deux décimales au plus."));
                touche(faux);
                EXPECT_TRUE(services.verify()) << faux;
                EXPECT_EQ(f.focusWidget(), tape->widget()) << faux;
                touche(faux);
                EXPECT_EQ(autre->text(), QString::fromUtf8(c.autre)) << faux;
            }
            EXPECT_TRUE(services.verify());
            emit f.cmdAnnuler->click();
        });
        emit h->MnuConvertisseur->click();
    }

    // The workstation's version, even when the shared one is newer; an empty table shows none.
    execute(QStringLiteral("Version.MDB"), QStringLiteral("update Version set Version_logiciel = '99.9'"));
    // The program folder is a global of the process. It is kept here and put back at the end, or
    // later tests would look for their files under C:\Poste.
    const QString programme = common::EtatChemins.CheminProgramme;
    common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Poste");
    QDir().mkpath(platform::fs::nativePath(QStringLiteral("C:\\Poste\\Fichiers")));
    {
        Database db(QStringLiteral("C:\\Poste\\Fichiers\\Version.MDB"), Database::OpenMode::Create);
        platform::db::TableDef t;
        t.name = QStringLiteral("Version");
        t.fields = {platform::db::FieldDef(QStringLiteral("Version_logiciel"), platform::db::JetType::Text)};
        db.createTable(t);
        db.execute(QStringLiteral("insert into Version (Version_logiciel) values ('3.0')"));
    }
    // The first pass shows the version stored and then empties the table, which sets up the second
    // pass, where the label must be empty. The 99.9 put in the other Version.MDB must appear in
    // neither.
    for (const char* attendu : {"3.0", ""}) {
        services.expectModal(QStringLiteral("FrmApropos"), [&](Form& w) {
            auto& a = static_cast<FrmApropos&>(w);
            EXPECT_EQ(a.LblVersion->caption(), QStringLiteral("Version du logiciel Molvex :"));
            EXPECT_EQ(a.LblNumeroVersion->caption(), QString::fromUtf8(attendu));
            emit a.Label1->click();
        });
        emit h->apropos->click();
        Database db(QStringLiteral("C:\\Poste\\Fichiers\\Version.MDB"));
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Version")); });
    }
    common::EtatChemins.CheminProgramme = programme;
}

}  // namespace
