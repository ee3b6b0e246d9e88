/*
 * The insert helpers each open a connection of their own, write one row from bound values and
 * return its row number, so a test fills the history before it calls the code it checks. Their
 * paths come from the global CheminFichiers, which Practice sets up, so they can be called only
 * once that setup has run. WindowPractice builds on it by installing scripted services and a form
 * registry, then creating the window through them and publishing it as FenetrePrincipale. Teardown
 * first withdraws the window, then drops the registry and the services, and releases the databases
 * last.
 */
#pragma once
// A new practice under a temporary root (program folder and data root C:\Molvex), helpers that write
// act, comment, prescription and payment rows into the shared databases, and a stand-in main window
// with the controls that the history displays read and write.
#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "mainwindow/HistoDisplay.h"
#include "common/Historique.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/TempRoot.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace histotest {

using platform::Variant;
using platform::db::Database;

// The defaults describe a complete row for patient 7, so a test sets just the fields it is about.
// Dates are yyyymmdd text, times are hhmmss text and amounts carry a decimal comma.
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
    Variant teinte = Variant::null();
    Variant face = Variant::null();
    long long numero = 0;  // 0: numbered by the database
};

// Same patient, date, time and amount as a default Acte, so a default act and a default payment
// fall on the same instant.
struct Reglement {
    long long patient = 7;
    QString date = QStringLiteral("20240110");
    QString heure = QStringLiteral("100000");
    QString montant = QStringLiteral("20,00");
    QString libelle = QStringLiteral("Chèque");
    // A Variant and not a QString, so that a test can store a null account as well as a text one.
    Variant compte = QStringLiteral("01");
    QString prat = QStringLiteral("01");
    // Zero is bound as null, as for an act, and the database then picks the number.
    long long numero = 0;
};

// The folder is read at each call, so a helper follows CheminFichiers as it stands at that moment.
inline QString fichiers(const QString& nom) { return CheminFichiers + QStringLiteral("\\") + nom; }

// The amount goes into MontantEuros alone: MontantFrancs is fixed at '0' and Solde at '99'. With
// the default 20,00, a figure taken from the wrong column therefore shows at once.
inline long long ajouteActe(const Acte& a) {
    Database db(fichiers(QStringLiteral("Actes.mdb")));
    // Fifteen values are bound for nineteen columns, because Coefficient, MontantFrancs, CodeSoin
    // and Solde are literals. The list must skip them: a.montant comes straight after a.code, and
    // a.valide straight after a.famille.
    db.execute(QStringLiteral("insert into Actes (NumActe, DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantFrancs, "
                              "MontantEuros, NumPatient, NumPraticien, NumerosDent, Codefamille, CodeSoin, Validé, "
                              "lateinte, laface, retienlettress, Solde, AFaire) values "
                              "(?, ?, ?, ?, ?, '1', '0', ?, ?, ?, ?, ?, 'HBJD001', ?, ?, ?, ?, '99', ?)"),
               {a.numero ? Variant(a.numero) : Variant::null(), a.date, a.heure, a.libelle, a.code, a.montant, a.patient,
                a.prat, a.dent, a.famille, a.valide, a.teinte, a.face, a.lettre, a.aFaire});
    // Read on the connection that did the insert, before db goes out of scope.
    return db.lastInsertRowId();
}

// Solde is fixed at '98' here and at '99' for an act, so a stored balance tells which table it was
// read from.
inline long long ajouteReglement(const Reglement& r) {
    Database db(fichiers(QStringLiteral("Reglements.mdb")));
    db.execute(QStringLiteral("insert into Règlements (NumReglement, DateReglement, Heure, Libellé, MontantFrancs, "
                              "MontantEuros, NumPatient, NumPraticien, CompteBanque, Solde) values "
                              "(?, ?, ?, ?, '0', ?, ?, ?, ?, '98')"),
               {r.numero ? Variant(r.numero) : Variant::null(), r.date, r.heure, r.libelle, r.montant, r.patient,
                r.prat, r.compte});
    return db.lastInsertRowId();
}

// The practitioner is a plain number here, where Acte and Reglement hold the text "01". An empty
// dent stands for a comment tied to no tooth.
inline long long ajouteCommentaire(long long patient, const QString& date, const QString& heure, const QString& libelle,
                                   const QString& dent = QString(), long long prat = 1) {
    Database db(fichiers(QStringLiteral("Commentaires.mdb")));
    db.execute(QStringLiteral("insert into Commentaires (DateCommentaire, Heure, Libellé, NumDent, NumPatient, "
                              "NumPraticien) values (?, ?, ?, ?, ?, ?)"),
               {date, heure, libelle, dent, patient, prat});
    return db.lastInsertRowId();
}

inline long long ajoutePrescription(long long patient, const QString& date, const QString& heure,
                                    const QString& libelle, const QString& quantite = QStringLiteral("2"),
                                    long long prat = 1) {
    Database db(fichiers(QStringLiteral("Prescriptions.mdb")));
    db.execute(QStringLiteral("insert into Prescriptions (DatePrescription, Heure, Libellé, Quantité, NumPatient, "
                              "NumPraticien) values (?, ?, ?, ?, ?, ?)"),
               {date, heure, libelle, quantite, patient, prat});
    return db.lastInsertRowId();
}

