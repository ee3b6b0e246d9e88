#pragma once
// Molvex started on a new practice whose data root (D:\Cabinet) is not the program folder (C:\Molvex),
// as a new user has it once the installer ran: the prescription models written, and the quote type
// documents that the quote documents bring. What the word processor shows (the desktop's opener), what
// it prints (the office suite's conversion) and the programs started are recorded.
#include "common/programme/EtatCommun.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "mainwindow/Demarrage.h"
#include "mainwindow/HistoBase.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/print/Sinks.h"
#include "platform/ui/ScriptedServices.h"
#include "platform/word/DocxBuilder.h"
#include "platform/word/WordDocument.h"
#include "prescriptions/ModelesOrdonnance.h"
#include "schema/Practice.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/Modele.h"
#include "tests/support/NumeroPatient.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace documentstest {

using platform::Variant;
using platform::db::Database;

inline const QString kProgramme = QStringLiteral("C:\\Molvex");
inline const QString kDonnees = QStringLiteral("D:\\Cabinet");

class DocumentsMolvex : public ::testing::Test {
protected:
    testsupport::TempRoot root;
    platform::ui::ScriptedServices services;
    std::unique_ptr<platform::ui::FormRegistry> registre = std::make_unique<platform::ui::FormRegistry>();
    // The files the desktop's opener was given (native paths), the documents printed (the name of the
    // printed file and its table cells), the other programs started.
    QStringList montres;
    struct Imprime {
        QString nom;
        QStringList cellules;
    };
    std::vector<Imprime> imprimes;
    std::vector<platform::ui::ScriptedServices::Start> lances;

    void SetUp() override {
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        services.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0)));
        platform::ui::setServices(&services);
        platform::ui::setForms(registre.get());
        testsupport::CreePratique(schema::PracticeSetup{{kProgramme, kDonnees}});
        QString erreur;
        ASSERT_TRUE(prescriptions::EcritModelesOrdonnance(kProgramme, nullptr, &erreur)) << erreur.toStdString();
        for (const char* nom : {"DevisType", "NouveauDevis"}) {
            platform::word::DocxBuilder b;
            b.paragraph({{QString(), QStringLiteral("Entete")}});
            b.paragraph(QString::fromUtf8(nom));
            ASSERT_TRUE(b.save(document(QString::fromUtf8(nom) + QStringLiteral(".docx")), &erreur));
        }
        services.setStartHandler([this](const platform::ui::ScriptedServices::Start& s) {
            if (s.program == QStringLiteral("soffice"))
                montres << s.arguments.value(0);
            else
                lances.push_back(s);
            return true;
        });
        platform::word::WordDocument::setPdfConverter([this](const QString& docx, const QString& pdf, QString*) {
            QStringList cellules;
            for (const QStringList& l : SavedDocx(docx).table(0)) cellules << l;
            imprimes.push_back({QFileInfo(docx).completeBaseName(), cellules});
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        platform::print::setPdfFilePrinter([](const QString&, int, QString*) { return true; });
    }
    void TearDown() override {
        services.verify();
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        if (!registre->ended()) registre->endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        common::FenetrePrincipale = nullptr;
        common::EtatDuCommun.JournalAppli.reset();
        Database::releaseAll();
    }

    // Starts Molvex on a screen of that size, the practitioner working with the word processor or not.
    mainwindow::HistoBase* demarre(bool pratWord = true, QSize ecran = QSize(1024, 768)) {
        services.setScreenSize(ecran);
        platform::ui::form<mainwindow::Demarrage>();
        auto* h = common::FenetrePrincipale ? dynamic_cast<mainwindow::HistoBase*>(common::FenetrePrincipale) : nullptr;
        common::EtatPraticien.PratWord = pratWord;
        return h;
    }
    // A patient made current in the main window; `du`: an act of that amount, which his balance owes (as
    // the act's posting left it: opening him writes nothing).
    long long patient(mainwindow::HistoBase& h, const QString& nom, double du = 0) {
        Database db(kDonnees + QStringLiteral("\\Fichiers\\Patient.mdb"));
        db.execute(QStringLiteral("insert into TabPat (Titre, Nom, Prenom, Adresse1, CodePostal, Ville, DateNais, "
                                  "MontantHis) values ('M.', ?, 'Luc', '3 rue des Lilas', '69003', 'Lyon', "
                                  "'15/06/1980', ?)"),
                   {nom, -du});
        const long long n = db.lastInsertRowId();
        if (du != 0) {
            Database actes(kDonnees + QStringLiteral("\\Fichiers\\Actes.mdb"));
            actes.execute(QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, "
                                         "MontantFrancs, MontantEuros, NumPatient, NumPraticien, Codefamille, CodeSoin, "
                                         "Validé, AFaire) values ('20260105', '100000', 'Bridge', 'SPR', '1', '0', ?, ?, "
                                         "'01', '2', 'HBLD040', 0, 0)"),
                          {QString::number(du, 'f', 2), n});
        }
        h.RendPatientEnCours(testsupport::NumeroPatientTest(n), common::VarianteIndicateurs::Complete);
        return n;
    }

    static QString document(const QString& nom) { return kProgramme + QStringLiteral("\\Documents\\") + nom; }
    QString natif(const QString& windowsPath) const { return platform::fs::nativePath(windowsPath); }
    // The cells of a saved document's first table, row after row.
    QStringList cellules(const QString& windowsPath) const {
        QStringList c;
        for (const QStringList& l : SavedDocx(natif(platform::word::docxName(windowsPath))).table(0)) c << l;
        return c;
    }
    static long long entier(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
        Database db(base);
        return db.scalar(sql, p).toLong();
    }
};

}  // namespace documentstest
