// The electronic claim as a new user meets it: the cards put into the reader and the practitioner's
// claims settings made with the card tool, the practitioner's card read, the patient's insurance card read from his record and his
// line chosen among the beneficiaries, acts typed in the act window, then "FSE" on the main window;
// the claims service numbers the claims and says in which mode it made them; a claim deleted sets its
// own acts free for the next one.
#include "tests/support/Construction.h"
#include "tests/claims/CreationFSEFixture.h"
#include "acts/LgActe.h"
#include "claims/historique/SuppressionFSE.h"
#include "patient/FrmBeneficiaireVitale.h"
#include "patient/Ident_Pat.h"
#include "tests/support/Captures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using acts::LgActe;
using mainwindow::HistoBase;
using patient::FrmBeneficiaireVitale;
using patient::Ident_Pat;

using namespace fsetest;

namespace {

TEST_F(CreationFSE, ANewUserReadsTheCardsTypesActsCreatesClaimsAndDeletesOne) {
    ajouteCode(QStringLiteral("CONSULT"), QStringLiteral("C"), 15);
    executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("delete from Teletrans"));
    // The card tool: practitioner 01's reader and claims settings, his card and the family's card.
    auto cartes = [](const QStringList& arguments) {
        QProcess p;
        p.start(testsupport::programme(CARTES_EXE), arguments);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << arguments.join(' ').toStdString() << ": "
                                   << p.readAllStandardError().toStdString();
    };
    cartes({"enregistre-lecteur", "01", "L1"});
    cartes({"praticien", "01", "--facturation", "F01", "--nossordre", "10001234567", "--code-web", "W01"});
    cartes(
        {"insere-ps", "L1", "--nom", "MARTIN", "--prenom", "Claire", "--idnat", "10001234567", "--facturation", "F01"});
    cartes({"insere-vitale", "L1", "--immat", "180067512345678", "--caisse", "011", "--centre", "0101",
            "--beneficiaire", "DURAND;Marie;03/02/1982", "--beneficiaire", "DURAND;Paul;15/06/1980"});
    HistoBase& m = principale();
    m.show();
    short code = 0;
    ASSERT_TRUE(common::Lire_CPS(QStringLiteral("01"), code));

    // The patient's record, opened empty: the card button, Paul's line among the card's beneficiaries;
    // the record recognises him by his number.
    executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("update TabPat set NumeroSS = ? where Cptid = ?"),
               {QStringLiteral("180067512345678"), patient});
    services.expectModal(QStringLiteral("Ident_Pat"), [&](Form& f) {
        auto& fiche = static_cast<Ident_Pat&>(f);
        services.expectModal(QStringLiteral("FrmBeneficiaireVitale"), [&](Form& l) {
            auto& liste = static_cast<FrmBeneficiaireVitale&>(l);
            for (int r = 1; r < liste.GrilleBenefVitale->rows(); ++r)
                if (liste.GrilleBenefVitale->textMatrix(r, 1) == QStringLiteral("Paul"))
                    liste.GrilleBenefVitale->setRow(r);
            liste.GrilleBenefVitale_Click();
        });
        services.expectMsgBox(QStringLiteral("N'oubliez pas de cliquez sur le bouton 'Valider'"));
        fiche.btn_vital->click();
        fiche.btn_valid->click();
        if (fiche.isVisible()) fiche.btn_sortie->click();
    });
    m.OuvreFichePatient();
    m.RafraichitHisto();
    EXPECT_EQ(m.akLED1->Color(), 65280);

    // Two acts typed in the act window.
    auto tape = [&](const char* date, const char* code_, const char* dent) {
        services.expectModal(QStringLiteral("LgActe"), [&](Form& f) {
            auto& w = static_cast<LgActe&>(f);
            w.LADateSoin->setText(QString::fromLatin1(date));
            w.LACodeSoin->setText(QString::fromLatin1(code_));
            if (*dent) w.ladent->setText(QString::fromLatin1(dent));
            w.cmdValiderActe_Click();
        });
        m.Btn_Acte->click();
    };
    tape("12/03/2024", "consult", "");
    tape("12/03/2024", "sc12", "16");
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});

    Database fse(fichiers(QStringLiteral("FSE.mdb")));
    auto h = fse.openRecordset(QStringLiteral("select * from histo"));
    ASSERT_TRUE(h.hasCurrentRow());
    EXPECT_EQ(h.field(QStringLiteral("NumFSE")).toText(), "1");
    EXPECT_EQ(h.field(QStringLiteral("CodePrat")).toText(), "01");
    EXPECT_EQ(h.field(QStringLiteral("LettreValid")).toText(), "A");
    EXPECT_EQ(h.field(QStringLiteral("Etat")).toText(), "Sécurisée");
    EXPECT_EQ(h.field(QStringLiteral("NomPatient")).toText(), "DURAND");
    EXPECT_EQ(h.field(QStringLiteral("PrenomPatient")).toText(), "Paul");
    EXPECT_EQ(h.field(QStringLiteral("NumSS")).toText(), "180067512345678");
    EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from detail where NumFSE = '1' and CodePrat = '01'")).toLong(),
              2);
    EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from ActesFSE where NumFSE = '1'")).toLong(), 2);
    EXPECT_EQ(compte(QStringLiteral("Actes.mdb"),
                     QStringLiteral("select count(*) from Actes where NumPatient = ? and Validé = True and "
                                    "retienlettress = 'A'"),
                     {patient}),
              2);
    EXPECT_EQ(lettreSS(patient), "A");

    // A third act, a second claim: the service's next number, the next letter.
    tape("14/03/2024", "consult", "");
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
    EXPECT_EQ(
        fse.scalar(QStringLiteral("select LettreValid from histo where NumFSE = '2' and CodePrat = '01'")).toText(),
        "B");
    EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from ActesFSE where NumFSE = '2'")).toLong(), 1);
    EXPECT_EQ(lettreSS(patient), "B");

    // Nothing left to claim.
    clicFSE(m, {QStringLiteral("Aucun acte non validé pour crééer une FSE !")});

    // The first claim deleted: its two acts, and they alone, are free again for a third claim.
    services.expectMsgBox(QStringLiteral("Suppression de la FSE effectuée avec succès !"));
    ASSERT_TRUE(claims::Supprimer_FSE(QStringLiteral("1"), QStringLiteral("10001234567"), QStringLiteral("F01"),
                                      QStringLiteral("01")));
    services.verify();
    EXPECT_EQ(compte(QStringLiteral("Actes.mdb"),
                     QStringLiteral("select count(*) from Actes where NumPatient = ? and Validé = False"), {patient}),
              2);
    clicFSE(m, {QStringLiteral("FSE créée avec succès !")});
    EXPECT_EQ(
        fse.scalar(QStringLiteral("select LettreValid from histo where NumFSE = '3' and CodePrat = '01'")).toText(),
        "C");
    EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from ActesFSE where NumFSE = '3'")).toLong(), 2);
    EXPECT_EQ(fse.scalar(QStringLiteral("select count(*) from ActesFSE where NumFSE = '1'")).toLong(), 0);
    QCoreApplication::processEvents();
    const QString dossier = testsupport::dossierCaptures(QStringLiteral("fsecreate"));
    if (!dossier.isEmpty()) m.grab().save(dossier + QStringLiteral("/nouvel-utilisateur-deux-fse.png"));
}

