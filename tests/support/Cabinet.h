#pragma once
// The shared practice of the tests and the benchmarks.
//
// CabinetNeuf: a fresh temporary root (MOLVEX_ROOT) holding a new practice made as the installer
// makes it (program folder and data root "C:\Molvex"), the program state put back to its start
// before, and again after, with the workstation's folders pointing at the practice. Every database
// handle is released when it goes.
//
// ServicesScriptes: scripted desktop services on a fake clock (15 March 2024, 10:00) and a form
// registry, installed for the object's life; a message box nobody expected goes to the failure
// handler.
//
// FenetrePrincipaleTest: a stand-in main window with the main window's controls (ControlesHisto) that
// the history displays fill, its current patient and practitioner boxes tied to the session.
//
// The row writers put one act, payment, comment, prescription or patient into the practice; their
// plural forms write a list of rows in one transaction, for the practices the benchmarks fill.
// Lignes.h has the writers of the other tables.
#include "common/programme/Changements.h"
#include "common/programme/FenetrePrincipale.h"
#include "mainwindow/ControlesHisto.h"
#include "platform/core/Variant.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/NumeroPatient.h"
#include "tests/support/TempRoot.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

class CabinetNeuf {
public:
    explicit CabinetNeuf(const schema::PracticeSetup& setup = {});
    ~CabinetNeuf();
    CabinetNeuf(const CabinetNeuf&) = delete;
    CabinetNeuf& operator=(const CabinetNeuf&) = delete;

    const TempRoot& racine() const { return root_; }
    // A shared database of the practice by its file name ("Actes.mdb").
    static QString fichier(const QString& nom);

private:
    TempRoot root_;
};

