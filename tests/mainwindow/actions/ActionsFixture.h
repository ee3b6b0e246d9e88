#pragma once
// A new practice under a temporary root with one current patient, the main window loaded on it under
// scripted services (fake clock on 15 March 2024), its history line actions wired, and helpers that
// write the rows of the history's databases and read them back.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "mainwindow/Histo.h"
#include "mainwindow/Histo2.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Scenario.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>
#include <optional>

namespace actionstest {

using namespace testsupport;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

inline QString fichiers(const QString& nom) { return CabinetNeuf::fichier(nom); }
inline Variant valeur(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichiers(base));
    return db.scalar(sql, p);
}
inline void executeSql(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichiers(base));
    testsupport::enScenario([&] { db.execute(sql, p); });
}
inline long long compte(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
    return valeur(base, sql, p).toLong();
}
// Rows of the workstation's history table with that number and kind.
inline long long lignesHisto(long long numero, int type) {
    Database db(common::CheminActesEffectues());
    return db
        .scalar(QStringLiteral("select count(*) from AffichageHisto where NumLigneHisto = ? and typeligne = ?"),
                {QString::number(numero), QString::number(type)})
        .toLong();
}

// A payment of a receipt (NumLigneRecette), for a patient.
inline long long ajoutePaiement(long long patient, const QString& montant, long long recette,
                                const QString& date = QStringLiteral("20240201")) {
    Database db(fichiers(QStringLiteral("Reglements.mdb")));
    db.execute(QStringLiteral("insert into Règlements (DateReglement, Heure, Libellé, MontantFrancs, MontantEuros, "
                              "NumPatient, NumPraticien, CompteBanque, NumLigneRecette) values "
                              "(?, '100000', 'Chèque', '0', ?, ?, '01', '01', ?)"),
               {date, montant, patient, recette});
    return db.lastInsertRowId();
}
inline void ajouteRecette(long long rnordre, const QString& codeEdite = QStringLiteral(" "),
                          const QString& bordereau = QString()) {
    executeSql(QStringLiteral("Recette.mdb"),
               QStringLiteral("insert into TabRecet (RNordre, rcodeedite, Bordereau) values (?, ?, ?)"),
               {rnordre, codeEdite, bordereau});
}

class Actions : public ::testing::Test {
protected:
    std::optional<CabinetNeuf> cabinet;
    platform::ui::ScriptedServices services;
    std::unique_ptr<platform::ui::FormRegistry> registre = std::make_unique<platform::ui::FormRegistry>();
    long long patient = 0;
    // The practice made for each test: the schema's empty practice, or the installer's own with its
    // starter catalogue when a fixture asks for it.
    virtual schema::PracticeSetup installation() const { return {}; }

    void SetUp() override {
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0, 0)));
        platform::ui::setServices(&services);
        platform::ui::setForms(registre.get());
        cabinet.emplace(installation());
        patient = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Paul"));
        executeSql(QStringLiteral("Param.MDB"),
                   QStringLiteral("update Cabinet set retienpatient = ?, retienpratencours = '1'"),
                   {QString::number(patient)});
    }
    void TearDown() override {
        services.verify();
        if (!registre->ended()) registre->endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        cabinet.reset();
    }

    // The main window, loaded with the rows written so far, its line actions wired.
    mainwindow::HistoBase& ouvre(QSize ecran = QSize(1024, 768)) {
        services.setScreenSize(ecran);
        mainwindow::HistoBase* h = ecran.width() >= 1024
                                       ? static_cast<mainwindow::HistoBase*>(&platform::ui::form<mainwindow::Histo>())
                                       : static_cast<mainwindow::HistoBase*>(&platform::ui::form<mainwindow::Histo2>());
        EXPECT_FALSE(registre->ended()) << "la fenêtre principale ne s'est pas ouverte";
        h->connecteActionsHisto();
        return *h;
    }
    // Makes another patient current and draws his history, as the patient search does.
    void changePatient(mainwindow::HistoBase& h, long long numero) {
        h.ChangePatientEnCours(testsupport::NumeroPatientTest(numero));
        common::RemplitAffichageHisto();
        mainwindow::AfficheHisto();
    }
    // Selects the grid row of that line; false when the grid does not show it.
    static bool choisit(mainwindow::HistoBase& h, long long numero, int type) {
        auto& g = *h.HistoGrid;
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, 7) == QString::number(numero) && g.textMatrix(r, 8) == QString::number(type)) {
                g.setRow(r);
                return true;
            }
        return false;
    }
    static QStringList colonne(mainwindow::HistoBase& h, int c) {
        QStringList r;
        for (int i = 1; i < h.HistoGrid->rows(); ++i) r << h.HistoGrid->textMatrix(i, c);
        return r;
    }
    // Btn_Sup, answering the confirmation with `reponse`, then the boxes that follow it.
    struct Boite {
        QString texte;
        int reponse = platform::ui::vbOK;
    };
    void supprime(mainwindow::HistoBase& h, int reponse = platform::ui::vbYes,
                  std::initializer_list<Boite> suite = {}) {
        services.expectMsgBox(QStringLiteral("Confirmer la suppression ?"), reponse);
        for (const Boite& b : suite) services.expectMsgBox(b.texte, b.reponse);
        h.Btn_Sup->click();
    }
    void devalide(mainwindow::HistoBase& h, int reponse = platform::ui::vbYes) {
        services.expectMsgBox(QStringLiteral("Confirmer l'opération ?"), reponse);
        h.Btn_Devalide->click();
    }
    Acte acte(const QString& montant, const QString& date = QStringLiteral("20240110")) const {
        Acte a;
        a.patient = patient;
        a.montant = montant;
        a.date = date;
        return a;
    }
};

}  // namespace actionstest
