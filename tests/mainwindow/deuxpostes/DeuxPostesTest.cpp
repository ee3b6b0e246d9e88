// Two workstations never overwrite each other: for each window that writes back what it showed, two
// workstations (two processes on one data folder) open the same record, B saves, then A saves. A's
// save is refused and B's value is what is stored. Nor does one delete the other's record: for each
// window that deletes (or replaces whole) what it shows, both show the record, B deletes it and creates
// another under the same key, then A deletes or replaces: A's write is refused and B's record is kept. Adding a window adds a row
// to a table (and its opening, its save or deletion to the workstation program, poste/Poste.cpp).
#include "acts/catalogue/Catalogue.h"
#include "acts/catalogue/CodesRapides.h"
#include "acts/reglements/Comptes.h"
#include "appointments/Configurations.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "contacts/Contacts.h"
#include "ortho/DemandesEntente.h"
#include "patient/Liens.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "prescriptions/FichierMedicaments.h"
#include "prescriptions/Ordonnance.h"
#include "quotes/Devis.h"
#include "quotes/PhrasesDevisDonnees.h"
#include "tests/mainwindow/deuxpostes/Demande.h"
#include "tests/support/Construction.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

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

// A new agreement request of the patient, its plan `plan`; gives the patient.
long long demande(long long patient, const QString& plan) {
    CreeDemande(testsupport::NumeroPatientTest(patient), plan);
    return patient;
}

