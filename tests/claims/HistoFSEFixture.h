#pragma once
// A practice with claims in FSE.mdb for the claims history window's tests, on the fake clock of the
// scripted services (15 March 2024), with the stand-in main window (current practitioner "01").
#include "claims/historique/frmDetailFSE.h"
#include "claims/historique/frmHistoFSE.h"
#include "platform/db/Database.h"
#include "tests/support/PracticeTest.h"

#include <QStringList>
#include <ostream>

// Readable texts in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace histofsetest {

using platform::Variant;
using platform::db::Database;

struct Fse {
    QString numero = QStringLiteral("100");
    QString prat = QStringLiteral("01");
    QString dateEnvoi = QStringLiteral("20240310");
    QString etat = QStringLiteral("Sécurisée");
    QString patient = QStringLiteral("7");
    QString nom = QStringLiteral("DUPONT");
    QString prenom = QStringLiteral("Jean");
    QString lettre = QStringLiteral("A");
    Variant montant = 23.0;
    Variant rembourse = QStringLiteral("16,10");
    Variant restant = QStringLiteral("6,90");
    Variant tiersPayant = QStringLiteral("2");
    Variant cmu = QStringLiteral("non");
    QString lot;
};

inline void ajouteFSE(const Fse& f) {
    Database db(testsupport::CabinetNeuf::fichier(QStringLiteral("FSE.mdb")));
    db.execute(QStringLiteral("insert into histo (NumFSE, CodePrat, NumPatient, NomPatient, PrenomPatient, NumSS, "
                              "DateEnvoi, LettreValid, MontantFacture, MontantRemboursable, MontantRestant, "
                              "TiersPayant, cmu, Etat, NumLot) values (?, ?, ?, ?, ?, '185057512345678', ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?)"),
               {f.numero, f.prat, f.patient, f.nom, f.prenom, f.dateEnvoi, f.lettre, f.montant, f.rembourse, f.restant,
                f.tiersPayant, f.cmu, f.etat, f.lot});
}

// One line of a claim; an empty practitioner writes the line as older files hold it (no CodePrat).
inline void ajouteLigne(const QString& numero, const QString& prat, const QString& date, const QString& code,
                        double montant) {
    Database db(testsupport::CabinetNeuf::fichier(QStringLiteral("FSE.mdb")));
    db.execute(QStringLiteral("insert into detail (NumFSE, CodePrat, DateExecution, Code, Coefficient, Montant, "
                              "MontantRemboursable, MontantRestant) values (?, ?, ?, ?, 1, ?, '16,10', '6,90')"),
               {numero, prat.isEmpty() ? Variant::null() : Variant(prat), date, code, montant});
}

inline void ajoutePraticien(const QString& code) {
    Database db(testsupport::CabinetNeuf::fichier(QStringLiteral("Param.mdb")));
    db.execute(QStringLiteral("insert into Praticien (codeprat) values (?)"), {code});
}

inline Variant valeur(const QString& fichier, const QString& sql, const platform::db::Params& p = {}) {
    Database db(testsupport::CabinetNeuf::fichier(fichier));
    return db.scalar(sql, p);
}

// The stand-in main window, counting the redraws of its history.
using FenetreFSE = testsupport::FenetrePrincipaleTest;

class HistoFSE : public testsupport::WindowPracticeTest<FenetreFSE> {
protected:
    // Opens the window from the main window and works it with `script`; it is closed afterwards.
    void ouvre(std::function<void(claims::frmHistoFSE&)> script) {
        services->expectModal(QStringLiteral("frmHistoFSE"), [&](platform::ui::Form& f) {
            auto& h = static_cast<claims::frmHistoFSE&>(f);
            script(h);
            if (h.isLoaded()) h.cmd_sortie->setValue(true);
        });
        claims::OuvreHistoriqueFSE();
    }
    // The numbers of the listed claims (column 0 of every row after the header).
    static QStringList numeros(const claims::frmHistoFSE& h) {
        QStringList n;
        for (int r = 1; r < h.GrilleHistoFSE->rows(); ++r) n << h.GrilleHistoFSE->textMatrix(r, 0);
        return n;
    }
    static QStringList ligne(const claims::frmHistoFSE& h, int r) {
        QStringList l;
        for (int c = 0; c < h.GrilleHistoFSE->cols(); ++c) l << h.GrilleHistoFSE->textMatrix(r, c);
        return l;
    }
};

}  // namespace histofsetest
