#pragma once
// Molvex started on a new practice (tests/mainwindow/DemarrageFixture.h) with two patients, DURAND
// Paul (current at the start) and MARTIN Léa, and the helpers that read the hand-over and hand-back
// rows.
#include "tests/mainwindow/DemarrageFixture.h"

#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace passationtest {

using demarragetest::execute;
using demarragetest::fichiers;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

inline Variant valeur(const QString& fichier, const QString& sql, const platform::db::Params& p = {}) {
    Database db(fichiers(fichier));
    return db.scalar(sql, p);
}

// The hand-back row as the appointment book leaves it.
inline void rendPatient(const Variant& numero) {
    execute(QStringLiteral("ChangePatient.mdb"), QStringLiteral("update Carnet set NumPatient = ?"), {numero});
}
inline QString patientRendu() {
    return valeur(QStringLiteral("ChangePatient.mdb"), QStringLiteral("select NumPatient from Carnet")).toText();
}

// The hand-over rows (each table must hold exactly one).
struct Passation {
    QString nom, prenom, numPatient, numPraticien;
};
inline Passation passation() {
    Database db(fichiers(QStringLiteral("PatientCarnetRDV.mdb")));
    Passation p;
    Recordset rs = db.openRecordset(QStringLiteral("select * from LePatient"));
    EXPECT_EQ(rs.recordCount(), 1);
    if (!rs.eof()) {
        p.nom = rs.field(QStringLiteral("NomPatient")).toText();
        p.prenom = rs.field(QStringLiteral("PrenomPatient")).toText();
        p.numPatient = rs.field(QStringLiteral("NumPatient")).toText();
    }
    Recordset pr = db.openRecordset(QStringLiteral("select * from LePraticien"));
    EXPECT_EQ(pr.recordCount(), 1);
    if (!pr.eof()) p.numPraticien = pr.field(QStringLiteral("NumPraticien")).toText();
    return p;
}

class MainWindow : public demarragetest::DemarrageMolvex {
protected:
    long long patientA = 0, patientB = 0;

    void SetUp() override {
        DemarrageMolvex::SetUp();
        // The main window's background pictures, as the delivery puts them in the program folder.
        for (const char* nom : {"1024x764.jpg", "800x600version1.jpg"}) {
            const QString chemin =
                platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Dents\\Sreenshoot\\") + QString::fromUtf8(nom));
            QDir().mkpath(QFileInfo(chemin).path());
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(Qt::white);
            ASSERT_TRUE(image.save(chemin, "JPG"));
        }
        patientA = demarragetest::ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Paul"),
                                                QStringLiteral("15/06/1980"));
        patientB =
            demarragetest::ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"), QStringLiteral("15/06/1980"));
        execute(QStringLiteral("Param.MDB"),
                QStringLiteral("update Cabinet set retienpatient = ?, retienpratencours = '1'"),
                {QString::number(patientA)});
    }

    // Molvex started on a screen of that size: its main window (the test stops when it did not open).
    mainwindow::HistoBase& ouvre(QSize ecran = QSize(1024, 768)) {
        mainwindow::HistoBase* h = demarre(ecran);
        if (!h) throw std::runtime_error("la fenêtre principale ne s'est pas ouverte");
        return *h;
    }

    // A new run of the program on the same practice.
    void relance() {
        if (!registre->ended()) registre->endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        common::FenetrePrincipale = nullptr;
        registre = std::make_unique<platform::ui::FormRegistry>();
        platform::ui::setForms(registre.get());
    }
};

}  // namespace passationtest
