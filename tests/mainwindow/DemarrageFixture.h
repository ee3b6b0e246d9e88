#pragma once
// A new practice under a temporary root (program folder and data root C:\Molvex), and Molvex started
// on it the way the program starts: the start window under scripted services (fake clock, chosen
// screen size), which opens the main window.
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "mainwindow/Demarrage.h"
#include "mainwindow/Histo.h"
#include "mainwindow/Histo2.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Modele.h"
#include "tests/support/NumeroPatient.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <string>

// Readable texts in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace demarragetest {

using platform::Variant;
using platform::db::Database;

inline QString fichiers(const QString& nom) { return QStringLiteral("C:\\Molvex\\Fichiers\\") + nom; }

inline void execute(const QString& fichier, const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichiers(fichier));
    testsupport::enScenario([&] { db.execute(sql, p); });
}

inline long long ajoutePatient(const QString& nom, const QString& prenom, const QString& dateNais,
                               const Variant& montant = 0.0, const QString& cmu = QString(),
                               const QString& numPraticien = QString()) {
    Database db(fichiers(QStringLiteral("Patient.mdb")));
    db.execute(QStringLiteral("insert into TabPat (Nom, Prenom, DateNais, MontantHis, cmu, NumPraticien) "
                              "values (?, ?, ?, ?, ?, ?)"),
               {nom, prenom, dateNais, montant, cmu, numPraticien});
    return db.lastInsertRowId();
}

// What a refused action must leave as it was: every table's row count of every database under the
// root, and every file's bytes, with its time for the files that are not databases (a database's time
// is the engine's). The trace file and the engine's passing files (journals, the marks of writers
// waiting their turn) are left out.
struct EtatDisque {
    std::map<QString, long long> lignes;  // "file|table" -> rows
    std::map<QString, QByteArray> fichiers;  // file -> digest of its bytes (and its time)
    bool operator==(const EtatDisque&) const = default;

    // What differs in `apres`, for a failure's message.
    std::string ecarts(const EtatDisque& apres) const {
        std::string r;
        for (const auto& [cle, n] : apres.lignes)
            if (!lignes.count(cle) || lignes.at(cle) != n) r += cle.toStdString() + " rows; ";
        for (const auto& [cle, h] : apres.fichiers)
            if (!fichiers.count(cle) || fichiers.at(cle) != h) r += cle.toStdString() + " written; ";
        for (const auto& [cle, h] : fichiers)
            if (!apres.fichiers.count(cle)) r += cle.toStdString() + " removed; ";
        return r;
    }
};

inline EtatDisque etatDisque(const testsupport::TempRoot& root) {
    EtatDisque e;
    QDirIterator it(root.root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString nom = f.fileName().toLower();
        if (nom.endsWith(QStringLiteral(".log")) || nom.endsWith(QStringLiteral("-journal")) ||
            nom.endsWith(QStringLiteral("-wal")) || nom.endsWith(QStringLiteral("-shm")) ||
            nom.endsWith(QStringLiteral("-attente")))
            continue;
        const QString chemin = f.filePath().mid(root.root().size());
        const bool base = nom.endsWith(QStringLiteral(".mdb"));
        if (base) {
            Database db(f.filePath());
            for (const QString& table : db.tableNames())
                e.lignes[chemin + u'|' + table] =
                    db.scalar(QStringLiteral("select count(*) from [") + table + u']').toLong();
        }
        QFile fichier(f.filePath());
        if (fichier.open(QIODevice::ReadOnly))
            e.fichiers[chemin] = QCryptographicHash::hash(fichier.readAll(), QCryptographicHash::Sha1) +
                                 (base ? QByteArray() : f.lastModified().toString(Qt::ISODateWithMs).toUtf8());
    }
    Database::releaseAll();
    return e;
}

// The same without what the main window writes when it lets go of a current patient an action found
// deleted on another workstation (OubliePatientEnCours): the appointment book's hand-over rows, the
// patient remembered for the next start (Cabinet of the data folder's Param.MDB) and the workstation's
// history table. A refusal for such a patient leaves every other file as it was.
inline EtatDisque horsOubliPatient(EtatDisque e) {
    const auto ecritParOubli = [](const QString& cle) {
        const QString c = cle.toLower();
        return c.contains(QStringLiteral("/patientcarnetrdv.mdb")) || c.contains(QStringLiteral("/acteseffectues.mdb")) ||
               c.contains(QStringLiteral("/molvex/fichiers/param.mdb"));
    };
    std::erase_if(e.lignes, [&](const auto& l) { return ecritParOubli(l.first); });
    std::erase_if(e.fichiers, [&](const auto& f) { return ecritParOubli(f.first); });
    return e;
}

class DemarrageMolvex : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    platform::ui::ScriptedServices services;
    std::unique_ptr<platform::ui::FormRegistry> registre = std::make_unique<platform::ui::FormRegistry>();

    void SetUp() override {
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        services.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0)));
        platform::ui::setServices(&services);
        platform::ui::setForms(registre.get());
        testsupport::CreePratique(schema::PracticeSetup{});
    }
    void TearDown() override {
        services.verify();
        if (!registre->ended()) registre->endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        common::FenetrePrincipale = nullptr;
        common::EtatDuCommun.JournalAppli.reset();
        Database::releaseAll();
    }

    // Starts Molvex on a screen of that size; the main window, or null when the program ended.
    mainwindow::HistoBase* demarre(QSize ecran = QSize(1024, 768)) {
        services.setScreenSize(ecran);
        platform::ui::form<mainwindow::Demarrage>();
        if (registre->ended()) return nullptr;
        return common::FenetrePrincipale ? dynamic_cast<mainwindow::HistoBase*>(common::FenetrePrincipale) : nullptr;
    }

    QString journal() const {
        QFile f(root.native(QStringLiteral("c/Molvex.log")));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(f.readAll());
    }
};

}  // namespace demarragetest
