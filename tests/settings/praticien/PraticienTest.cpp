// The practitioner's standard settings as a new user meets them: the choice window, the creation,
// the record editor and its save, the card, the access code; then the practice window and the
// password change; two workstations at once.
#include "common/donnees/Bases.h"
#include "common/donnees/MotDePasse.h"
#include "common/donnees/Preferences.h"
#include "common/passerelles/CodeWebFSE.h"
#include "common/passerelles/ReglesPlanBouche.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/claims/CardFormats.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "schema/Practice.h"
#include "settings/Cabinet.h"
#include "settings/CouleursHistorique.h"
#include "settings/FparamNoPrat.h"
#include "settings/Fpass.h"
#include "settings/LignesEntete.h"
#include "settings/ModifMotPasse.h"
#include "settings/MotsDePasse.h"
#include "settings/NouvellesPreferences.h"
#include "settings/PARAMPR.h"
#include "settings/ParamPerso.h"
#include "settings/ParametrageCabinet.h"
#include "settings/Praticien.h"
#include "settings/PreferencesNommees.h"
#include "settings/TestCouleur1.h"
#include "settings/preference.h"
#include "tests/support/Construction.h"
#include "tests/support/Modele.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>

using settings::preference;

namespace Bases = common::Bases;
using common::EtatChemins;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using common::LitCodeWebFSE;
using common::VerifieMotDePasse;
using platform::db::DbError;
using settings::CreationPraticien;
using settings::CreePraticien;
using settings::FichierModImp;
using settings::FparamNoPrat;
using settings::ModifMotPasse;
using settings::ParametrageCabinet;
using settings::PARAMPR;

using namespace platform::ui;
using platform::Variant;
using platform::db::Database;

namespace {

// A picture of the window for a look, when MOLVEX_SCREENS names a folder.
void capture(QWidget& w, const char* nom) {
    // Without the variable nothing is drawn or written, so an ordinary run leaves no picture
    // behind.
    const QString dossier = qEnvironmentVariable("MOLVEX_SCREENS");
    if (!dossier.isEmpty()) w.grab().save(dossier + QLatin1Char('/') + QString::fromUtf8(nom) + QStringLiteral(".png"));
}
// The path is given in its Windows form and translated for the system the tests run on. A file
// that cannot be opened gives "<absent>", which keeps it apart from an empty file.
QByteArray octets(const QString& cheminWindows) {
    QFile f(platform::fs::nativePath(cheminWindows));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}
// Opens the database anew for each count, so the figure comes from what is stored and not from an
// open window.
long long compte(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(base);
    return db.scalar(sql, p).toLong();
}
// A Null is returned as "<null>" and not as an empty text. Queries that should treat both alike
// say so themselves with coalesce.
QString valeur(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(base);
    const Variant v = db.scalar(sql, p);
    return v.isNull() ? QStringLiteral("<null>") : v.toText();
}
// Three act codes of practitioner 1.
void catalogueDuPraticien1() {
    Database db(Bases::Fisoin());
    // The code D'AC contains an apostrophe, so the copy of the catalogue made at a creation fails
    // on it if codes are put into the SQL text without being quoted.
    for (const char* code : {"SC12", "HBLD", "D'AC"})
        db.execute(QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet, complet2) "
                                  "values (1, ?, 'Soin', '', 'x')"),
                   {Variant(QString::fromUtf8(code))});
}

using Settings = testsupport::WindowPracticeTest<>;