class ServicesScriptes {
public:
    explicit ServicesScriptes(std::function<void(const QString&)> echec,
                              const QDateTime& maintenant = QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    ~ServicesScriptes();
    ServicesScriptes(const ServicesScriptes&) = delete;
    ServicesScriptes& operator=(const ServicesScriptes&) = delete;

    platform::ui::ScriptedServices& services() { return *services_; }
    platform::ui::FormRegistry& registre() { return *registre_; }

private:
    std::unique_ptr<platform::ui::ScriptedServices> services_;
    std::unique_ptr<platform::ui::FormRegistry> registre_;
};

// A stand-in main window's boxes of the current patient and practitioner, tied to the session: a
// number typed into the patient box makes the patient of TabPat with that number current (none when
// no patient has it), the practitioner box and the age box set theirs (the boxes that are null are left
// out). The boxes' texts at the call are taken at once. The session's names are his row's.
void RelieSession(platform::ui::TextBox* numero, platform::ui::TextBox* praticien, platform::ui::TextBox* age = nullptr);
// Makes the patient of TabPat with that number the session's current one, his row as read (nothing, or
// a number that no patient has: no patient), with that age.
void RendPatientCourant(std::optional<common::NumeroPatient> numero, int age = 0);
// The same for a number a test names (testsupport::NumeroPatientTest); none for 0 or less.
void RendPatientCourant(long long numero, int age = 0);

// What the data side announced for the current patient (common/programme/Changements.h), counted as
// the main window follows it: its history table rebuilt, or drawn again as it stands, the medical
// indicators read again, the patient let go of.
class CompteChangements {
public:
    int rafraichissements = 0;  // Changement::Historique
    int redessins = 0;          // Changement::LignesHisto
    int dossiers = 0;           // Changement::DossierMedical
    int suppressions = 0;       // Changement::PatientSupprime

private:
    common::ObservateurChangements observateur_{[this](common::Changement c) {
        switch (c) {
            case common::Changement::Historique: ++rafraichissements; break;
            case common::Changement::LignesHisto: ++redessins; break;
            case common::Changement::DossierMedical: ++dossiers; break;
            case common::Changement::PatientSupprime: ++suppressions; break;
        }
    }};
};

class FenetrePrincipaleTest : public platform::ui::Form,
                              public common::FenetrePrincipaleInterface,
                              public mainwindow::ControlesHisto,
                              public CompteChangements {
public:
    FenetrePrincipaleTest();
    // The session's patient, then his history rebuilt, counted as the main window does both.
    void ChangePatientEnCours(common::NumeroPatient numero) override {
        FenetrePrincipaleInterface::ChangePatientEnCours(numero);
        ++rafraichissements;
    }
};

// ---- Rows ----
struct Acte {
    long long patient = 7;
    QString date = QStringLiteral("20240110");
    QString heure = QStringLiteral("100000");
    QString montant = QStringLiteral("20,00");
    QString libelle = QStringLiteral("Détartrage");
    QString code = QStringLiteral("SC");
    QString coefficient = QStringLiteral("1");
    QString francs = QStringLiteral("0");
    platform::Variant soin = QStringLiteral("HBJD001");  // CodeSoin
    QString famille = QStringLiteral("1");
    QString dent;
    QString prat = QStringLiteral("01");
    bool valide = false;
    bool aFaire = false;
    QString lettre;
    platform::Variant teinte = platform::Variant::null();
    platform::Variant face = platform::Variant::null();
    QString solde = QStringLiteral("99");
    long long numero = 0;  // 0: numbered by the database
};

struct Reglement {
    long long patient = 7;
    QString date = QStringLiteral("20240110");
    QString heure = QStringLiteral("100000");
    QString montant = QStringLiteral("20,00");
    QString libelle = QStringLiteral("Chèque");
    platform::Variant compte = QStringLiteral("01");
    QString prat = QStringLiteral("01");
    platform::Variant ligneRecette = platform::Variant::null();  // NumLigneRecette
    long long numero = 0;
};

struct LigneCommentaire {
    long long patient = 7;
    QString date = QStringLiteral("20240110");
    QString heure = QStringLiteral("090000");
    QString libelle = QStringLiteral("Note");
    QString dent;
    long long prat = 1;
};

struct LignePrescription {
    long long patient = 7;
    QString date = QStringLiteral("20240110");
    QString heure = QStringLiteral("090000");
    QString libelle = QStringLiteral("Paracétamol");
    QString quantite = QStringLiteral("1");
    long long prat = 1;
};

// A patient of TabPat; the fields left Null are not filled.
struct LignePatient {
    QString nom;
    QString prenom = QStringLiteral("Jean");
    platform::Variant dateNais = QStringLiteral("15/06/1980");
    long long cptid = 0;  // 0: numbered by the database
    platform::Variant montantHis = 0;
    platform::Variant titre = platform::Variant::null();
    platform::Variant adresse = platform::Variant::null();  // Adresse1
    platform::Variant codePostal = platform::Variant::null();
    platform::Variant ville = platform::Variant::null();
    platform::Variant cam = platform::Variant::null();
    platform::Variant numeroSS = platform::Variant::null();
    platform::Variant tauxCam = platform::Variant::null();
    platform::Variant cmu = platform::Variant::null();
    platform::Variant derniereVisite = platform::Variant::null();  // DateDerLg
    platform::Variant prat = platform::Variant::null();            // NumPraticien
};
// Each returns the number of the row written.
long long ajouteActe(const Acte& a);
long long ajouteReglement(const Reglement& r);
long long ajouteCommentaire(long long patient, const QString& date, const QString& heure, const QString& libelle,
                            const QString& dent = QString(), long long prat = 1);
long long ajoutePrescription(long long patient, const QString& date, const QString& heure, const QString& libelle,
                             const QString& quantite = QStringLiteral("2"), long long prat = 1);
long long ajoutePatient(const QString& nom, const QString& prenom = QStringLiteral("Jean"),
                        const QString& dateNais = QStringLiteral("15/06/1980"), long long cptid = 0);
long long ajoutePatient(const LignePatient& p);
// Many rows, in one transaction.
// `base`: another database of acts (Initialisation.mdb); Actes.mdb when empty.
void ajouteActes(const std::vector<Acte>& actes, const QString& base = QString());
void ajouteReglements(const std::vector<Reglement>& reglements);
void ajouteCommentaires(const std::vector<LigneCommentaire>& commentaires);
void ajoutePrescriptions(const std::vector<LignePrescription>& prescriptions);
void ajoutePatients(const std::vector<LignePatient>& patients);
// Rows of any table: `sql` run once for each list of values, in one transaction of the database `base`.
void ecritLignes(const QString& base, const QString& sql, const std::vector<std::vector<platform::Variant>>& lignes);
// The stored balance of a patient (MontantHis), as text.
QString montantHis(long long cptid);

}  // namespace testsupport
