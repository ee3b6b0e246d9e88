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
// FenetrePrincipaleTest: a stand-in main window with the controls of FenetrePrincipaleInterface that
// the history and the line windows read and write.
//
// The row writers put one act, payment, comment, prescription or patient into the practice.
#include "common/FenetrePrincipale.h"
#include "platform/core/Variant.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/TempRoot.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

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

// A stand-in main window's boxes of the current patient and practitioner, tied to the session as the
// main window ties its own: what a test types into them is the session's (the boxes that are null are
// left out). The boxes' texts at the call are taken at once.
void RelieSession(platform::ui::TextBox* numero, platform::ui::TextBox* praticien, platform::ui::TextBox* nom = nullptr,
                  platform::ui::TextBox* prenom = nullptr, platform::ui::TextBox* age = nullptr);
// Makes a patient the session's current one, as the main window does (nothing: no patient).
void RendPatientCourant(std::optional<long long> numero, const QString& nom = QString(),
                        const QString& prenom = QString(), int age = 0);

class FenetrePrincipaleTest : public platform::ui::Form, public common::FenetrePrincipaleInterface {
public:
    FenetrePrincipaleTest();
    // Counts the history refreshes asked by the areas.
    void RafraichitHisto() override { ++rafraichissements; }
    int rafraichissements = 0;
};

// ---- Rows ----
struct Acte {
    long long patient = 7;
    QString date = QStringLiteral("20240110");
    QString heure = QStringLiteral("100000");
    QString montant = QStringLiteral("20,00");
    QString libelle = QStringLiteral("Détartrage");
    QString code = QStringLiteral("SC");
    QString famille = QStringLiteral("1");
    QString dent;
    QString prat = QStringLiteral("01");
    bool valide = false;
    bool aFaire = false;
    QString lettre;
    platform::Variant teinte = platform::Variant::null();
    platform::Variant face = platform::Variant::null();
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
    long long numero = 0;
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
// The stored balance of a patient (MontantHis), as text.
QString montantHis(long long cptid);

}  // namespace testsupport
