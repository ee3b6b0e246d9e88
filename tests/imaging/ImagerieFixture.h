#pragma once
// Molvex started on a new practice (tests/mainwindow/DemarrageFixture.h), with the practitioner's
// imaging settings and the patient 123 BLANC Lucie; starts are recorded by the scripted services, or
// made for real (the stand-in imaging program copied in the place of a practice's program).
#include "common/donnees/Bases.h"
#include "common/programme/Session.h"
#include "platform/fs/Paths.h"
#include "platform/ui/QtServices.h"
#include "tests/mainwindow/DemarrageFixture.h"
#include "tests/support/Construction.h"
#include "tests/support/Scenario.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace imagerietest {

using platform::Variant;
using platform::db::Database;

// The practitioner 01's settings on this workstation.
inline void reglePraticien(const Variant& choiximage, const Variant& cheminRadio, const Variant& choixCamera = 0,
                           const Variant& cheminCamera = QStringLiteral(" "),
                           const QString& param = common::BasesPoste::Param()) {
    Database db(param);
    testsupport::enScenario([&] {
        db.execute(
            QStringLiteral("update Praticien set choiximage = ?, CheminRadio = ?, choixCamera = ?, CheminCamera = ?, "
                           "Titre = 'Dr', Nom = 'ROUX', Prenom = 'Anne' where codeprat = '01'"),
            {choiximage, cheminRadio, choixCamera, cheminCamera});
    });
}

// Where the stand-in imaging program was built.
inline QString temoin() { return testsupport::programme(MOLVEX_IMAGERIE_TEMOIN); }

// Copies the stand-in in the place of a program (a Windows path text under the root).
inline void installeTemoin(const QString& programme) {
    const QString cible = platform::fs::nativePath(programme);
    QDir().mkpath(QFileInfo(cible).absolutePath());
    QFile::remove(cible);
    ASSERT_TRUE(QFile::copy(temoin(), cible)) << cible.toStdString();
}

// The lines of a stand-in's journal, waiting up to `attente` ms for `n` of them.
inline std::vector<QJsonObject> journalTemoin(const QString& programme, std::size_t n = 1, int attente = 10000) {
    const QString chemin = platform::fs::nativePath(programme) + QStringLiteral(".journal");
    std::vector<QJsonObject> lignes;
    QElapsedTimer t;
    t.start();
    for (;;) {
        lignes.clear();
        QFile f(chemin);
        if (f.open(QIODevice::ReadOnly)) {
            QList<QByteArray> parts = f.readAll().split('\n');
            parts.removeLast();  // after the last line's end: nothing, or a line the program is still writing
            for (const QByteArray& l : parts)
                if (!l.trimmed().isEmpty()) lignes.push_back(QJsonDocument::fromJson(l).object());
        }
        if (lignes.size() >= n || t.elapsed() > attente) return lignes;
        QThread::msleep(20);
    }
}

inline QStringList argumentsDe(const QJsonObject& ligne) {
    QStringList r;
    for (const auto& v : ligne.value(QStringLiteral("arguments")).toArray()) r << v.toString();
    return r;
}

inline QByteArray lit(const QString& windowsPath) {
    QFile f(platform::fs::nativePath(windowsPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Imagerie : public demarragetest::DemarrageMolvex {
protected:
    mainwindow::HistoBase* h = nullptr;
    // Starts Molvex with patient 123 BLANC Lucie (born 01/02/1965, title M) current.
    void ouvre(QSize ecran = QSize(1024, 768), const Variant& dateNais = QStringLiteral("01/02/1965"),
               const Variant& titre = QStringLiteral("M")) {
        demarragetest::execute(QStringLiteral("Patient.mdb"),
                               QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, Titre, MontantHis) "
                                              "values (123, 'BLANC', 'Lucie', ?, ?, 0)"),
                               {dateNais, titre});
        h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        h->ChangePatientEnCours(testsupport::NumeroPatientTest(123));
        ASSERT_EQ(common::session().patient.numero(), 123);
    }
    // Makes starts real: the scripted services record them, and the Qt services start them.
    void demarragesReels() {
        services.setStartResultHandler([](const platform::ui::ScriptedServices::Start& s) {
            return platform::ui::QtServices().startProgram(
                platform::ui::ProgramStart{s.program, s.arguments, s.workingFolder, s.style});
        });
    }
};

}  // namespace imagerietest