// The choice window is shown twice. The first time every refusal is tried, and the count of
// practitioners must still be 1 afterwards; the second time the creation is confirmed and the rows
// it leaves are read in each database.
TEST_F(Settings, TheChoiceRefusesTypedCodesAndCreatesTheNextPractitionerOnlyOnYes) {
    catalogueDuPraticien1();
    FparamNoPrat& choix = form<FparamNoPrat>();
    services->expectModal(QStringLiteral("FparamNoPrat"), [&](Form&) {
        // One practitioner exists, yet two codes are listed: the last one, 02, is the next free
        // code, and choosing it is how a creation is asked for.
        ASSERT_EQ(choix.CPnoprat->listCount(), 2);
        EXPECT_EQ(choix.CPnoprat->list(0), QStringLiteral("01"));
        EXPECT_EQ(choix.CPnoprat->list(1), QStringLiteral("02"));
        EXPECT_EQ(choix.CPnoprat->text(), QStringLiteral("01"));
        capture(choix, "FparamNoPrat");
        // Only an exact entry of the list is accepted: "5" is not in it, "01 " differs from "01"
        // by its final space, and the empty text chooses nothing.
        for (const char* tape : {"5", "01 ", ""}) {
            services->expectMsgBox(
                QStringLiteral("Vous ne devez pas saisir le numéro du Praticien !\nVous devez le "
                               "sélectionner dans la liste."));
            choix.CPnoprat->setText(QString::fromUtf8(tape));
            choix.cmdOK_Click();
            EXPECT_TRUE(choix.isVisible()) << tape;
        }
        // No: nothing written.
        choix.CPnoprat->setText(QStringLiteral("02"));
        services->expectMsgBox(QStringLiteral("Voulez-vous créer un nouveau Praticien ?"), vbNo);
        choix.cmdOK_Click();
    });
    choix.show(vbModal);
    EXPECT_EQ(compte(Bases::Param(), QStringLiteral("select count(*) from Praticien")), 1);

    // Yes: the rows of the creation, and the editor opens empty; cancelling it keeps the rows.
    services->expectModal(QStringLiteral("FparamNoPrat"), [&](Form&) {
        choix.CPnoprat->setText(QStringLiteral("02"));
        services->expectMsgBox(QStringLiteral("Voulez-vous créer un nouveau Praticien ?"), vbYes);
        services->expectModal(QStringLiteral("PARAMPR"), [&](Form& w) {
            auto& e = static_cast<PARAMPR&>(w);
            EXPECT_EQ(e.PPcodeprat->caption(), QStringLiteral("02"));
            EXPECT_EQ(e.PPNom->text(), QString());
            // The product account already starts with the 7 it must begin with, so the user has
            // only to complete it.
            EXPECT_EQ(e.ComptePAssocie->text(), QStringLiteral("7"));
            EXPECT_EQ(e.images->listCount(), 21);
            // The lists are filled, but nothing is selected as long as the practitioner has not
            // been saved with a choice.
            EXPECT_EQ(e.images->listIndex(), -1);
            EXPECT_EQ(e.LogicielsCaméra->listIndex(), -1);
            EXPECT_EQ(e.images->list(19), QStringLiteral("MédiaDent"));
            capture(e, "PARAMPR_nouveau");
            // The creation was stored before the editor opened. Cancelling the editor gives up
            // what was typed in it and not the practitioner, as the count below shows.
            e.btn_annul_Click();
        });
        choix.cmdOK_Click();
    });
    choix.show(vbModal);
    EXPECT_EQ(compte(Bases::Param(), QStringLiteral("select count(*) from Praticien where codeprat = '02'")), 1);
    // In this SQL the & operator takes a Null for an empty text. The six zeros thus come from tnp
    // and me9 together, and Nom adds nothing to them.
    EXPECT_EQ(valeur(Bases::Param(), QStringLiteral("select tnp & me9 & Nom from Praticien where "
                                                    "codeprat = '02'")),
              QStringLiteral("000000"));
    // Counting distinct numbers within 1 to 30 and finding 30 proves that each line exists. clng
    // makes the comparison numeric, so that it does not depend on whether the code is written '2'
    // or '02'.
    EXPECT_EQ(compte(Bases::ParamImpression(),
                     QStringLiteral("select count(distinct NumLigne) from Parametres where clng(CodePrat) = 2 and "
                                    "mode = '000' and HautNom = 0 and NumLigne between 1 and 30")),
              30);
    EXPECT_EQ(compte(Bases::Fisoin(), QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 2")),
              3);
    // A creation writes neither the claims row nor the file of the printing mode. Both appear with
    // the first save made in the editor.
    EXPECT_EQ(compte(Bases::Teletrans(), QStringLiteral("select count(*) from Teletrans")), 0);
    EXPECT_EQ(octets(FichierModImp(QStringLiteral("02"))), QByteArray("<absent>"));
    EXPECT_EQ(valeur(Bases::Fisoin(), QStringLiteral("select complet2 from fisoinparprat where numeroPraticien = 2 "
                                                     "and code = 'D''AC'")),
              QStringLiteral(" "));
}

TEST_F(Settings, ACodeCreatedMeanwhileElsewhereIsToldAndNothingIsWritten) {
    // Practitioner 03 is created while 02 does not exist. The window then ends its list with 04,
    // one after the highest code in use.
    EXPECT_EQ(CreePraticien(QStringLiteral("03")), CreationPraticien::Creee);
    FparamNoPrat& choix = form<FparamNoPrat>();
    services->expectModal(QStringLiteral("FparamNoPrat"), [&](Form&) {
        // "04" is offered; another workstation creates it before the confirmation is answered.
        ASSERT_EQ(choix.CPnoprat->list(choix.CPnoprat->listCount() - 1), QStringLiteral("04"));
        choix.CPnoprat->setText(QStringLiteral("04"));
        // The answer is computed while the question is on the screen: the function first creates
        // 04, as another workstation would, and only then says yes. The window's own creation
        // therefore finds the code taken.
        services->expectMsgBox(QStringLiteral("Voulez-vous créer un nouveau Praticien ?"), [] {
            EXPECT_EQ(CreePraticien(QStringLiteral("04")), CreationPraticien::Creee);
            return vbYes;
        });
        services->expectMsgBox(QStringLiteral("vient d'être créé sur un autre poste"));
        choix.cmdOK_Click();
        EXPECT_TRUE(choix.isVisible());
        // After the message the list has been read again and offers 05, so the user can go on in
        // the same window.
        EXPECT_EQ(choix.CPnoprat->list(choix.CPnoprat->listCount() - 1), QStringLiteral("05"));
        choix.cmdAnnuler_Click();
    });
    choix.show(vbModal);
    // Had the refused creation written its lines too, practitioner 4 would have 60 of them.
    EXPECT_EQ(compte(Bases::ParamImpression(), QStringLiteral("select count(*) from Parametres where CodePrat = 4")),
              30);
    // Twenty practitioners: no twenty-first is offered.
    for (int n = 5; n <= 20; ++n) CreePraticien(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    // Once code 20 is taken, the next code is empty, and that is how the window knows it has no
    // creation to offer.
    EXPECT_TRUE(settings::LitChoixPraticiens().suivant.isEmpty());
}

// A practitioner created on the installer's new practice has practitioner 01's starter catalogue and chart
// rules, so his acts are drawn from the first day; a rule he already had stays his.
class SettingsPremierJour : public Settings {
protected:
    // Starts from the installer's practice, whose practitioner 01 already has acts and chart rules
    // to pass on, where the other tests insert the few acts they need.
    schema::PracticeSetup installation() const override { return testsupport::InstallationDepart(); }
};

TEST_F(SettingsPremierJour, ANewPractitionerGetsTheCatalogueAndTheChartRulesOfPractitioner01) {
    {
        Database db(Bases::ParamPlanBouche());
        // This rule is stored for code 02 before the practitioner exists. The creation must leave
        // it as it is, although 01 has a rule for the same act.
        db.execute(QStringLiteral("insert into ActeTraitement (code, NumPrat, TypeActe, couleur) values "
                                  "('CCM', '02', 'Richmonds', 65280)"));
        db.execute(QStringLiteral("insert into Matières (Matières, MatièresEntières, NumPrat, couleur) values "
                                  "('Or', 'Or', '01', 33023)"));
    }
    const long long catalogue =
        compte(Bases::Fisoin(), QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 1"));
    // Guards the comparison below: with an empty catalogue, 0 rows copied out of 0 would pass for
    // a success.
    ASSERT_GT(catalogue, 20);
    ASSERT_EQ(CreePraticien(QStringLiteral("02")), CreationPraticien::Creee);
    EXPECT_EQ(compte(Bases::Fisoin(), QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 2")),
              catalogue);
    EXPECT_EQ(valeur(Bases::Fisoin(), QStringLiteral("select complet2 from fisoinparprat where numeroPraticien = 2 "
                                                     "and code = 'CCM'")),
              QStringLiteral("Couronne céramo-métallique"));
    // The counts are equal in ActeTraitement too, where 02 already had a rule for CCM: that rule
    // stands in place of the copy. Adding the copy beside it would give 02 one row more than 01.
    for (const char* table : {"Actes", "ActeInitialisation", "ActeTraitement"}) {
        const QString t = QString::fromUtf8(table);
        EXPECT_EQ(compte(Bases::ParamPlanBouche(), QStringLiteral("select count(*) from %1 where NumPrat = '02'").arg(t)),
                  compte(Bases::ParamPlanBouche(), QStringLiteral("select count(*) from %1 where NumPrat = '01'").arg(t)))
            << table;
    }
    const auto regle = common::LitReglePlanBouche(common::VuePlanBouche::Actes, QStringLiteral("CCM"), "02");
    ASSERT_TRUE(regle);
    EXPECT_EQ(regle->TypeActe, QStringLiteral("Couronnes"));
    // The two views are read for the same act: in the first, 02 has received the copied type
    // "Couronnes", while in the treatment view he still has "Richmonds", his own.
    EXPECT_EQ(common::LitReglePlanBouche(common::VuePlanBouche::Traitement, QStringLiteral("CCM"), "02")->TypeActe,
              QStringLiteral("Richmonds"));
    // The colour 33023 was stored for 01 only, so reading it for 02 shows that the materials are
    // handed on as well.
    EXPECT_EQ(common::LitMatierePlanBouche(common::VuePlanBouche::Actes, QStringLiteral("Or"), "02")->couleur, 33023);
}

// The editor of practitioner "02" just created, as the choice window opens it.
class Editeur : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        ASSERT_EQ(CreePraticien(QStringLiteral("02")), CreationPraticien::Creee);
    }
    // A practitioner never saved has no product account: "7" is typed, as the editor requires.
    PARAMPR& ouvre() {
        PARAMPR& e = form<PARAMPR>();
        // The result of the reading is used without a test, so practitioner 02 must exist at this
        // point. SetUp creates him, and a test that deletes his row must not call ouvre() after
        // that.
        e.charge(*settings::LitParametresPraticien(QStringLiteral("02")));
        if (e.ComptePAssocie->text().isEmpty()) e.ComptePAssocie->setText(QStringLiteral("7"));
        return e;
    }
    // Enters the box before changing its text, as a user does, so that whatever the window does on
    // gotFocus has been done.
    void tape(TextBox* b, const QString& texte) {
        emit b->gotFocus();
        b->setText(texte);
    }
};

// Follows one practitioner through three openings of the editor: a first save with awkward values,
// a second that changes nothing, and a third whose file cannot be written. Each save is checked in
// the stores themselves, and the reopenings check that the boxes show the same values.
TEST_F(Editeur, TheInputLimitsUndoATooLongTextAndTheSaveKeepsEveryValueByItsRule) {
    PARAMPR& e = ouvre();
    tape(e.PPNom, QStringLiteral("D'ÉTIENNE-MARTINEAU"));  // 19
    e.PPNom->setText(e.PPNom->text() + QStringLiteral("X"));
    e.PPNom->setText(e.PPNom->text() + QStringLiteral("Y"));  // the 21st
    // The box holds 20 characters. The X is the twentieth and stays, the Y is undone as a whole,
    // and the accented letter counts as one character.
    EXPECT_EQ(e.PPNom->text(), QStringLiteral("D'ÉTIENNE-MARTINEAUX"));
    EXPECT_TRUE(services->sentKeys().contains(QStringLiteral("{TAB}")));
    e.PPnoradio->setText(QStringLiteral("123456789012345"));
    e.PPnoradio->setText(QStringLiteral("1234567890123456"));
    EXPECT_EQ(e.PPnoradio->text(), QStringLiteral("123456789012345"));
    // Fifteen characters fit in this box and the sixteenth is undone. A single beep has been heard
    // since the test began, counting the too-long name typed before.
    EXPECT_EQ(services->beeps(), 1);

    // The product account must begin with 7.
    tape(e.ComptePAssocie, QStringLiteral("606"));
    services->expectMsgBox(QStringLiteral("Vous devez saisir un compte de produit, commençant par 7"));
    e.btn_go_Click();
    EXPECT_TRUE(e.isLoaded());

    // The space is dropped and the account is filled with zeros up to seven digits: " 706" is
    // stored as "7060000".
    tape(e.ComptePAssocie, QStringLiteral(" 706"));
    tape(e.PPPrenom, QStringLiteral("Zoé"));
    tape(e.ppmessage6, QStringLiteral("Conventionné secteur 1, rue de l'Église"));
    // A text that is no number does not block the save: 13 is stored in its place.
    e.txtNbLignesHisto->setText(QStringLiteral("douze"));
    e.ReperRvg->setText(QStringLiteral("  C:\\Radios\\Zoé  "));
    e.images->setListIndex(7);
    e.LogicielCompta->setText(QStringLiteral("EBP"));
    e.txtCodeFSE->setText(QStringLiteral("S3cret-Accès"));
    e.cmbNumFact->setText(QStringLiteral("781234567"));
    // A value other than 13 is put in the session first, so that the check after the save proves
    // that the save changed it.
    EtatPraticien.NbLignesHistoPrat = 20;
    e.btn_go_Click();
    EXPECT_FALSE(e.isLoaded());
    EXPECT_EQ(EtatPraticien.NbLignesHistoPrat, 13);

    const QString prat = QStringLiteral("select %1 from Praticien where codeprat = '02'");
    EXPECT_EQ(valeur(Bases::Param(), prat.arg(QStringLiteral("ProduitAss"))), QStringLiteral("7060000"));
    EXPECT_EQ(valeur(Bases::Param(), prat.arg(QStringLiteral("CheminSauvegarde"))), QStringLiteral("c:\\"));
    EXPECT_EQ(valeur(Bases::Param(), prat.arg(QStringLiteral("NbLignesHisto"))), QStringLiteral("13"));
    EXPECT_EQ(valeur(Bases::Param(), prat.arg(QStringLiteral("Nom"))), QStringLiteral("D'ÉTIENNE-MARTINEAUX"));
    // An empty reader name is stored as one space.
    EXPECT_EQ(valeur(Bases::Teletrans(), QStringLiteral("select Lecteur from Teletrans where codeprat = '02'")),
              QStringLiteral(" "));
    EXPECT_EQ(valeur(Bases::LogicielCompta(), QStringLiteral("select NomLogiciel from Logiciel where codeprat = '02'")),
              QStringLiteral("EBP"));
    // The file gets the folder without its outer spaces, between quotes, with one byte for the
    // accented letter (é is E9) and a Windows line end. The reopened editor shows the spaces
    // again, so it does not take the folder from this file.
    EXPECT_EQ(octets(settings::FichierRepRvg(QStringLiteral("02"))), QByteArray("\"C:\\Radios\\Zo\xe9\"\r\n"));
    EXPECT_EQ(octets(FichierModImp(QStringLiteral("02"))), QByteArray("0\r\n"));

    // The access code: never in clear in the database's bytes, given back to the claims.
    EXPECT_FALSE(octets(Bases::Teletrans()).contains("S3cret"));
    EXPECT_EQ(LitCodeWebFSE(QStringLiteral("02")), QStringLiteral("S3cret-Accès"));
    // In Qt's permission flags, 0x0077 covers the rights of the group and of the others. The
    // result must be 0: the file of the key is for its owner alone.
    EXPECT_EQ(QFile(platform::fs::nativePath(common::CheminCleTeletrans())).permissions() & 0x0077, 0);

    // Reopening shows every value saved; the access code box stays empty, and saving it empty keeps it.
    PARAMPR& r = ouvre();
    EXPECT_EQ(r.PPNom->text(), QStringLiteral("D'ÉTIENNE-MARTINEAUX"));
    EXPECT_EQ(r.PPPrenom->text(), QStringLiteral("Zoé"));
    EXPECT_EQ(r.ppmessage6->text(), QStringLiteral("Conventionné secteur 1, rue de l'Église"));
    EXPECT_EQ(r.ComptePAssocie->text(), QStringLiteral("7060000"));
    EXPECT_EQ(r.txtNbLignesHisto->text(), QStringLiteral("13"));
    EXPECT_EQ(r.txtCheminSauvegarde->text(), QStringLiteral("c:\\"));
    EXPECT_EQ(r.images->listIndex(), 7);
    EXPECT_EQ(r.ReperRvg->text(), QStringLiteral("  C:\\Radios\\Zoé  "));
    EXPECT_EQ(r.LogicielCompta->text(), QStringLiteral("EBP"));
    EXPECT_EQ(r.cmbNumFact->text(), QStringLiteral("781234567"));
    // The box shows nothing although a code is stored. An empty box therefore means "unchanged" at
    // the save, and the code is read again after the next save to prove it.
    EXPECT_EQ(r.txtCodeFSE->text(), QString());
    capture(r, "PARAMPR_rouvert");
    EXPECT_EQ(r.modeImpression(), 1);  // a stored 0 chooses "Avec Bac"
    // The billing number is emptied before the save, and 781234567 is still stored afterwards:
    // like the access code, this field is not erased by leaving it empty.
    r.cmbNumFact->setText(QString());
    r.btn_go_Click();
    EXPECT_EQ(LitCodeWebFSE(QStringLiteral("02")), QStringLiteral("S3cret-Accès"));
    EXPECT_EQ(valeur(Bases::Teletrans(), QStringLiteral("select NumFact from Teletrans where codeprat = '02'")),
              QStringLiteral("781234567"));
    // The file held 0, the reopened editor turned it into mode 1, and this save writes the 1,
    // although the user did not choose a mode.
    EXPECT_EQ(octets(FichierModImp(QStringLiteral("02"))), QByteArray("1\r\n"));

    // A practitioner file that cannot be written is told; the rows are kept.
    const QString rvg = platform::fs::nativePath(settings::FichierRepRvg(QStringLiteral("02")));
    ASSERT_TRUE(QFile::remove(rvg));
    // A folder now stands where the file should be, with another one inside it, so the path cannot
    // be opened for writing. The failure thus concerns the file alone, and the databases accept
    // the save.
    ASSERT_TRUE(QDir().mkpath(rvg + QStringLiteral("/occupe")));
    PARAMPR& s = ouvre();
    tape(s.PPtitre, QStringLiteral("Dr"));
    services->expectMsgBox(QStringLiteral("ce fichier n'a pas pu être écrit"));
    s.btn_go_Click();
    // The editor closes in spite of the message, because the record itself is stored: only the
    // file beside it is missing.
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(valeur(Bases::Param(), prat.arg(QStringLiteral("Titre"))), QStringLiteral("Dr"));
}

// Some settings of a practitioner belong to the workstation: the imaging and camera software and
// the local folders are kept in the Param database of the workstation, which may know nothing yet
// of a practitioner created elsewhere.
TEST_F(Editeur, AWorkstationWithoutThePractitionersRowGetsItAtTheSave) {
    // A second workstation, its program folder apart from the data root.
    schema::PracticeSetup poste;
    poste.folders = {QStringLiteral("C:\\Poste"), QStringLiteral("C:\\Molvex")};
    poste.workstationOnly = true;
    testsupport::CreePratique(poste);
    // From here the workstation's database is looked for under C:\Poste, while the shared ones
    // stay where practitioner 02 was created. The count of 0 just below confirms that this
    // workstation has no row for him.
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Poste");
    ASSERT_EQ(
        compte(common::BasesPoste::Param(), QStringLiteral("select count(*) from Praticien where codeprat = '02'")), 0);
    PARAMPR& e = ouvre();
    // The missing row opens the editor with nothing selected and an empty folder, and the save
    // then has to insert the row and not just update it.
    EXPECT_EQ(e.images->listIndex(), -1);
    EXPECT_EQ(e.ReperRvg->text(), QString());
    e.images->setListIndex(11);
    e.LogicielsCaméra->setListIndex(3);
    e.ReperRvg->setText(QStringLiteral("D:\\Sidexis"));
    e.DosCompta->setText(QStringLiteral(" Compta02 "));
    e.btn_go_Click();
    // The values are joined with bars so that blanks can be seen: "Compta02" has lost its outer
    // spaces, and the camera folder, left empty, is stored as one space before the last bar.
    EXPECT_EQ(valeur(common::BasesPoste::Param(),
                     QStringLiteral("select choiximage & '|' & choixCamera & '|' & CheminRadio & "
                                    "'|' & DossierCompta & '|' & CheminCamera & '|' from "
                                    "Praticien where codeprat = '02'")),
              QStringLiteral("11|3|D:\\Sidexis|Compta02| |"));
    PARAMPR& r = ouvre();
    EXPECT_EQ(r.images->listIndex(), 11);
    EXPECT_EQ(r.LogicielsCaméra->listIndex(), 3);
    r.btn_annul_Click();
}

// The code goes through three states: stored in clear by an insertion made directly in the table,
// readable as it is, then encrypted by a save in which the user did not touch it.
TEST_F(Editeur, AnOlderClearAccessCodeIsEncryptedAtTheNextSaveAndBoundToItsPractitioner) {
    {
        Database db(Bases::Teletrans());
        db.execute(
            QStringLiteral("insert into Teletrans (codeprat, Lecteur, codeWebFSE) values ('02', 'L2', "
                           "'vieux-code')"));
    }
    EXPECT_EQ(LitCodeWebFSE(QStringLiteral("02")), QStringLiteral("vieux-code"));
    PARAMPR& e = ouvre();
    EXPECT_EQ(e.txtCodeFSE->text(), QString());
    // The box is empty, so this save keeps the code, yet it does not leave the stored text alone:
    // it reads the clear code and writes it back encrypted.
    e.btn_go_Click();
    const QString stocke =
        valeur(Bases::Teletrans(), QStringLiteral("select codeWebFSE from Teletrans where codeprat = '02'"));
    EXPECT_TRUE(common::EstCodeWebFSEChiffre(stocke));
    EXPECT_EQ(LitCodeWebFSE(QStringLiteral("02")), QStringLiteral("vieux-code"));
    // Copied onto another practitioner's row, it does not decrypt.
    EXPECT_THROW(common::DechiffreCodeWebFSE(stocke, QStringLiteral("03")), DbError);
    // The whole file is searched and not the row alone, so the former clear text must also be gone
    // from the space the old row took up.
    EXPECT_FALSE(octets(Bases::Teletrans()).contains("vieux-code"));
}

TEST_F(Editeur, ASaveThatCannotBeKeptLeavesTheFourStoresAsTheyWere) {
    PARAMPR& e = ouvre();
    tape(e.PPNom, QStringLiteral("Durand"));
    // The shared row removed by another workstation: the message, nothing written.
    {
        Database db(Bases::Param());
        // The row disappears after the editor has read it, so the save has nothing left to update.
        // It must stop there and not write the other stores for a practitioner who no longer
        // exists.
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Praticien where codeprat = '02'")); });
    }
    services->expectMsgBox(QStringLiteral("Erreur d'enregistrement des données du Praticien"));
    e.btn_go_Click();
    EXPECT_TRUE(e.isLoaded());
    EXPECT_EQ(compte(Bases::Teletrans(), QStringLiteral("select count(*) from Teletrans")), 0);
    EXPECT_EQ(compte(Bases::LogicielCompta(), QStringLiteral("select count(*) from Logiciel")), 0);
    EXPECT_EQ(octets(FichierModImp(QStringLiteral("02"))), QByteArray("<absent>"));
    e.btn_annul_Click();

    // The last of the four stores fails part-way (its table gone): nothing of the four is changed.
    ASSERT_EQ(CreePraticien(QStringLiteral("03")), CreationPraticien::Creee);
    // Practitioner 02 no longer has a row, so the second half works on 03, loaded into an editor
    // by hand because ouvre() is tied to 02.
    PARAMPR& f = form<PARAMPR>();
    f.charge(*settings::LitParametresPraticien(QStringLiteral("03")));
    f.ComptePAssocie->setText(QStringLiteral("7"));
    tape(f.PPNom, QStringLiteral("Martin"));
    {
        Database db(Bases::LogicielCompta());
        // Without its table the accounting store can be neither read nor written at the save,
        // while the other stores are in order. What they received has to be taken back.
        db.dropTable(QStringLiteral("Logiciel"));
    }
    services->expectMsgBox(QStringLiteral("Les paramètres du praticien n'ont pas été enregistrés"));
    f.btn_go_Click();
    EXPECT_TRUE(f.isLoaded());
    // coalesce makes a Null and an empty name read alike: what matters is that "Martin" was not
    // kept.
    EXPECT_EQ(valeur(Bases::Param(), QStringLiteral("select coalesce(Nom, '') from Praticien where codeprat = '03'")),
              QString());
    EXPECT_EQ(compte(Bases::Teletrans(), QStringLiteral("select count(*) from Teletrans")), 0);
    f.btn_annul_Click();
}

TEST_F(Editeur, TheCardFillsTheIdentityAndAFailedReadingChangesNothing) {
    platform::claims::ClaimsContext ctx;
    ctx.cheminDonnees = EtatChemins.CheminDonnees;
    ctx.cheminXml = EtatChemins.CheminDonnees + QStringLiteral("\\Xml");
    ctx.cheminFichiers = EtatChemins.CheminFichiers;
    // The service asks for the current practitioner through this function, and it answers with the
    // one whose editor is open.
    ctx.pratEnCours = [] { return QStringLiteral("02"); };
    platform::claims::setClaimsContext(ctx);
    EtatChemins.CheminXml = ctx.cheminXml;
    {
        Database db(Bases::Teletrans());
        // The reader is found through this row. Its name, L2, must be the one under which the card
        // is put in below.
        db.execute(QStringLiteral("insert into Teletrans (codeprat, Lecteur) values ('02', 'L2')"));
    }
    platform::claims::StandInClaimsService service(
        platform::claims::StandInClaimsService::folderFor(EtatChemins.CheminDonnees));
    platform::claims::PractitionerCard ps;
    ps.nom = QStringLiteral("MARTIN");
    ps.prenom = QStringLiteral("Claire");
    ps.identNat = QStringLiteral("10001234567");
    // The card carries two places of practice, each with its own billing number. Both go into the
    // list, and the user chooses.
    ps.situations = {{QStringLiteral("781234567")}, {QStringLiteral("789999999")}};
    ASSERT_TRUE(service.insertPractitionerCard(QStringLiteral("L2"), platform::claims::practitionerCardDocument(ps)));

    PARAMPR& e = ouvre();
    const QByteArray param = octets(Bases::Param());
    // The reading says what it read.
    const QString lue = QStringLiteral(
        "Carte du praticien lue : MARTIN Claire, n° d'identification 10001234567.\n"
        "N° de facturation : 781234567, 789999999 (à choisir dans la liste).");
    services->expectMsgBox(lue);
    e.btn_cps_Click();
    services->expectMsgBox(lue);
    // Two numbers are still listed after the second reading, and not four.
    e.btn_cps_Click();  // read again: nothing listed twice
    EXPECT_EQ(e.PPNom->text(), QStringLiteral("MARTIN"));
    EXPECT_EQ(e.PPPrenom->text(), QStringLiteral("Claire"));
    EXPECT_EQ(e.PPordre->text(), QStringLiteral("10001234567"));
    ASSERT_EQ(e.cmbNumFact->listCount(), 2);
    EXPECT_EQ(e.cmbNumFact->list(1), QStringLiteral("789999999"));
    capture(e, "PARAMPR_carte");
    // The bytes are the same as before the first reading, so the name, first name and number are
    // on the screen only until OK.
    EXPECT_EQ(octets(Bases::Param()), param);  // nothing saved before OK

    // No card: the reading tells it; the name emptied, the row stays.
    service.removeCard(QStringLiteral("L2"), false);
    // The name is emptied before the failed reading, to show that the error path neither stores
    // the empty name nor removes the row.
    e.PPNom->setText(QString());
    services->expectMsgBox(QStringLiteral("Aucune carte de professionnel de santé dans le lecteur."));
    e.btn_cps_Click();
    EXPECT_EQ(compte(Bases::Param(), QStringLiteral("select count(*) from Praticien where codeprat = '02'")), 1);
    EXPECT_EQ(octets(Bases::Param()), param);
    e.btn_annul_Click();
    // The context is a global of the process and its function belongs to this test, so it is
    // replaced by an empty one for the tests that follow.
    platform::claims::setClaimsContext({});
}

// ---- The practice ----

TEST_F(Settings, ThePracticeWindowCreatesTheRowWithItsDefaultsAndHandsTheTypeOver) {
    {
        // Starts from a database without any practice row, so that the first save has to insert
        // one.
        Database db(Bases::Param());
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Cabinet")); });
    }
    ParametrageCabinet& w = form<ParametrageCabinet>();
    EXPECT_EQ(w.PCraisonsociale->text(), QString());
    EXPECT_EQ(w.TypeDentiste->value() + w.TypeOrtho->value() + w.TypeMixte->value(), 0);
    // Spaces alone count as no name. Each refusal leaves the window open and the table empty,
    // which the count after the loop confirms.
    for (const char* nom : {"", "   "}) {
        w.PCraisonsociale->setText(QString::fromUtf8(nom));
        services->expectMsgBox(QStringLiteral("Vous devez renseigner le champ raison social obligatoirement"));
        w.btn_enreg_Click();
    }
    EXPECT_EQ(compte(Bases::Param(), QStringLiteral("select count(*) from Cabinet")), 0);
    w.PCraisonsociale->setText(QStringLiteral("Cabinet de l'Étang "));
    w.TypeDentiste->setValue(1);
    // The three types exclude each other: ticking the mixed one unticks the dentist's. The
    // dentist's is then ticked again for the save.
    w.TypeMixte->setValue(1);
    EXPECT_EQ(w.TypeDentiste->value(), 0);
    w.TypeMixte->setValue(0);
    w.TypeDentiste->setValue(1);
    w.chkPolynesie->setValue(1);
    w.PCVille->setText(QStringLiteral("Papeete"));
    capture(w, "ParametrageCabinet");
    // The session is given type 2 beforehand, so that saving type 1 is a change and must raise the
    // flag that the main window acts on.
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
    w.btn_enreg_Click();
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, QStringLiteral("1"));
    EXPECT_TRUE(EtatTypeCabinet.TypeCabinetModifie);
    // The name keeps its final space, as the bar right after it shows. The last two digits are the
    // type and the Polynesia box, both 1, and the digits before them are defaults, because no box
    // of this window was set for them.
    EXPECT_EQ(
        valeur(Bases::Param(), QStringLiteral("select raisonsociale & '|' & adr1 & '|' & retienpatient & MargeHD & "
                                              "LignePD & MargeHPth & tailleExpanse & tailleCondenseFSS & "
                                              "TypeCabinet & Polynesie from Cabinet")),
        QStringLiteral("Cabinet de l'Étang |00|1560614811"));

    // "2": both globals; the same type again clears the flag; no box keeps the type; Polynesie kept.
    ParametrageCabinet& x = form<ParametrageCabinet>();
    EXPECT_EQ(x.chkPolynesie->value(), 1);
    x.TypeOrtho->setValue(1);
    x.btn_enreg_Click();
    EXPECT_EQ(EtatTypeCabinet.TypeCabinetEnCours, QStringLiteral("2"));
    EXPECT_TRUE(EtatTypeCabinet.TypeCabinetModifie);
    // A window opened and saved as it is stores type 2 again. Since this equals the current type,
    // the flag goes down.
    form<ParametrageCabinet>().btn_enreg_Click();
    EXPECT_FALSE(EtatTypeCabinet.TypeCabinetModifie);
    ParametrageCabinet& y = form<ParametrageCabinet>();
    y.TypeOrtho->setValue(0);
    // The flag is raised by hand before a save with no type ticked. It is still up afterwards, so
    // such a save leaves the type and its flag alone and does not treat them as unchanged.
    EtatTypeCabinet.TypeCabinetModifie = true;
    y.btn_enreg_Click();
    EXPECT_TRUE(EtatTypeCabinet.TypeCabinetModifie);
    // Type 2 followed by 1 for Polynesia: neither was lost by the save without a type.
    EXPECT_EQ(valeur(Bases::Param(), QStringLiteral("select TypeCabinet & Polynesie from Cabinet")),
              QStringLiteral("21"));
    EXPECT_EQ(compte(Bases::Param(), QStringLiteral("select count(*) from Cabinet")), 1);
}

// ---- The passwords ----

class MotsDePasse : public Settings {
protected:
    // Gives practitioner 01 the password "molaire", stored as its digest as the program does. His
    // statistics password and the software password are left unset, so the tests meet both kinds
    // of column.
    void SetUp() override {
        Settings::SetUp();
        ASSERT_EQ(CreePraticien(QStringLiteral("02")), CreationPraticien::Creee);
        Database db(Bases::Param());
        testsupport::enScenario([&] {
            db.execute(QStringLiteral("update Praticien set PasPrat = ? where codeprat = '01'"),
                       {Variant(common::EmpreinteMotDePasse(QStringLiteral("molaire")))});
        });
    }
};

// The window has three columns: the practitioner, his statistics and the software. In each, the
// old password is checked when the focus enters the box of the new one, so the tests raise
// gotFocus on that box in place of a click.
TEST_F(MotsDePasse, ARefusedOldPasswordWritesNothingAndAcceptedOnesAreStoredAsDigests) {
    ModifMotPasse& w = form<ModifMotPasse>();
    EXPECT_EQ(w.MotPasseCP->text(), QStringLiteral("01"));
    // The six stars stand for a stored password and say nothing about its length: "molaire" has
    // seven letters. The column without a password starts empty.
    EXPECT_EQ(w.DMotPassePrat->text(), QStringLiteral("******"));
    EXPECT_EQ(w.DMotPassePratStat->text(), QString());
    // The placeholder left as the old password is refused.
    emit w.NMotPassePrat->gotFocus();
    EXPECT_EQ(w.ResultatPrat->caption(), QStringLiteral("Mot de passe refusé"));
    // Coming back to the box empties it, so that the user does not type after the stars.
    emit w.DMotPassePrat->gotFocus();
    EXPECT_EQ(w.DMotPassePrat->text(), QString());
    // Accepted although "molaire" was set: neither the space in front nor the capitals count in
    // the comparison.
    w.DMotPassePrat->setText(QStringLiteral(" MOLAIRE"));
    emit w.NMotPassePrat->gotFocus();
    EXPECT_EQ(w.ResultatPrat->caption(), QStringLiteral("Mot de passe accepté"));
    w.NMotPassePrat->setText(QStringLiteral("Canine"));
    capture(w, "ModifMotPasse");
    // Statistics: no password yet, accepted at once; No gives the scope 1.
    services->expectMsgBox(QStringLiteral("Utilisation du Mot de Passe"), vbNo);
    // A column without a password has nothing to check and is accepted as soon as its new box is
    // entered. For the statistics this is also the moment when the scope is asked.
    emit w.NMotPassePratStat->gotFocus();
    w.NMotPassePratStat->setText(QStringLiteral("stats"));
    // Software: accepted, a new one set.
    emit w.NMotPasseLog->gotFocus();
    w.NMotPasseLog->setText(QStringLiteral("Cabinet"));
    w.btn_go_Click();
    EXPECT_FALSE(w.isLoaded());

    const QString pasPrat =
        valeur(Bases::Param(), QStringLiteral("select PasPrat from Praticien where codeprat = '01'"));
    EXPECT_TRUE(common::EstEmpreinteMotDePasse(pasPrat));
    EXPECT_TRUE(VerifieMotDePasse(QStringLiteral("canine"), Variant(pasPrat)));
    // The bytes are put in capitals before the search, so the password is found in whatever case
    // it might have been stored.
    EXPECT_FALSE(octets(Bases::Param()).toUpper().contains("CANINE"));
    // The scope is stored as a number of two bytes, the low one first: 1 is 01 00. The length 2 is
    // given because the text would otherwise be taken to end at its zero byte.
    EXPECT_EQ(octets(settings::FichierPorteeStatistiques(QStringLiteral("01"))), QByteArray("\x01\x00", 2));
    // The software password is now asked at start.
    const auto pasGene = common::LitMotDePasseCabinet();
    ASSERT_TRUE(pasGene);
    EXPECT_TRUE(VerifieMotDePasse(QStringLiteral("cabinet"), *pasGene));

    // Yes gives 0; an accepted column whose new box is empty removes the password; cancel writes nothing.
    ModifMotPasse& x = form<ModifMotPasse>();
    x.DMotPassePratStat->setText(QStringLiteral("stats"));
    services->expectMsgBox(QStringLiteral("Utilisation du Mot de Passe"), vbYes);
    emit x.NMotPassePratStat->gotFocus();
    x.btn_go_Click();
    EXPECT_EQ(octets(settings::FichierPorteeStatistiques(QStringLiteral("01"))), QByteArray("\x00\x00", 2));
    // The new box was left empty after the old password had been accepted, and that is how a
    // password is removed.
    EXPECT_EQ(valeur(Bases::Param(), QStringLiteral("select coalesce(PasPratStat, '') from Praticien where codeprat = "
                                                    "'01'")),
              QString());
    const QByteArray avant = octets(Bases::Param());
    ModifMotPasse& y = form<ModifMotPasse>();
    y.DMotPasseLog->setText(QStringLiteral("cabinet"));
    emit y.NMotPasseLog->gotFocus();
    // The column had been accepted and its new box was empty, which at OK would have removed the
    // software password. The cancel leaves the file the same to the byte.
    y.btn_stop_Click();
    EXPECT_EQ(octets(Bases::Param()), avant);
}

// An acceptance is tied to a practitioner and to a moment. The test changes the code after one,
// tries a code that does not exist, then has the password changed elsewhere after another, and
// none of these may let the new password in.
TEST_F(MotsDePasse, AChangeOfTheCodeClearsTheResultsAndAnUnknownCodeIsTold) {
    ModifMotPasse& w = form<ModifMotPasse>();
    w.DMotPassePrat->setText(QStringLiteral("molaire"));
    emit w.NMotPassePrat->gotFocus();
    ASSERT_EQ(w.ResultatPrat->caption(), QStringLiteral("Mot de passe accepté"));
    w.NMotPassePrat->setText(QStringLiteral("x"));
    // Changing the code after an acceptance must forget it together with both boxes. Otherwise the
    // password checked for 01 would allow a new one to be set for 02.
    w.MotPasseCP->setText(QStringLiteral("02"));  // typed
    EXPECT_EQ(w.ResultatPrat->caption(), QString());
    EXPECT_EQ(w.DMotPassePrat->text(), QString());
    EXPECT_EQ(w.NMotPassePrat->text(), QString());
    const QByteArray avant = octets(Bases::Param());
    w.btn_go_Click();
    // With nothing accepted, OK has nothing to store, and the database is the same to the byte.
    EXPECT_EQ(octets(Bases::Param()), avant);

    ModifMotPasse& x = form<ModifMotPasse>();
    // Codes are compared as they are written: "1" is not "01", so it is told as unknown and not
    // completed.
    x.MotPasseCP->setText(QStringLiteral("1"));
    services->expectMsgBox(
        QStringLiteral("Le praticien N° 1  n'existe pas! Sélectionnez un autre numéro de praticien."));
    emit x.NMotPassePrat->gotFocus();
    EXPECT_EQ(x.ResultatPrat->caption(), QString());

    // Changed on another workstation between the check and the save: nothing written, told.
    x.MotPasseCP->setText(QStringLiteral("01"));
    x.DMotPassePrat->setText(QStringLiteral("molaire"));
    emit x.NMotPassePrat->gotFocus();
    x.NMotPassePrat->setText(QStringLiteral("nouveau"));
    settings::ChangementMotsDePasse ailleurs;
    ailleurs.codePraticien = QStringLiteral("01");
    // A change carries the old password beside the new one, so that it can be checked again at the
    // time of the save. This one replaces "molaire" by "autre", and the old password the window
    // holds is no longer the right one.
    ailleurs.praticien = settings::NouveauMotDePasse{QStringLiteral("molaire"), QStringLiteral("autre")};
    ASSERT_EQ(settings::EnregistreMotsDePasse(ailleurs), settings::ResultatMotsDePasse::Enregistre);
    services->expectMsgBox(QStringLiteral("changé sur un autre poste"));
    x.btn_go_Click();
    EXPECT_TRUE(x.isLoaded());
    EXPECT_TRUE(VerifieMotDePasse(QStringLiteral("autre"),
                                  Variant(valeur(Bases::Param(), QStringLiteral("select PasPrat from Praticien "
                                                                                "where codeprat = '01'")))));
    x.btn_stop_Click();
}

// ---- Two workstations ----

class DeuxPostes : public testsupport::PracticeTest {
protected:
    // Starts the worker program and returns once it has written its first line. Each worker is
    // therefore running and waiting before the next is started, and partez() can release them
    // together. The caller owns the process.
    QProcess* lance(const QStringList& args) {
        auto* p = new QProcess;
        p->setProgram(testsupport::programme(SETTINGS_WORKER));
        p->setArguments(args);
        p->start();
        EXPECT_TRUE(p->waitForStarted(10000));
        EXPECT_TRUE(p->waitForReadyRead(20000));
        // Takes the first line off the output, so that what is read at the end is the result
        // alone.
        p->readLine();
        return p;
    }
    // Creates the file the workers wait for. It has to come after every call to lance(), or the
    // first workers would be finished before the last ones start and nothing would be done at the
    // same time.
    void partez() {
        QFile go(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\go")));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    }
};

TEST_F(DeuxPostes, TwoWorkstationsCreatingOneCodeMakeOnePractitionerAndTwoSavingNoPracticeRowMakeOne) {
    catalogueDuPraticien1();
    {
        Database db(Bases::Param());
        testsupport::enScenario([&] { db.execute(QStringLiteral("delete from Cabinet")); });
    }
    // Lets go of what this process holds on the databases before other processes open them.
    Database::releaseAll();
    // Two pairs compete at once: two creations of the same code, and two saves of a practice that
    // has no row. Which one of each pair comes first is left to chance, so the checks hold for
    // either order.
    std::unique_ptr<QProcess> a(lance({QStringLiteral("creation"), QStringLiteral("03")}));
    std::unique_ptr<QProcess> b(lance({QStringLiteral("creation"), QStringLiteral("03")}));
    std::unique_ptr<QProcess> c(lance({QStringLiteral("cabinet"), QStringLiteral("Cabinet A")}));
    std::unique_ptr<QProcess> d(lance({QStringLiteral("cabinet"), QStringLiteral("Cabinet B")}));
    partez();
    QStringList sorties;
    for (auto* p : {a.get(), b.get(), c.get(), d.get()}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        sorties << QString::fromLatin1(p->readAllStandardOutput()).trimmed();
    }
    // Sorting makes the result independent of the winner. The lines of the two practice saves come
    // first, and the last two must be one "creee" and one "existant".
    sorties.sort();
    EXPECT_EQ(sorties.mid(2), (QStringList{QStringLiteral("creee"), QStringLiteral("existant")}));
    EXPECT_EQ(compte(Bases::Param(), QStringLiteral("select count(*) from Praticien where codeprat = '03'")), 1);
    // Two creations that both went through would leave 60 lines here and 6 acts below, even with a
    // single practitioner row.
    EXPECT_EQ(compte(Bases::ParamImpression(), QStringLiteral("select count(*) from Parametres where CodePrat = 3")),
              30);
    EXPECT_EQ(compte(Bases::Fisoin(), QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = 3")),
              3);
    EXPECT_EQ(compte(Bases::Param(), QStringLiteral("select count(*) from Cabinet")), 1);
}

}  // namespace

// The editor is that of practitioner 02 in both passes and only the current practitioner changes.
// With 02 current the save turns PratWord on; with 01 current the session must not take over a
// setting that belongs to somebody else.
TEST_F(Editeur, TheWordRouteTakesEffectAtOnceForTheCurrentPractitionerAlone) {
    for (const char* courant : {"02", "01"}) {
        SCOPED_TRACE(courant);
        common::sessionModifiable().codePraticien = QString::fromLatin1(courant);
        // Set back before each pass, or the true left by the first one would still be there in the
        // second.
        EtatPraticien.PratWord = false;
        PARAMPR& e = ouvre();
        e.chcWord->setValue(1);
        e.btn_go_Click();
        ASSERT_FALSE(e.isLoaded());
        EXPECT_EQ(EtatPraticien.PratWord, QLatin1String(courant) == QLatin1String("02"));
    }
}

namespace {
// Another workstation saving practitioner 02's record as its own editor does, one field changed.
QString autrePosteEnregistre(const QString& champ, const QString& valeur) {
    {
        // The start file is there before the worker is launched, so it does not wait: this call is
        // one save made from beginning to end, not a race.
        QFile go(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\go")));
        EXPECT_TRUE(go.open(QIODevice::WriteOnly));
    }
    QProcess p;
    p.start(testsupport::programme(SETTINGS_WORKER),
            {QStringLiteral("praticien"), QStringLiteral("02"), champ, valeur});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    if (!err.isEmpty()) ADD_FAILURE() << err.toStdString();
    EXPECT_EQ(p.exitCode(), 0);
    const QStringList lignes = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The first line is the one a worker writes when it is ready, so the result is the second. If
    // it is missing an empty text is returned, which the caller does not take for "enregistre".
    return lignes.size() > 1 ? lignes.at(1).trimmed() : QString();
}
}  // namespace

// A has practitioner 02's editor open; B saves one of his shared rows (the practitioner row, the claims
// row, the accounting row, the last two added by B's save); A changes the name and clicks OK: B's
// change is kept, A is told and shown the record as now stored, and his change then goes in.
TEST_F(Editeur, ARecordSavedOnAnotherWorkstationSinceItWasShownIsNotOverwritten) {
    const struct {
        const char* champ;
        const char* valeur;
        // A function and not a path: the location of the database depends on the folders in force
        // when the test runs, and these are not set yet when the table is filled in.
        QString (*base)();
        const char* sql;
        TextBox* PARAMPR::*boite;  // none: the accounting program's list
    } cas[] = {
        {"telephone", "01.02.03.04.05", &Bases::Param, "select telephone from Praticien where codeprat = '02'",
         &PARAMPR::PPTelephone},
        {"Lecteur", "LECTEUR-B", &Bases::Teletrans, "select Lecteur from Teletrans where codeprat = '02'",
         &PARAMPR::Lecteur},
        {"NomLogiciel", "EBP", &Bases::LogicielCompta, "select NomLogiciel from Logiciel where clng(codeprat) = 2",
         nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.champ);
        const QString base = c.base();
        PARAMPR& e = ouvre();
        // The name as first shown: nothing in the first pass, and "Durand" in the later ones,
        // since each pass ends by saving it.
        const QString nomLu = e.PPNom->text();
        // B saves after the editor has read the record and before A clicks OK. Opened any later,
        // the editor would already show B's value and there would be no conflict.
        ASSERT_EQ(autrePosteEnregistre(QString::fromUtf8(c.champ), QString::fromUtf8(c.valeur)), "enregistre");
        tape(e.PPNom, QStringLiteral("Durand %1").arg(QString::fromUtf8(c.champ)));
        services->expectMsgBox(
            QStringLiteral("modifiée sur un autre poste depuis son affichage : rien n'a été enregistré"));
        e.btn_go_Click();
        // Confirms that the message has been shown before the test goes on, so that it cannot be
        // put down to the second save.
        ASSERT_TRUE(services->verify());
        ASSERT_TRUE(e.isLoaded());
        EXPECT_EQ(valeur(base, QString::fromUtf8(c.sql)), QString::fromUtf8(c.valeur));
        // A's name must not be in the table even when B changed another table: a conflict in one
        // row stops the save for all of them.
        EXPECT_EQ(valeur(Bases::Param(), QStringLiteral("select coalesce(Nom, '') from Praticien where codeprat = "
                                                        "'02'")),
                  nomLu);
        // Shown as now stored.
        EXPECT_EQ(e.PPNom->text(), nomLu);
        if (c.boite)
            EXPECT_EQ((e.*c.boite)->text(), QString::fromUtf8(c.valeur));
        else
            EXPECT_EQ(e.LogicielCompta->text(), QString::fromUtf8(c.valeur));
        // On the record as it now is, A's change goes in and B's stays.
        tape(e.PPNom, QStringLiteral("Durand"));
        // The editor has been filled again from the stored record, which has no product account
        // before the first successful save. The 7 typed by ouvre() is then gone and has to be
        // given again.
        if (e.ComptePAssocie->text().isEmpty()) e.ComptePAssocie->setText(QStringLiteral("7"));
        e.btn_go_Click();
        ASSERT_FALSE(e.isLoaded());
        EXPECT_EQ(valeur(Bases::Param(), QStringLiteral("select Nom from Praticien where codeprat = '02'")), "Durand");
        // The second save writes the record A now has on the screen, and B's value is in it, so
        // both changes are stored.
        EXPECT_EQ(valeur(base, QString::fromUtf8(c.sql)), QString::fromUtf8(c.valeur));
    }
}

// The settings windows that write back a row or a set of rows (the practice, the preferences, the
// letterhead, the named preferences, the history colours), each open on what it read, while another
// workstation saves the same row: the save writes nothing, tells so and shows the row as now stored;
// saved again, the user's change goes in beside the other's.
TEST_F(Settings, ThePracticeAndPreferencesWindowsRefuseToOverwriteAChangeSavedElsewhere) {
    QString colonne;
    {
        Database db(Bases::FiPreference());
        // The column of practitioner 01 is found by its position and then used by name, both by
        // the other workstation's update and by the readings.
        colonne =
            db.openRecordset(QStringLiteral("select * from Preference")).fieldName(common::ColonnePreference("01"));
    }
    // A Null counts as an option not set, like a stored No, and both give "0".
    const auto option = [&](int k) {
        Database db(Bases::FiPreference());
        const Variant v =
            db.scalar(QStringLiteral("select [%1] from Preference where numero = %2").arg(colonne).arg(k));
        return !v.isNull() && v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    };
    // Two options the practitioner does not have: one for B, one for A (13 is not the user's).
    std::vector<int> libres;
    // Stops as soon as two free options are found. If 1 and 2 are both free, B takes 1 and A takes
    // 2. They must differ, so that both changes can be seen side by side at the end.
    for (int k = 1; k <= common::NbPreferences && libres.size() < 2; ++k)
        if (k != 13 && option(k) == QLatin1String("0")) libres.push_back(k);
    ASSERT_EQ(libres.size(), 2u);
    const int kB = libres[0], kA = libres[1];
    {
        Database db(Bases::Param());
        // Known values at the start: "Cabinet" and "Paris" both differ from the "Cabinet B" and
        // "Lyon" written later.
        testsupport::enScenario(
            [&] { db.execute(QStringLiteral("update Cabinet set raisonsociale = 'Cabinet', Ville = 'Paris'")); });
    }
    // One case describes a window by what can be done with it and how its two fields are read
    // back, so that the same scenario runs unchanged for all five. B's and A's fields are
    // different ones of the same record, or of the same set of rows.
    struct Cas {
        const char* fenetre;
        std::function<Form&()> ouvre;
        std::function<void()> autrePoste;
        std::function<void(Form&)> modifie, enregistre;
        std::function<QString(Form&)> montre;  // what the window shows of B's field
        QString valeurB;
        std::function<QString()> valeurBStockee, valeurA;
        QString apresA;
    };
    const Cas cas[] = {
        {"ParametrageCabinet", [&]() -> Form& { return form<ParametrageCabinet>(); },
         [] {
             // A real second workstation: the settings worker saves the practice identity.
             QFile go(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\go")));
             ASSERT_TRUE(go.open(QIODevice::WriteOnly));
             go.close();
             QProcess p;
             p.start(testsupport::programme(SETTINGS_WORKER), {QStringLiteral("cabinet"), QStringLiteral("Cabinet B")});
             ASSERT_TRUE(p.waitForFinished(60000));
             EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
         },
         [](Form& f) { static_cast<ParametrageCabinet&>(f).PCVille->setText(QStringLiteral("Lyon")); },
         [](Form& f) { static_cast<ParametrageCabinet&>(f).btn_enreg_Click(); },
         [](Form& f) { return static_cast<ParametrageCabinet&>(f).PCraisonsociale->text(); },
         QStringLiteral("Cabinet B"),
         [] { return valeur(Bases::Param(), QStringLiteral("select raisonsociale from Cabinet")); },
         [] { return valeur(Bases::Param(), QStringLiteral("select coalesce(Ville, '') from Cabinet")); },
         QStringLiteral("Lyon")},
        {"preference",
         [&]() -> Form& {
             preference& p = form<preference>();
             p.CPPref->setCaption(QStringLiteral("01"));
             // The code is put in the window first and the boxes are filled after it, because this
             // case opens the window without going through the main window's menu.
             settings::PreparePreferences();
             return p;
         },
         [&] {
             Database db(Bases::FiPreference());
             testsupport::enScenario([&] {
                 db.execute(QStringLiteral("update Preference set [%1] = 1 where numero = %2").arg(colonne).arg(kB));
             });
         },
         [&](Form& f) { static_cast<preference&>(f).CliCmDPreference(kA)->setValue(1); },
         [](Form& f) { emit static_cast<preference&>(f).CmdPreference->click(); },
         [&](Form& f) { return QString::number(static_cast<preference&>(f).CliCmDPreference(kB)->value()); },
         QStringLiteral("1"), [&] { return option(kB); }, [&] { return option(kA); }, QStringLiteral("1")},
        // Letterhead lines: B types line 4, A types line 1.
        {"ParamPerso", [&]() -> Form& { return form<settings::ParamPerso>(); },
         [] {
             const auto lues = settings::LitLignesEnteteAModifier(1);
             QStringList lignes = lues.lignes();
             // The list counts from 0 and the boxes from 1: element 3 is the line shown by
             // LGParam(4).
             lignes[3] = QStringLiteral("ligne de B");
             // This result tells that nothing had changed since the reading, and therefore that
             // B's save went in. Without it the conflict would not exist.
             EXPECT_EQ(settings::EnregistreLignesEntete(lues, lignes), common::EtatLigneLue::LigneInchangee);
         },
         [](Form& f) { static_cast<settings::ParamPerso&>(f).LGParam(1)->setText(QStringLiteral("ligne de A")); },
         [](Form& f) { static_cast<settings::ParamPerso&>(f).cmdOK_Click(); },
         [](Form& f) { return static_cast<settings::ParamPerso&>(f).LGParam(4)->text(); }, QStringLiteral("ligne de B"),
         [] { return settings::LitLignesEntete(1).at(3); }, [] { return settings::LitLignesEntete(1).at(0); },
         QStringLiteral("ligne de A")},
        // Named preferences: B ticks the receipt, A shows the balance.
        {"NouvellesPreferences", [&]() -> Form& { return form<settings::NouvellesPreferences>(); },
         [] {
             const auto lues = settings::LitPreferencesAModifier(QStringLiteral("01"));
             settings::PreferencesNommees p = lues.preferences();
             // Element 10 is the option shown by the box Recu, and element 7, read for A below,
             // the one shown by AfficheSolde.
             p.options[10] = true;
             EXPECT_EQ(settings::EnregistrePreferencesNommees(lues, p), common::EtatLigneLue::LigneInchangee);
         },
         [](Form& f) { static_cast<settings::NouvellesPreferences&>(f).AfficheSolde->setValue(1); },
         [](Form& f) { static_cast<settings::NouvellesPreferences&>(f).btn_enreg_Click(); },
         [](Form& f) { return QString::number(static_cast<settings::NouvellesPreferences&>(f).Recu->value()); },
         QStringLiteral("1"),
         [] { return QString::number(settings::LitPreferencesNommees(QStringLiteral("01")).options[10]); },
         [] { return QString::number(settings::LitPreferencesNommees(QStringLiteral("01")).options[7]); },
         QStringLiteral("1")},
        // History colours: B changes the comments' colour, A the care acts'.
        {"TestCouleur1", [&]() -> Form& { return form<settings::TestCouleur1>(); },
         [] {
             const auto lues = settings::LitCouleursHistoriqueAModifier(QStringLiteral("01"));
             settings::JeuCouleurs c = lues.couleurs();
             // The same index serves for the set of colours and for the samples of the window: B
             // changes colour 5, A changes sample 0.
             c[5] = 255;
             EXPECT_EQ(settings::EnregistreCouleursHistorique(QStringLiteral("01"), c, lues),
                       common::EtatLigneLue::LigneInchangee);
         },
         [](Form& f) { static_cast<settings::TestCouleur1&>(f).echantillon(0)->setBackColor(65280); },
         [](Form& f) { static_cast<settings::TestCouleur1&>(f).btn_enregis_Click(); },
         [](Form& f) {
             return QString::number(long(static_cast<settings::TestCouleur1&>(f).echantillon(5)->backColor()));
         },
         QStringLiteral("255"),
         [] { return QString::number(settings::LitCouleursHistorique(QStringLiteral("01"))[5]); },
         [] { return QString::number(settings::LitCouleursHistorique(QStringLiteral("01"))[0]); },
         QStringLiteral("65280")},
    };
    // Windows opened directly, without a menu of the main window, take the practitioner from the
    // session.
    common::sessionModifiable().codePraticien = QStringLiteral("01");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fenetre);
        Form& w = c.ouvre();
        const QString avantA = c.valeurA();
        // Should A's value already be stored, the last checks would pass without any save, so the
        // case is refused at once.
        EXPECT_NE(avantA, c.apresA);
        // The order matters: the window has read its record, B then stores his change, and only
        // after that does A type and save.
        c.autrePoste();
        c.modifie(w);
        services->expectMsgBox(QStringLiteral("sur un autre poste depuis son affichage : rien n'a été enregistré"));
        c.enregistre(w);
        ASSERT_TRUE(services->verify());
        ASSERT_TRUE(w.isLoaded());
        // The refused save must not have stored A's change in part, even though it concerns
        // another field than B's.
        EXPECT_NE(c.valeurA(), c.apresA);
        EXPECT_EQ(c.valeurBStockee(), c.valeurB);
        EXPECT_EQ(c.montre(w), c.valeurB);
        // The window was filled again from the stored rows, so what A had typed is gone and has to
        // be entered once more. No message is expected this time.
        c.modifie(w);
        c.enregistre(w);
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(c.valeurA(), c.apresA);
        EXPECT_EQ(c.valeurBStockee(), c.valeurB);
    }
}

// A reader on another workstation while the letterhead is saved again and again finds thirty lines
// every time: the old ones or the new ones, never a half-written set.
TEST_F(DeuxPostes, AReaderBesideLetterheadSavesAlwaysFindsThirtyLines) {
    Database::releaseAll();
    std::unique_ptr<QProcess> ecrit(lance({QStringLiteral("entete"), QStringLiteral("60")}));
    std::unique_ptr<QProcess> lit(lance({QStringLiteral("lecture"), QStringLiteral("400")}));
    partez();
    // Each save reads the lines again just before it writes, so most of the risk of a conflict
    // lies with the other writer. The results are not looked at, since either process may lose a
    // round. Only one text is given for thirty lines, and the count at the end shows that a short
    // list does not remove the others.
    for (int k = 0; k < 60; ++k) settings::EnregistreLignesEntete(settings::LitLignesEnteteAModifier(1), {QStringLiteral("Poste 1 %1").arg(k)});
    for (QProcess* p : {ecrit.get(), lit.get()}) {
        // The reader reports through its exit code: anything but 0 fails the test, with its error
        // output as the explanation.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(valeur(Bases::ParamImpression(), QStringLiteral("select count(*) from Parametres where CodePrat = 1")),
              QStringLiteral("30"));
}

// Two workstations storing one practitioner's named preferences at once leave one row a table.
TEST_F(DeuxPostes, TwoWorkstationsStoringNamedPreferencesLeaveOneRowATable) {
    Database::releaseAll();
    std::unique_ptr<QProcess> autre(lance({QStringLiteral("nommees"), QStringLiteral("20")}));
    partez();
    settings::PreferencesNommees p;
    p.options[7] = true;
    // At the start neither side has a row for 03, and that is when both could insert one. The
    // rounds that follow must edit the row already there, whichever process made it.
    for (int k = 0; k < 20; ++k) settings::EnregistrePreferencesNommees(settings::LitPreferencesAModifier(QStringLiteral("03")), p);
    ASSERT_TRUE(autre->waitForFinished(120000));
    EXPECT_EQ(autre->exitCode(), 0) << autre->readAllStandardError().toStdString();
    // Goes through the table of the options themselves, so an option added to it is checked here
    // as well. Devis is counted apart because it holds the number of a model and not a yes or no.
    for (const settings::OptionNommee& o : settings::OptionsNommees)
        EXPECT_EQ(valeur(Bases::PreferencesKORSA(),
                         QStringLiteral("select count(*) from %1 where CodePraticien = '03'").arg(QString::fromUtf8(o.table))),
                  QStringLiteral("1"))
            << o.table;
    EXPECT_EQ(valeur(Bases::PreferencesKORSA(), QStringLiteral("select count(*) from Devis where CodePraticien = '03'")),
              QStringLiteral("1"));
}
