#pragma once
// A new practice under a temporary root (program folder and data root C:\Molvex) with one patient,
// scripted services on a fake clock (15 March 2024, 10:00), the session on that patient (DURAND Paul,
// 40 years, practitioner 01), a stand-in main window that counts the refreshes the act window asks
// of it, and helpers that write catalogue codes and key-letter
// tariffs and read rows back.
#include "acts/ActeInitialisation.h"
#include "acts/LgActe.h"
#include "acts/ReglesActes.h"
#include "common/donnees/Bases.h"
#include "common/passerelles/ServicesPlanBouche.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/ModesLignes.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Cabinet.h"
#include "tests/support/LectureSeule.h"
#include "tests/support/Modele.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>

namespace actestest {

using platform::Variant;
using platform::db::Database;

// A stand-in main window with no controls: the act window reads the session and asks it for the tooth
// captions; it counts what the writes announce of the history.
class FenetreActesTest : public platform::ui::Form,
                         public common::FenetrePrincipaleInterface,
                         public testsupport::CompteChangements {
public:
    FenetreActesTest() : Form(QStringLiteral("Histo"), QStringLiteral("Histo"), 9000, 3000) {}
    void ChListeDents() override { acts::PoseCaptionsDents(false); }
    void ChListeDentsLait() override { acts::PoseCaptionsDents(true); }
    void ChListeDentsini() override { acts::PoseCaptionsDentsIni(); }
};

inline Variant valeur(const QString& chemin, const QString& sql, const platform::db::Params& p = {}) {
    Database db(chemin);
    return db.scalar(sql, p);
}
inline void executeSql(const QString& chemin, const QString& sql, const platform::db::Params& p = {}) {
    Database db(chemin);
    testsupport::enScenario([&] { db.execute(sql, p); });
}
inline long long compte(const QString& chemin, const QString& sql, const platform::db::Params& p = {}) {
    return valeur(chemin, sql, p).toLong();
}

// A catalogue code of a practitioner.
inline void ajouteCode(const QString& code, const QString& libelle, const QString& codess, const QString& quantite,
                       const QString& montant, int famindex, const QString& matiere = QString(), long long prat = 1) {
    executeSql(common::Bases::Fisoin(),
               QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, codess, quantite, "
                              "Montant, famindex, Matiere) values (?, ?, ?, ' ', ?, ?, ?, ?, ?)"),
               {prat, code, libelle, codess, quantite, montant, famindex, matiere});
}
// The tariffs of a key letter (added when the practice has no row for it).
inline void tarif(const QString& code, double montant, double saisi = 0) {
    if (compte(common::Bases::CodeSecuSociale(), QStringLiteral("select count(*) from CodesSS where Code = ?"),
               {code}) == 0)
        executeSql(common::Bases::CodeSecuSociale(), QStringLiteral("insert into CodesSS (Code) values (?)"), {code});
    executeSql(common::Bases::CodeSecuSociale(),
               QStringLiteral("update CodesSS set Montant = ?, MontantSaisi = ? where Code = ?"),
               {montant, saisi, code});
}
inline long long ajoutePatient(const QString& nom, const QString& montantHis = QStringLiteral("-10"),
                               const QString& dateDerLg = QStringLiteral("20240101")) {
    Database db(common::Bases::Patient());
    db.execute(QStringLiteral("insert into TabPat (Nom, Prenom, DateNais, MontantHis, DateDerLg) values (?, 'Paul', "
                              "'15/06/1980', ?, ?)"),
               {nom, montantHis, dateDerLg});
    return db.lastInsertRowId();
}
using testsupport::lectureSeule;

class Practice : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    platform::ui::ScriptedServices services;
    std::unique_ptr<platform::ui::FormRegistry> registre = std::make_unique<platform::ui::FormRegistry>();
    long long patient = 0;

    void SetUp() override {
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        services.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        platform::ui::setServices(&services);
        platform::ui::setForms(registre.get());
        testsupport::CreePratique(installation());
        common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
        common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
        common::EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
        common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
        common::ReinitialiseModesLignes();
        acts::ReinitialiseEtatActes();
        acts::ChargeFamillesActes();
        patient = ajoutePatient(QStringLiteral("DURAND"));
        common::sessionModifiable() = common::Session{};
        common::sessionModifiable().codePraticien = QStringLiteral("01");
    }
    // The practice the test starts from (a test program keeps one model per set-up).
    virtual schema::PracticeSetup installation() const { return {}; }
    // Files made read-only by the test, made writable again at its end (so that they can be removed).
    QStringList enLectureSeule;
    void rendLectureSeule(const QString& chemin) {
        enLectureSeule << chemin;
        lectureSeule(chemin);
    }
    void TearDown() override {
        for (const QString& c : enLectureSeule) lectureSeule(c, false);
        services.verify();
        if (!registre->ended()) registre->endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        common::FenetrePrincipale = nullptr;
        common::EtatDuCommun.PlanBoucheActes = nullptr;
        common::sessionModifiable() = common::Session{};
        common::ReinitialiseModesLignes();
        Database::releaseAll();
    }
};

// The practice with the stand-in main window current on the patient.
class ActWindow : public Practice {
protected:
    FenetreActesTest* h = nullptr;
    void SetUp() override {
        Practice::SetUp();
        h = &platform::ui::form<FenetreActesTest>();
        common::FenetrePrincipale = h;
        testsupport::RendPatientCourant(patient, 40);
    }
    // The act window as the act button opens it; `script` plays the user while it is shown and must
    // close it (Valider, Annuler...).
    void nouvelActe(const std::function<void(acts::LgActe&)>& script) {
        services.expectModal(QStringLiteral("LgActe"),
                             [script](platform::ui::Form& f) { script(static_cast<acts::LgActe&>(f)); });
        acts::OuvreNouvelActe();
    }
    void changeActe(long long numero, const QString& lettre, const std::function<void(acts::LgActe&)>& script) {
        services.expectModal(QStringLiteral("LgActe"),
                             [script](platform::ui::Form& f) { script(static_cast<acts::LgActe&>(f)); });
        common::EtatModesLignes.ModificationLigneEnCours = true;
        acts::ModifieActeHisto(numero, lettre);
        common::EtatModesLignes.ModificationLigneEnCours = false;
    }
};

}  // namespace actestest