TEST_F(CreationFSE, TheCardToolTakesThisSystemsPathsAndChecksTheDirectPaymentAccount) {
    auto cartes = [](const QStringList& arguments, const QString& dossier = QString()) {
        QProcess p;
        if (!dossier.isEmpty()) p.setWorkingDirectory(dossier);
        p.start(testsupport::programme(CARTES_EXE), arguments);
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    const QString donnees = platform::fs::nativePath(QStringLiteral("C:\\Molvex"));
    const QFileInfo dossier(donnees);
    auto compte = [] {
        return valeur(QStringLiteral("teletrans.mdb"), QStringLiteral("select NumCompteCMU from Teletrans where "
                                                                      "codeprat = '01'"))
            .toText();
    };
    // This system's path, absolute or relative to the current folder.
    for (const QStringList& c : {QStringList{"01", "03", "Banque"}, QStringList{"01", "7", "Ancien"},
                                 QStringList{"02", "09", "Banque du Dr B"}})
        executeSql(QStringLiteral("ComptesBanques.mdb"),
                   QStringLiteral("insert into Comptes (NumPrat, NumCompteMolvex, LibelléCompte) values (?, ?, ?)"),
                   {c[0], c[1], c[2]});
    auto [code, sortie] = cartes({"--donnees", donnees, "praticien", "01", "--compte-cmu", "03"});
    EXPECT_EQ(code, 0) << sortie.toStdString();
    EXPECT_EQ(compte(), "03");
    std::tie(code, sortie) =
        cartes({"--donnees", dossier.fileName(), "praticien", "01", "--compte-cmu", "01"}, dossier.path());
    EXPECT_EQ(code, 0) << sortie.toStdString();
    EXPECT_EQ(compte(), "01");
    // The direct-payment account is one of the practitioner's own, on two digits as the payments
    // record it, or "00" for none; anything else is refused and the account stays as it was.
    const struct {
        const char* valeur;
        bool prise;
    } cas[] = {{"00", true}, {"03", true},  {"ab", false}, {"3", false},  {"09", false},
               {"7", false}, {"123", false}, {"", false},  {"04", false}, {"01", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur);
        const QString avant = compte();
        std::tie(code, sortie) = cartes({"--donnees", donnees, "praticien", "01", "--compte-cmu", c.valeur});
        EXPECT_EQ(code, c.prise ? 0 : 1) << sortie.toStdString();
        EXPECT_EQ(compte(), c.prise ? QString::fromLatin1(c.valeur) : avant);
        if (!c.prise)
            EXPECT_TRUE(sortie.contains(QStringLiteral("le compte CMU doit être l'un des comptes du praticien 01, écrit "
                                                       "sur deux chiffres : « 01 » (Caisse), « 03 » (Banque), ou « 00 » "
                                                       "pour aucun (reçu « %1 »).")
                                            .arg(QString::fromLatin1(c.valeur))))
                << sortie.toStdString();
    }
    // A practitioner without an account of his own is told to create one first.
    std::tie(code, sortie) = cartes({"--donnees", donnees, "praticien", "03", "--compte-cmu", "01"});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(sortie.contains(QStringLiteral("n'a aucun compte numéroté sur deux chiffres"))) << sortie.toStdString();
    // A folder that holds no practice is refused.
    std::tie(code, sortie) = cartes({"--donnees", dossier.path() + QStringLiteral("/absent"), "lecteurs"});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(sortie.contains(QStringLiteral("n'est pas le dossier des données"))) << sortie.toStdString();
    // The help says which paths it takes.
    std::tie(code, sortie) = cartes({"--aide"});
    EXPECT_TRUE(sortie.contains(QStringLiteral("chemin de ce système"))) << sortie.toStdString();
}

}  // namespace
