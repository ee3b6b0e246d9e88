/*
 * Each test starts with paths, session and main window in place and leaves these globals cleared.
 * Code under test reaches the fakes through global pointers, so two practices must not be alive
 * together. Tests steer the fakes by their flags and read back what they recorded. Databases come
 * from cree(), with tables that tableDe() derives from a record class's own definition, and are
 * then used directly or through clsDataAccess.
 */
#pragma once
// A temporary practice for the record tests: folder globals under a fresh MOLVEX_ROOT, databases
// made from table definitions, scripted desktop services and a fake main window.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/enregistrements/clsDataAccess.h"
#include "common/enregistrements/clsEnregistrement.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace recordstest {

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::FieldDef;
using platform::db::IndexDef;
using platform::db::JetType;
using platform::db::TableDef;

// Answers for the desktop without showing anything: a box is recorded and answered OK, an input
// box returns its default, and a file or folder choice comes back empty.
class Services final : public platform::ui::Services {
public:
    struct Boite {
        QString texte;
        int style;
        QString titre;
    };
    // Registration lasts as long as the object. The destructor clears the pointer without
    // restoring an earlier one, so instances must not overlap.
    Services() { platform::ui::setServices(this); }
    ~Services() override { platform::ui::setServices(nullptr); }
    int msgBox(const QString& t, int style, const QString& titre) override {
        boites.push_back({t, style, titre});
        return platform::ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString& d) override { return d; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    using platform::ui::Services::startProgram;
    // The attempt is recorded even when it is answered as failed, which is the default until
    // demarre is set. The using line above keeps the base's other overloads visible, which this
    // override would otherwise hide.
    platform::ui::StartResult startProgram(const platform::ui::ProgramStart& d) override {
        lances << d.program;
        return demarre ? platform::ui::StartResult::Started : platform::ui::StartResult::Other;
    }
    void sendKeys(const QString&, bool) override {}
    // A fixed clock, so that results do not depend on the day of the run.
    QDateTime now() const override { return QDateTime(QDate(2005, 1, 15), QTime(10, 0)); }
    QSize screenSize() const override { return {1024, 768}; }
    QString appTitle() const override { return QStringLiteral("Molvex"); }

    std::vector<Boite> boites;
    QStringList lances;
    bool demarre = false;
};

// A link box whose peer answers when `repond` is set.
class LienTest : public common::LienDde {
public:
    bool repond = false;
    QStringList commandes;

protected:
    // Returning without an error counts as an answering peer. Otherwise the base makes its own
    // attempt, which throws where there is no exchange service.
    void ouvreConversation(const QString& topic) override {
        if (!repond) common::LienDde::ouvreConversation(topic);
    }
    void envoieCommande(const QString& c) override { commandes << c; }
};

class FenetreTest : public common::FenetrePrincipaleInterface {
public:
    LienTest lien;
    common::LienDde& lienText3() override { return lien; }
};

// A Variant column becomes Double, so test data for it must be numeric. The final return serves
// only a value outside the listed kinds.
inline JetType typeDe(common::enregistrement::Genre g) {
    switch (g) {
        case common::enregistrement::Genre::Texte: return JetType::Text;
        case common::enregistrement::Genre::Entier: return JetType::Long;
        case common::enregistrement::Genre::Booleen: return JetType::Boolean;
        case common::enregistrement::Genre::Monnaie: return JetType::Currency;
        case common::enregistrement::Genre::Variant: return JetType::Double;
    }
    return JetType::Text;
}

// The table of a record class: its columns with their kinds, the key numbered by the database when
// `compteur`, else a unique key; `autres` are columns the class does not know; `sans` is left out.
inline TableDef tableDe(const common::enregistrement::Definition& d, bool compteur, std::vector<FieldDef> autres = {},
                        const QString& sans = {}) {
    TableDef t;
    t.name = QString::fromUtf8(d.table);
    for (size_t i = 0; i < d.colonnes.size(); ++i) {
        const auto& c = d.colonnes[i];
        const QString nom = QString::fromUtf8(c.nom);
        // The loop index counts the class's columns and not the fields added, so leaving one out
        // does not shift the comparison with d.cle below.
        if (nom == sans) continue;
        FieldDef f(nom, typeDe(c.genre));
        if (static_cast<int>(i) == d.cle) {
            if (compteur)
                f.type = JetType::Counter;
            else
                t.indexes.push_back(IndexDef{QString(), {nom}, true, true});
        }
        t.fields.push_back(f);
    }
    for (auto& f : autres) t.fields.push_back(f);
    return t;
}

class Practice : public ::testing::Test {
protected:
    Practice() {
        // These Windows paths are resolved under the temporary root, where C:\Cabinet is
        // c/Cabinet.
        common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
        common::EtatChemins.CheminDonnees = QStringLiteral("C:\\Cabinet");
        common::EtatChemins.CheminFichiers = common::EtatChemins.CheminDonnees + QStringLiteral("\\Fichiers");
        common::EtatChemins.CheminImpression = common::EtatChemins.CheminProgramme + QStringLiteral("\\Impression");
        common::FenetrePrincipale = &fenetre;
        common::sessionModifiable().codePraticien = QStringLiteral("01");
        if (root.serveur()) root.serveur()->sert(common::EtatChemins.CheminFichiers);
    }
    ~Practice() override {
        common::FenetrePrincipale = nullptr;
        common::sessionModifiable() = common::Session{};
        common::EtatChemins.CheminProgramme.clear();
        common::EtatChemins.CheminDonnees.clear();
        common::EtatChemins.CheminFichiers.clear();
        common::EtatChemins.CheminImpression.clear();
        // Members are destroyed after this body, so the databases are released while root still
        // exists.
        Database::releaseAll();
    }

    static QString fichier(const QString& nom) { return common::EtatChemins.CheminFichiers + QLatin1Char('\\') + nom; }

    Database cree(const QString& nom, const std::vector<TableDef>& tables) {
        Database db(fichier(nom), Database::OpenMode::Create);
        for (const auto& t : tables) db.createTable(t);
        return db;
    }

    common::clsDataAccessPtr connexion(const QString& nom) {
        auto cn = std::make_shared<common::clsDataAccess>();
        cn->OpenConnectionAccess(fichier(nom), QString(), QString(), QString(), QString());
        return cn;
    }

    // Runs f and returns the DbError it raised (fails the test when it raises none).
    static platform::db::DbError erreur(const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::db::DbError& e) {
            return e;
        }
        // Without an error the caller gets one numbered 0 with empty texts, so its own comparisons
        // fail as well and nothing crashes. An exception of another type passes through.
        ADD_FAILURE() << "no error was raised";
        return platform::db::DbError(0, QString(), QString());
    }

    // Declared first, hence built before the fakes and destroyed after them.
    testsupport::TempRoot root;
    Services services;
    FenetreTest fenetre;
};

}  // namespace recordstest