// One workstation: opened on the record, then told to save.
class Poste {
public:
    Poste(const QString& fenetre, long long cle, const QString& valeur) {
        p_.start(testsupport::programme(DEUXPOSTES_POSTE), {common::EtatChemins.CheminFichiers, fenetre,
                                                            QString::number(cle), valeur,
                                                            common::EtatChemins.CheminProgramme});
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
    QByteArray enregistre() { return ordre("enregistre"); }
    // Its deletion: "supprime" or "refuse"; the deletion then another record under the same key:
    // "remplace".
    QByteArray supprime() { return ordre("supprime"); }
    QByteArray remplace() { return ordre("remplace"); }
    QString erreurs() { return QString::fromUtf8(p_.readAllStandardError()); }

private:
    QByteArray ordre(const char* o) {
        p_.write(QByteArray(o) + '\n');
        p_.closeWriteChannel();
        const QByteArray r = ligne();
        p_.waitForFinished(30000);
        return r;
    }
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
        {"FeuilleOrtho", [&] { return demande(patient, QStringLiteral("plan initial")); },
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
        // A template saved under a name the list did not hold: B created it meanwhile.
        {"Lmedic.btn_creer", [] { return 1LL; }, QStringLiteral("ligne de A"), QStringLiteral("ligne de B"),
         [] {
             return valeur(Bases::Ordonnances(),
                           QStringLiteral("select LigneOrdonnance from OrdoType where NomOrdonnance = 'Ordonnance type'"));
         },
         QStringLiteral("ligne de B")},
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

TEST_F(DeuxPostes, ADeletionOfWhatAWindowShowsSparesAnotherRecordGivenItsKeyMeanwhile) {
    const long long patient = testsupport::ajoutePatient(QStringLiteral("Lebrun"), QStringLiteral("Anne"));
    const long long autre = testsupport::ajoutePatient(QStringLiteral("Morel"), QStringLiteral("Paul"));
    const long long chefA = testsupport::ajoutePatient(QStringLiteral("Durand"), QStringLiteral("Jean"));
    const long long chefB = testsupport::ajoutePatient(QStringLiteral("Petit"), QStringLiteral("Luc"));
    const long long devisLigne = testsupport::ajoutePatient(QStringLiteral("Roux"), QStringLiteral("Eva"));
    auto contact = [] {
        contacts::Contact c;
        c.nom = QStringLiteral("Dupont");
        return contacts::EnregistreNouveauContact(c);  // the last row: on files, its row id is given again
    };
    struct Cas {
        const char* fenetre;
        std::function<long long()> prepare;  // the record both show (A's); its key
        QString valeurB;                     // what B's record under that key holds
        std::function<QString(long long cle)> stockee;  // B's record (found by what it holds where a file
                                                        // gives it A's row id and the server another)
    };
    const Cas cas[] = {
        {"FrmRepTel", contact, QStringLiteral("Martin"),
         [](long long) { return valeur(Bases::Contacts(), QStringLiteral("select Nom from Contacts where Nom = 'Martin'")); }},
        {"ListingContact", contact, QStringLiteral("Martin"),
         [](long long) { return valeur(Bases::Contacts(), QStringLiteral("select Nom from Contacts where Nom = 'Martin'")); }},
        {"Medic",
         [] {
             prescriptions::SaisieMedicament s;
             s.nom = QStringLiteral("Amoxicilline");
             return prescriptions::EnregistreMedicament(s, std::nullopt).numpoint;  // the largest + 1
         },
         QStringLiteral("Doliprane"),
         [](long long n) {
             return valeur(Bases::Medicaments(), QStringLiteral("select NomMedicLong from Medicament where numpoint = %1").arg(n));
         }},
        // The same name again under the number, with another dosage.
        {"Medic.posologie",
         [] {
             prescriptions::SaisieMedicament s;
             s.nom = QStringLiteral("Amoxicilline");
             s.posologie = QStringLiteral("1 gélule matin et soir");
             return prescriptions::EnregistreMedicament(s, std::nullopt).numpoint;  // the largest + 1
         },
         QStringLiteral("2 gélules le soir"),
         [](long long n) {
             return valeur(Bases::Medicaments(),
                           QStringLiteral("select POSOLOGIE from Posologies p join Medicament m on m.numpoint = p.numpoint "
                                          "where m.numpoint = %1 and m.NomMedicLong = 'Amoxicilline'")
                               .arg(n));
         }},
        {"Lmedic.btn_Supprimer",
         [] {
             const common::LigneSuivie lue = prescriptions::LitLignesOrdoType(1, QStringLiteral("Ordonnance type"));
             prescriptions::EnregistreOrdoType(QStringLiteral("01"), QStringLiteral("Ordonnance type"),
                                               {{QStringLiteral("Amoxicilline"), QString(), QString()}}, &lue);
             return 1LL;
         },
         QStringLiteral("Doliprane"),
         [](long long) {
             return valeur(Bases::Ordonnances(),
                           QStringLiteral("select LigneOrdonnance from OrdoType where NomOrdonnance = 'Ordonnance type'"));
         }},
        {"Fdevis",
         [&] {
             quotes::SaisieLigneDevis s;
             s.code = QStringLiteral("HBLD001");
             quotes::AjouteLigneDevis(testsupport::NumeroPatientTest(patient), 1, s, QStringLiteral("20240315"));
             return patient;
         },
         QStringLiteral("HBLD002"),
         [](long long p) {
             return valeur(Bases::Devis(), QStringLiteral("select Code from Devis where NumPatient = %1 and NumDevis = 1").arg(p));
         }},
        // A quote line: B's line after the deletion takes its row id on files (the largest + 1).
        {"Fdevis.SupprimeLigneDevis",
         [&] {
             quotes::SaisieLigneDevis s;
             s.code = QStringLiteral("HBLD001");
             quotes::AjouteLigneDevis(testsupport::NumeroPatientTest(devisLigne), 1, s, QStringLiteral("20240315"));
             return devisLigne;
         },
         QStringLiteral("HBLD002"),
         [](long long p) {
             return valeur(Bases::Devis(), QStringLiteral("select Code from Devis where NumPatient = %1").arg(p));
         }},
        // The picker's phrase lines of quote 01: B's GO empties them, another GO writes its line.
        {"PhrasesDevis",
         [&] {
             quotes::EnregistreLignesPhrasesDevis(testsupport::NumeroPatientTest(patient),
                                                  quotes::LitLignesPhrasesDevis(patient, QStringLiteral("01")),
                                                  {QStringLiteral("HD: de A")});
             return patient;
         },
         QStringLiteral("BG: de B"),
         [](long long p) { return quotes::LitLignesPhrasesDevis(p, QStringLiteral("01")).lignes().join(u'|'); }},
        // A stock comment the window found under no name: B creates it meanwhile, A's "Créer" must not
        // replace it unasked.
        {"Fdevis.cmdCreerComm", [] { return 0LL; }, QStringLiteral("Garanti 10 ans par B"),
         [](long long) {
             return valeur(Bases::Comm(),
                           QStringLiteral("select group_concat(Commentaire, '|') from TabComm where NomComm = 'Garantie'"));
         }},
        {"GestActes",
         [] {
             acts::FicheCatalogue f;
             f.code = QStringLiteral("SUPP1");
             f.Libelle = QStringLiteral("Ancien");
             acts::EnregistreCodeCatalogue(QStringLiteral("01"), f, false, QString());
             return 1LL;
         },
         QStringLiteral("Nouveau"),
         [](long long) {
             return valeur(Bases::Fisoin(), QStringLiteral("select Libelle from fisoinparprat where code = 'SUPP1'"));
         }},
        {"CouleurActe",
         [] {
             acts::EnregistreCodeRapide(acts::FenetreCodesRapides::LigneActe, 1, QStringLiteral("01"), 3,
                                        QStringLiteral("HBLD001"), {}, false, false);
             return 3LL;
         },
         QStringLiteral("HBLD002"),
         [](long long) {
             return valeur(Bases::PSoinUse(),
                           QStringLiteral("select code from PsoinPrat where numeroPraticien = 1 and Indice = '3'"));
         }},
        {"LGREG",
         [] {
             acts::Compte c;
             c.praticien = QStringLiteral("01");
             c.numero = QStringLiteral("03");
             c.libelle = QStringLiteral("Banque A");
             acts::EnregistreCompte(c, true, false);
             return 3LL;
         },
         QStringLiteral("Banque B"),
         [](long long) {
             return valeur(Bases::ComptesBanques(), QStringLiteral("select LibelléCompte from Comptes where NumCompteMolvex = '03'"));
         }},
        {"SuppConfig",
         [] {
             appointments::carnet::EnregistreConfiguration(appointments::carnet::Configuration{}, QStringLiteral("Lundi"), QString(),
                                                           false, QStringLiteral("1"));
             return 1LL;
         },
         QStringLiteral("30"),
         [](long long) {
             return valeur(Bases::CarnetRDV(),
                           QStringLiteral("select Intervalle from Config where NomConfig = 'Lundi'"));
         }},
        {"Ident_Pat.lienFamilial",
         [&] {
             patient::EnregistreLienFamilial(testsupport::NumeroPatientTest(patient), QStringLiteral("LEBRUN"),
                                             QStringLiteral("Anne"), testsupport::NumeroPatientTest(chefA), nullptr);
             return patient;
         },
         QString::number(chefB),
         [](long long p) {
             return valeur(Bases::Lienfam(), QStringLiteral("select NumLien from TabLienFam where NumPat = %1").arg(p));
         }},
        {"Ident_Pat.lienAssure",
         [&] {
             patient::EnregistreLienAssure(testsupport::NumeroPatientTest(patient), QStringLiteral("LEBRUN"),
                                           QStringLiteral("Anne"), testsupport::NumeroPatientTest(chefA), nullptr);
             return patient;
         },
         QString::number(chefB),
         [](long long p) {
             return valeur(Bases::LienAssurSocial(),
                           QStringLiteral("select NumAssurSocial from LiensAssSocial where NumPatient = %1").arg(p));
         }},
        {"HistoDemandeEntente", [&] { return demande(patient, QStringLiteral("plan de A")); },
         QStringLiteral("plan de B"),
         [](long long p) {
             return valeur(Bases::DepOrtho(),
                           QStringLiteral("select group_concat(PlanTraitement) from Feuille where NumPatient = %1").arg(p));
         }},
        // Not a deletion: B closes the requests the menu shows open, A's "Clôturer" must not reopen them.
        {"MClotur", [&] { return demande(autre, QStringLiteral("plan")); }, QStringLiteral("C"),
         [](long long p) {
             return valeur(Bases::DepOrtho(), QStringLiteral("select EstModifiable from Feuille where NumPatient = %1").arg(p));
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fenetre);
        const long long enregistrement = c.prepare();
        Database::releaseAll();
        Poste a(QString::fromUtf8(c.fenetre), enregistrement, QString());
        Poste b(QString::fromUtf8(c.fenetre), enregistrement, c.valeurB);
        ASSERT_EQ(a.lu().toStdString(), "lu") << a.erreurs().toStdString();
        ASSERT_EQ(b.lu().toStdString(), "lu") << b.erreurs().toStdString();
        EXPECT_EQ(b.remplace().toStdString(), "remplace") << b.erreurs().toStdString();
        EXPECT_EQ(a.supprime().toStdString(), "refuse") << a.erreurs().toStdString();
        EXPECT_EQ(c.stockee(enregistrement).toStdString(), c.valeurB.toStdString());
    }
}

// Nor does one delete what the other changed since it was shown: both show the record, B saves a
// change through its window, then A deletes it: A's deletion is refused and B's change is kept.
TEST_F(DeuxPostes, ADeletionOfWhatAWindowShowsSparesWhatAnotherWorkstationChangedMeanwhile) {
    const long long patient = testsupport::ajoutePatient(QStringLiteral("Lebrun"), QStringLiteral("Anne"));
    struct Cas {
        const char* fenetreA;  // A's deletion
        const char* fenetreB;  // B's save
    };
    const Cas cas[] = {{"HistoDemandeEntente", "FeuilleOrtho"}, {"FeuilleOrtho.Supprime", "FeuilleOrtho"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fenetreA);
        testsupport::enScenario([&] { Database(Bases::DepOrtho()).execute(QStringLiteral("delete from Feuille")); });
        testsupport::enScenario(
            [&] { Database(Bases::Commentaires()).execute(QStringLiteral("delete from Commentaires")); });
        demande(patient, QStringLiteral("plan initial"));
        Database::releaseAll();
        Poste a(QString::fromUtf8(c.fenetreA), patient, QString());
        Poste b(QString::fromUtf8(c.fenetreB), patient, QStringLiteral("plan de B"));
        ASSERT_EQ(a.lu().toStdString(), "lu") << a.erreurs().toStdString();
        ASSERT_EQ(b.lu().toStdString(), "lu") << b.erreurs().toStdString();
        EXPECT_EQ(b.enregistre().toStdString(), "enregistre") << b.erreurs().toStdString();
        EXPECT_EQ(a.supprime().toStdString(), "refuse") << a.erreurs().toStdString();
        EXPECT_EQ(valeur(Bases::DepOrtho(),
                         QStringLiteral("select group_concat(PlanTraitement) from Feuille where NumPatient = %1").arg(patient))
                      .toStdString(),
                  "plan de B");
    }
}

}  // namespace
}  // namespace deuxpostestest
