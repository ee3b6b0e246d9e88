// Two workstations never overwrite each other: for each window that writes back what it showed, two
// workstations (two processes on one data folder) open the same record, B saves, then A saves. A's
// save is refused and B's value is what is stored. Adding a window adds a row to the table (and its
// opening and save to the workstation program, poste/Poste.cpp).
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "contacts/Contacts.h"
#include "ortho/DemandesEntente.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "tests/support/Construction.h"
#include "tests/support/PracticeTest.h"

#include <QProcess>
#include <functional>
#include <memory>

namespace deuxpostestest {
namespace {

using platform::Variant;
using platform::db::Database;
namespace Bases = common::Bases;

QString valeur(const QString& base, const QString& sql) {
    const Variant v = Database(base).scalar(sql);
    return v.isNull() ? QStringLiteral("<null>") : v.toText();
}

// One workstation: opened on the record, then told to save.
class Poste {
public:
    Poste(const QString& fenetre, long long cle, const QString& valeur) {
        p_.start(testsupport::programme(DEUXPOSTES_POSTE),
                 {common::EtatChemins.CheminFichiers, fenetre, QString::number(cle), valeur});
    }
    ~Poste() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    // The window is open on what it read.
    QByteArray lu() { return ligne(); }
    // Its save: "enregistre" or "refuse".
    QByteArray enregistre() {
        p_.write("enregistre\n");
        p_.closeWriteChannel();
        const QByteArray r = ligne();
        p_.waitForFinished(30000);
        return r;
    }
    QString erreurs() { return QString::fromUtf8(p_.readAllStandardError()); }

private:
    QByteArray ligne() {
        while (!p_.canReadLine())
            if (!p_.waitForReadyRead(30000)) return "<rien> " + p_.readAllStandardError();
        return p_.readLine().trimmed();
    }
    QProcess p_;
};

class DeuxPostes : public testsupport::PracticeTest {};

TEST_F(DeuxPostes, TheSecondSaveOfARecordOpenOnTwoWorkstationsIsRefusedAndTheFirstIsKept) {
    const long long patient = testsupport::ajoutePatient(QStringLiteral("Lebrun"), QStringLiteral("Anne"));
    const QString cle = QString::number(patient);
    struct Cas {
        const char* fenetre;
        std::function<long long()> prepare;  // the record both open; its key
        QString valeurA, valeurB;
        std::function<QString()> stockee;  // what B's value went into
        QString attendue;
    };
    const Cas cas[] = {
        {"FeuilleOrtho",
         [&] {
             ortho::DemandeAEnregistrer d;
             d.numPatient = patient;
             d.codePraticien = QStringLiteral("01");
             d.valeurs = {{QStringLiteral("PlanTraitement"), QStringLiteral("plan initial")}};
             d.phase = QStringLiteral("Début");
             d.dateDocument = QStringLiteral("15/03/2024");
             d.nomPatient = QStringLiteral("Lebrun Anne");
             d.maintenant = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
             ortho::EnregistreDemande(d);
             return patient;
         },
         QStringLiteral("plan de A"), QStringLiteral("plan de B"),
         [&] { return valeur(Bases::DepOrtho(), QStringLiteral("select PlanTraitement from Feuille where NumPatient = ") + cle); },
         QStringLiteral("plan de B")},
        {"ExamClinique", [&] { return patient; }, QStringLiteral("vu par A"), QStringLiteral("vu par B"),
         [&] { return valeur(Bases::ExamClinique(), QStringLiteral("select Antecedent from FicheClinique where NumPatient = ") + cle); },
         QStringLiteral("vu par B")},
        {"FichePatientAnnexe", [&] { return patient; }, QStringLiteral("diagnostic de A"), QStringLiteral("diagnostic de B"),
         [&] {
             return valeur(Bases::FichePatientOrtho(),
                           QStringLiteral("select Diagnostic from FichePatientAnnexe where NumPatient = ") + cle);
         },
         QStringLiteral("diagnostic de B")},
        // B types line 4, A types line 1: line 4 keeps B's text, line 1 stays empty.
        {"ParamPerso", [] { return 1LL; }, QStringLiteral("1=ligne de A"), QStringLiteral("4=ligne de B"),
         [] {
             return valeur(Bases::ParamImpression(),
                           QStringLiteral("select LgPerso from Parametres where CodePrat = 1 and NumLigne = 4")) +
                    QLatin1Char('|') +
                    valeur(Bases::ParamImpression(),
                           QStringLiteral("select LgPerso from Parametres where CodePrat = 1 and NumLigne = 1"));
         },
         QStringLiteral("ligne de B|")},
        // B ticks "imprimer un reçu" (option 10), A ticks another one.
        {"NouvellesPreferences", [] { return 0LL; }, QStringLiteral("7=1"), QStringLiteral("10=1"),
         [] {
             return valeur(Bases::PreferencesKORSA(),
                           QStringLiteral("select count(*) from Recu where CodePraticien = '01' and ValeurBoolean <> 0")) +
                    QLatin1Char('|') +
                    valeur(Bases::PreferencesKORSA(),
                           QStringLiteral("select count(*) from AfficheSolde where CodePraticien = '01' and ValeurBoolean <> 0"));
         },
         QStringLiteral("1|0")},
        {"TestCouleur1", [] { return 0LL; }, QStringLiteral("0=255"), QStringLiteral("0=65280"),
         [] { return valeur(Bases::Paramcouleurs(), QStringLiteral("select RAS from Couleur where clng(NumPrat) = 1")); },
         QStringLiteral("65280")},
        {"CouleurPatientPraticien", [] { return 0LL; }, QStringLiteral("255"), QStringLiteral("65280"),
         [] {
             return valeur(Bases::CouleurPraticien(),
                           QStringLiteral("select couleur from LesCouleurs where clng(CodePraticien) = 1"));
         },
         QStringLiteral("65280")},
        {"ParametrageCabinet", [] { return 0LL; }, QStringLiteral("Lyon"), QStringLiteral("Paris"),
         [] { return valeur(Bases::Param(), QStringLiteral("select Ville from Cabinet")); }, QStringLiteral("Paris")},
        {"FrmAjouterContact",
         [] {
             contacts::Contact c;
             c.nom = QStringLiteral("Martin");
             return contacts::EnregistreNouveauContact(c);
         },
         QStringLiteral("01 11 11 11 11"), QStringLiteral("02 22 22 22 22"),
         [] { return valeur(Bases::Contacts(), QStringLiteral("select Telephone from Contacts where Nom = 'Martin'")); },
         QStringLiteral("02 22 22 22 22")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fenetre);
        const long long enregistrement = c.prepare();
        Database::releaseAll();
        Poste a(QString::fromUtf8(c.fenetre), enregistrement, c.valeurA);
        Poste b(QString::fromUtf8(c.fenetre), enregistrement, c.valeurB);
        ASSERT_EQ(a.lu().toStdString(), "lu") << a.erreurs().toStdString();
        ASSERT_EQ(b.lu().toStdString(), "lu") << b.erreurs().toStdString();
        EXPECT_EQ(b.enregistre().toStdString(), "enregistre") << b.erreurs().toStdString();
        EXPECT_EQ(a.enregistre().toStdString(), "refuse") << a.erreurs().toStdString();
        EXPECT_EQ(c.stockee().toStdString(), c.attendue.toStdString());
    }
}

}  // namespace
}  // namespace deuxpostestest
