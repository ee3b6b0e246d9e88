// The server of the practice's databases in the workstation's settings: read at start, chosen in the
// folder window (its connection tried before anything is saved), and a start on a server that does not
// answer, which opens nothing.
#include "Fixture.h"

#include "common/donnees/Bases.h"
#include "mainwindow/Chemins.h"
#include "mainwindow/SelectionChemin.h"
#include "mainwindow/Version.h"
#include "platform/db/Server.h"
#include "schema/Apply.h"
#include "tests/support/Scenario.h"
#include "tests/support/Serveur.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using common::EtatChemins;
using mainwindow::SelectionChemin;
using platform::db::ServerConnection;

using namespace platform::ui;

namespace {

// The settings' server is what the start takes: the tests' MOLVEX_SERVEUR, which overrides it, is set
// aside while the test runs.
class ServeurCheminsTest : public CheminsTest {
protected:
    ServeurCheminsTest() : avant_(qgetenv("MOLVEX_SERVEUR")), avait_(qEnvironmentVariableIsSet("MOLVEX_SERVEUR")) {
        qunsetenv("MOLVEX_SERVEUR");
    }
    ~ServeurCheminsTest() override {
        platform::db::serveFolder(QStringLiteral("C:\\Cabinet\\Fichiers"), std::nullopt);
        if (avait_) qputenv("MOLVEX_SERVEUR", avant_);
        if (auto* b = testsupport::baseServeurCourante()) b->sert(QStringLiteral("C:\\Cabinet\\Fichiers"));
    }
    int lignesServeur() {
        return static_cast<int>(chemins().scalar(QStringLiteral("select count(*) from CheminServeur")).toLong());
    }
    static ServerConnection absent() {
        // A socket folder where no server listens.
        return {platform::fs::nativePath(QStringLiteral("C:\\SansServeur")), 5432, QStringLiteral("cabinet"),
                QStringLiteral("molvex")};
    }
    static void saisit(SelectionChemin& w, const ServerConnection& s, const QString& port = QString()) {
        w.ChkServeur->setValue(1);
        w.ServeurHote->setText(s.host);
        w.ServeurPort->setText(port.isEmpty() ? QString::number(s.port) : port);
        w.ServeurBase->setText(s.database);
        w.ServeurCompte->setText(s.role);
    }

private:
    QByteArray avant_;
    bool avait_;
};

TEST_F(ServeurCheminsTest, TheSettingsServerIsReadBackAndAStartOnAServerThatDoesNotAnswerOpensNothing) {
    EXPECT_FALSE(common::LitChemins()->Serveur);  // the files
    mainwindow::EnregistreChemins(true, QStringLiteral("C:\\Poste1"), QStringLiteral("C:\\Cabinet"), absent());
    ASSERT_EQ(common::LitChemins()->Serveur, absent());

    services.expectMsgBox(QStringLiteral("Molvex ne peut pas démarrer.\nLe serveur des bases du cabinet (« cabinet sur "
                                         "%1:5432 ») ne répond pas")
                              .arg(absent().host));
    services.expectModal(QStringLiteral("SelectionChemin"), [](Form& f) {
        auto& w = static_cast<SelectionChemin&>(f);
        EXPECT_EQ(w.ChkServeur->value(), 1);  // the settings to mend
        EXPECT_EQ(w.ServeurHote->text(), absent().host);
        EXPECT_EQ(w.ServeurBase->text(), QStringLiteral("cabinet"));
        EXPECT_EQ(w.ServeurCompte->text(), QStringLiteral("molvex"));
        w.BtnSortie_Click();
    });
    EXPECT_FALSE(mainwindow::ChargeChemins());
    EXPECT_EQ(services.shownBoxes().front().title, QStringLiteral("Serveur injoignable"));
    EXPECT_TRUE(services.shownBoxes().front().text.contains(QStringLiteral("Rien n'a été ouvert")));

    // Back to the files: the row goes, and settings written before the server's table read as files.
    mainwindow::EnregistreChemins(true, QStringLiteral("C:\\Poste1"), QStringLiteral("C:\\Cabinet"));
    EXPECT_EQ(lignesServeur(), 0);
    chemins().execute(QStringLiteral("DROP TABLE CheminServeur"));
    EXPECT_FALSE(common::LitChemins()->Serveur);
    EXPECT_TRUE(mainwindow::ChargeChemins());
    EXPECT_FALSE(platform::db::isServed(EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb")));
}

// What the window refuses before it saves a server; nothing is written.
TEST_F(ServeurCheminsTest, TheWindowRefusesAServerItCannotUseAndWritesNothing) {
    struct Cas {
        ServerConnection serveur;
        const char* port;  // typed; empty: the server's
        const char* message;
    };
    const ServerConnection sansBase{QStringLiteral("serveur"), 5432, QString(), QStringLiteral("molvex")};
    const Cas cas[] = {
        {sansBase, "", "Veuillez indiquer le serveur, la base du cabinet et le compte des programmes."},
        {absent(), "cinq", "Le port du serveur « cinq » n'est pas un numéro de port."},
        {absent(), "", "ne répond pas : rien n'a été lu ni enregistré"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message);
        services.expectModal(QStringLiteral("SelectionChemin"), [&](Form& f) {
            auto& w = static_cast<SelectionChemin&>(f);
            saisit(w, c.serveur, QString::fromUtf8(c.port));
            services.expectMsgBox(QString::fromUtf8(c.message));
            w.BtnEnregistrer_Click();
            EXPECT_TRUE(w.isVisible());
            w.BtnSortie_Click();
        });
        EXPECT_FALSE(mainwindow::OuvreSelectionChemin());
        EXPECT_FALSE(common::LitChemins()->Serveur);
        EXPECT_FALSE(registre.ended());
    }
}

TEST_F(ServeurCheminsTest, TheWindowSavesAServerThatHoldsThePracticeAndTheNextStartIsOnIt) {
    testsupport::BaseServeur* base = testsupport::baseServeurCourante();
    if (!base) GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : la suite tourne sur les fichiers";
    const ServerConnection cabinet = base->connexion();
    ServerConnection vide = cabinet;  // the server's maintenance database: no practice there
    vide.database = QStringLiteral("postgres");
    platform::db::serveFolder(QStringLiteral("C:\\Cabinet\\Fichiers"), std::nullopt);

    for (const ServerConnection& s : {vide, cabinet}) {
        const bool bon = s == cabinet;
        services.expectModal(QStringLiteral("SelectionChemin"), [&](Form& f) {
            auto& w = static_cast<SelectionChemin&>(f);
            saisit(w, s);
            // Where the role may read that database, the practice's first database is named as missing; where it
            // may not, what the server said.
            if (!bon) services.expectMsgBox(QStringLiteral("» répond, mais "));
            w.BtnEnregistrer_Click();
            if (!bon) w.BtnSortie_Click();
        });
        EXPECT_EQ(mainwindow::OuvreSelectionChemin(), bon);
    }
    EXPECT_TRUE(registre.ended());  // a change-mode save: the next start reads it
    ASSERT_EQ(common::LitChemins()->Serveur, cabinet);
    EXPECT_TRUE(common::LitChemins()->PosteSecondaire);  // joined through the window: a further workstation
    EXPECT_TRUE(mainwindow::ChargeChemins());
    EXPECT_EQ(platform::db::databaseServer(EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb")), cabinet);
    EXPECT_FALSE(platform::db::isServed(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\Version.MDB")));
}

TEST_F(ServeurCheminsTest, OnAServerOnlyTheWorkstationThePracticeWasInstalledOnIsOfferedTheDownloadedUpdate) {
    testsupport::BaseServeur* base = testsupport::baseServeurCourante();
    if (!base) GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : la suite tourne sur les fichiers";
    // A download newer than the shared version, whole, in the Impression folder of a workstation whose program
    // folder is its data root, as every workstation's is on a server.
    const QByteArray installeur = "installeur 9.0";
    root.writeFile(QStringLiteral("c/Cabinet/Impression/version.txt"),
                   "9.0\r\n" + QCryptographicHash::hash(installeur, QCryptographicHash::Sha256).toHex() +
                       "  MAJ Molvex 9.0.exe\r\n");
    root.writeFile(QStringLiteral("c/Cabinet/Impression/MAJ Molvex 9.0.exe"), installeur);
    struct Cas {
        const char* nom;
        bool secondaire;
    };
    bool parametres = false;
    for (const Cas c : {Cas{"le poste où le cabinet a été installé", false}, Cas{"un poste de plus", true}}) {
        SCOPED_TRACE(c.nom);
        mainwindow::EnregistreChemins(true, QStringLiteral("C:\\Cabinet"), QStringLiteral("C:\\Cabinet"), base->connexion());
        chemins().execute(QStringLiteral("UPDATE CheminServeur SET PosteSecondaire = ?"), {c.secondaire});
        ASSERT_TRUE(mainwindow::ChargeChemins());
        EXPECT_EQ(common::EstPostePrincipal(EtatChemins), !c.secondaire);
        if (!parametres)
            platform::db::Database(EtatChemins.CheminFichiers + QStringLiteral("\\ParametresFTP.mdb"))
                .execute(QStringLiteral("INSERT INTO Parametres (NomFichierVersion) VALUES ('version.txt')"));
        parametres = true;
        // The main one is asked, and may refuse; a further one runs the shared version and goes on unasked.
        if (!c.secondaire) services.expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour 9.0 d'Molvex ?"), vbNo);
        EXPECT_TRUE(mainwindow::VerifVersionMajMolvex());
        EXPECT_TRUE(services.starts().empty());
    }
}

// On a server the program folder is the data root and its Version.MDB the practice's: the workstation's own
// version is a file of its own, so one whose program is older than the version another workstation brought the
// practice to is offered the update and ends either way; one not older goes on.
TEST_F(ServeurCheminsTest, AWorkstationOlderThanThePracticeOnTheServerIsOfferedTheUpdateAndEndsEitherWay) {
    testsupport::BaseServeur* base = testsupport::baseServeurCourante();
    if (!base) GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : la suite tourne sur les fichiers";
    struct Cas {
        const char* poste;
        int reponse;  // to the offer; none when the start goes on unasked
        bool continue_;
    };
    const Cas cas[] = {
        {"5.1", vbYes, false},
        {"5.1", vbNo, false},
        {"5.12", 0, true},
        {"5.2", 0, true},
    };
    bool parametres = false;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.poste);
        mainwindow::EnregistreChemins(true, QStringLiteral("C:\\Cabinet"), QStringLiteral("C:\\Cabinet"), base->connexion());
        chemins().execute(QStringLiteral("UPDATE CheminServeur SET PosteSecondaire = ?"), {true});
        ASSERT_TRUE(mainwindow::ChargeChemins());
        const QString poste = common::BasesPoste::Version();
        ASSERT_FALSE(platform::db::isServed(poste));
        if (!parametres) {
            platform::db::Database(EtatChemins.CheminFichiers + QStringLiteral("\\ParametresFTP.mdb"))
                .execute(QStringLiteral("INSERT INTO Parametres (NomFichierVersion) VALUES ('version.txt')"));
            schema::createDatabase(*schema::findDatabase(QStringLiteral("Version.MDB")), poste);
            parametres = true;
        }
        testsupport::enScenario([&] {
            platform::db::Database(poste).execute(QStringLiteral("UPDATE Version SET Version_logiciel = ?"),
                                                  {QString::fromUtf8(c.poste)});
        });
        testsupport::enScenario([&] {
            platform::db::Database(EtatChemins.CheminFichiers + QStringLiteral("\\Version.MDB"))
                .execute(QStringLiteral("UPDATE Version SET Version_logiciel = '5.12'"));
        });
        const size_t lances = services.starts().size();
        if (c.reponse) services.expectMsgBox(QStringLiteral("Voulez-vous installer la mise à jour 5.12 d'Molvex ?"), c.reponse);
        if (c.reponse == vbNo)
            services.expectMsgBox(QStringLiteral("Vous ne pouvez-pas utiliser Molvex si vous n'installez pas la mise à jour !"));
        EXPECT_EQ(mainwindow::VerifVersionMajMolvex(), c.continue_);
        EXPECT_EQ(services.starts().size(), lances + (c.reponse == vbYes ? 1u : 0u));
    }
}

// Back from the server to the practice's files: the box unticked and the data root chosen in the lower tree.
// The workstation's own data root, whose databases the server held, is refused (its files hold no practice)
// and the server stays; the practice's, through a drive linked to its share, is saved without the server, and
// the next start is on its files.
TEST_F(ServeurCheminsTest, UntickingTheServerSavesTheFolderThatHoldsThePracticesFilesAndRefusesAnyOther) {
    testsupport::BaseServeur* base = testsupport::baseServeurCourante();
    if (!base) GTEST_SKIP() << "aucun serveur d'essai (MOLVEX_TEST_SERVEUR) : la suite tourne sur les fichiers";
    const ServerConnection cabinet = base->connexion();
    const QTemporaryDir partage;
    ASSERT_TRUE(QFile::link(partage.path(), root.native(QStringLiteral("s"))));
    schema::PracticeSetup fichiers;
    fichiers.folders = {QStringLiteral("C:\\Poste1"), QStringLiteral("S:\\Cabinet")};
    schema::createPractice(fichiers);
    platform::db::Database::releaseAll();
    // A workstation on the server, its own data root beside its program.
    mainwindow::EnregistreChemins(true, QStringLiteral("C:\\Poste1"), QStringLiteral("C:\\Poste1"), cabinet);
    ASSERT_TRUE(mainwindow::ChargeChemins());
    ASSERT_EQ(platform::db::databaseServer(QStringLiteral("C:\\Poste1\\Fichiers\\Patient.mdb")), cabinet);

    const struct {
        const char* donnees;
        bool enregistre;
    } cas[] = {{"C:\\Poste1", false}, {"S:\\Cabinet", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.donnees);
        services.expectModal(QStringLiteral("SelectionChemin"), [&](Form& f) {
            auto& w = static_cast<SelectionChemin&>(f);
            EXPECT_EQ(w.ChkServeur->value(), 1);
            w.ChkServeur->setValue(0);
            ASSERT_TRUE(w.FolderTreeview1->setPath(QString::fromUtf8(c.donnees)));
            if (!c.enregistre)
                services.expectMsgBox(QStringLiteral("Le dossier « C:\\Poste1 » n'est pas un dossier de données de Molvex : "
                                                     "la base « C:\\Poste1\\Fichiers\\Patient.mdb » est introuvable."));
            w.BtnEnregistrer_Click();
            if (!c.enregistre) w.BtnSortie_Click();
        });
        EXPECT_EQ(mainwindow::OuvreSelectionChemin(), c.enregistre);
        EXPECT_EQ(lignesServeur(), c.enregistre ? 0 : 1);
        EXPECT_EQ(registre.ended(), c.enregistre);
    }
    EXPECT_EQ(common::LitChemins()->CheminBase, QStringLiteral("S:\\Cabinet"));
    EXPECT_TRUE(mainwindow::ChargeChemins());
    EXPECT_FALSE(platform::db::isServed(EtatChemins.CheminFichiers + QStringLiteral("\\Patient.mdb")));
    EXPECT_TRUE(platform::fs::fileExists(EtatChemins.CheminFichiers + QStringLiteral("\\ParametresFTP.mdb")));
}

}  // namespace