// The birth date is stored as dd/mm/yyyy text, unlike the yyyymmdd dates of the history rows.
// MontantHis starts at 0, so another value read later through montantHis was written after the
// insert.
inline long long ajoutePatient(const QString& nom, const QString& prenom = QStringLiteral("Jean"),
                               const QString& dateNais = QStringLiteral("15/06/1980"), long long cptid = 0) {
    Database db(fichiers(QStringLiteral("Patient.mdb")));
    db.execute(QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis) values (?, ?, ?, ?, 0)"),
               {cptid ? Variant(cptid) : Variant::null(), nom, prenom, dateNais});
    return db.lastInsertRowId();
}

inline QString montantHis(long long cptid) {
    Database db(fichiers(QStringLiteral("Patient.mdb")));
    return db.scalar(QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {Variant(cptid)}).toText();
}

// The shared practice of every test: created once per test program in its own temporary root.
class Practice : public ::testing::Test {
protected:
    // Built before SetUp and destroyed after TearDown, so the folder outlives the connections
    // opened inside it.
    testsupport::TempRoot root;
    void SetUp() override {
        schema::createPractice(schema::PracticeSetup{});
        // The three paths are written again before each test, so a test that changes one does not
        // affect the next.
        CheminProgramme = QStringLiteral("C:\\Molvex");
        CheminDonnees = QStringLiteral("C:\\Molvex");
        CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    }
    void TearDown() override { Database::releaseAll(); }
};

// The main window's members that the history uses, on a bare window.
class FenetreHistoTest : public platform::ui::Form, public FenetrePrincipaleInterface {
public:
    FenetreHistoTest() : Form(QStringLiteral("Histo"), QStringLiteral("Histo"), 15000, 9000) {
        using namespace platform::ui;
        // Each entry gives the member to fill, its name, its text, then left, top, width and
        // height. The members hold no control until this call has run.
        build({{NumPatientEnCours, "NumPatientEnCours", "", 0, 0, 600, 285},
               {PratEnCours, "PratEnCours", "01", 700, 0, 600, 285},
               {txtNomPatient, "txtNomPatient", "", 1400, 0, 1500, 285},
               {txtPrenomPatient, "txtPrenomPatient", "", 3000, 0, 1500, 285},
               {txtAgePatient, "txtAgePatient", "", 4600, 0, 600, 285},
               {Anniv, "Anniv", "", 5300, 0, 600, 285},
               {lblPraticienEnCours, "lblPraticienEnCours", "Dr Test", 6000, 0, 3000, 285},
               {HistoGrid, "HistoGrid", "", 0, 400, 12000, 6000},
               {txtSolde, "txtSolde", "", 0, 6500, 1200, 285},
               {txtTotActes, "txtTotActes", "", 1300, 6500, 1200, 285},
               {txtTotReglements, "txtTotReglements", "", 2600, 6500, 1200, 285},
               {Tsoins, "Tsoins", "", 0, 7000, 1200, 285},
               {Tprotheses, "Tprotheses", "", 1300, 7000, 1200, 285},
               {Todf, "Todf", "", 2600, 7000, 1200, 285},
               {Tautres, "Tautres", "", 3900, 7000, 1200, 285},
               {txtNumDent, "txtNumDent", "", 5200, 7000, 600, 285}});
        buildMenus({{menuHistoComplet, "menuHistoComplet", "&Histo Complet", 0},
                    {MClotur, "MClotur", "Clô&turer", 0}});
        // With no fixed column, column 0 is an ordinary column of data. This must follow build,
        // which creates the grid.
        HistoGrid->setFixedCols(0);
        // Passing this as the context ends the connection with the window.
        connect(txtNumDent, &platform::ui::TextBox::change, this, [] { FiltreHistoParDent(); });
    }
};

// A practice with scripted services, a registry and the stand-in window as FenetrePrincipale.
class WindowPractice : public Practice {
protected:
    std::unique_ptr<platform::ui::ScriptedServices> services;
    std::unique_ptr<platform::ui::FormRegistry> registry;
    // Not owned here: it points at the form handed out by the registry and must not be used once
    // TearDown has dropped that registry.
    FenetreHistoTest* f = nullptr;

    void SetUp() override {
        Practice::SetUp();
        services = std::make_unique<platform::ui::ScriptedServices>();
        // A failure reported by the services is recorded against the running test without stopping
        // it.
        services->setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        // A fixed clock keeps ages and dates stable: the default patient, born on 15/06/1980, is
        // 43 on this day.
        services->setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        registry = std::make_unique<platform::ui::FormRegistry>();
        platform::ui::setServices(services.get());
        platform::ui::setForms(registry.get());
        f = &platform::ui::form<FenetreHistoTest>();
        FenetrePrincipale = f;
        // These globals outlive a test, so they are put back to known values each time.
        TypeCabinetEnCours = QStringLiteral("1");
        NbLignesHistoPrat = 13;
        HistoComplet = false;
    }
    void TearDown() override {
        // Withdrawn first, so the global never points at a destroyed window.
        FenetrePrincipale = nullptr;
        services->verify();
        // The window goes while the services are still installed, in case its closing asks for
        // them.
        registry.reset();
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        services.reset();
        // No event loop runs between tests, so objects waiting on deleteLater are destroyed here,
        // before the databases are released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Practice::TearDown();
    }
    // The texts of one grid column, rows 1 to the end.
    QStringList colonne(int c) const {
        QStringList r;
        for (int i = 1; i < f->HistoGrid->rows(); ++i) r << f->HistoGrid->textMatrix(i, c);
        return r;
    }
};

}  // namespace histotest
