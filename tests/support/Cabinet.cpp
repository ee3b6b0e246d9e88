#include "tests/support/Cabinet.h"

#include "common/EtatProgramme.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "tests/support/Modele.h"

#include <QCoreApplication>

using common::CheminDonnees;
using common::CheminFichiers;
using common::CheminProgramme;

using platform::Variant;
using platform::db::Database;

namespace testsupport {

CabinetNeuf::CabinetNeuf(const schema::PracticeSetup& setup) {
    common::ReinitialiseEtatProgramme();
    CreePratique(setup);
    CheminProgramme = setup.folders.program;
    CheminDonnees = setup.folders.dataRoot;
    CheminFichiers = CheminDonnees + QStringLiteral("\\Fichiers");
}

CabinetNeuf::~CabinetNeuf() {
    Database::releaseAll();
    common::ReinitialiseEtatProgramme();
}

QString CabinetNeuf::fichier(const QString& nom) { return CheminFichiers + QStringLiteral("\\") + nom; }

ServicesScriptes::ServicesScriptes(std::function<void(const QString&)> echec, const QDateTime& maintenant)
    : services_(std::make_unique<platform::ui::ScriptedServices>()),
      registre_(std::make_unique<platform::ui::FormRegistry>()) {
    services_->setFailureHandler(std::move(echec));
    services_->setNow(maintenant);
    platform::ui::setServices(services_.get());
    platform::ui::setForms(registre_.get());
}

ServicesScriptes::~ServicesScriptes() {
    common::FenetrePrincipale = nullptr;
    services_->verify();
    registre_.reset();
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    services_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FenetrePrincipaleTest::FenetrePrincipaleTest() : Form(QStringLiteral("Histo"), QStringLiteral("Histo"), 15000, 9000) {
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
    buildMenus({{menuHistoComplet, "menuHistoComplet", "&Histo Complet", 0}, {MClotur, "MClotur", "Clô&turer", 0}});
    HistoGrid->setFixedCols(0);
    RelieSession(NumPatientEnCours, PratEnCours, txtNomPatient, txtPrenomPatient, txtAgePatient);
}

void RelieSession(platform::ui::TextBox* numero, platform::ui::TextBox* praticien, platform::ui::TextBox* nom,
                  platform::ui::TextBox* prenom, platform::ui::TextBox* age) {
    using platform::ui::TextBox;
    auto relie = [](TextBox* boite, auto&& pose) {
        if (!boite) return;
        pose(boite->text());
        QObject::connect(boite, &TextBox::change, boite, [boite, pose] { pose(boite->text()); });
    };
    relie(numero, [](const QString& t) { common::sessionModifiable().patient.numero = common::LitNumeroPatient(t); });
    relie(praticien, [](const QString& t) { common::sessionModifiable().codePraticien = t; });
    relie(nom, [](const QString& t) { common::sessionModifiable().patient.nom = t; });
    relie(prenom, [](const QString& t) { common::sessionModifiable().patient.prenom = t; });
    relie(age, [](const QString& t) { common::sessionModifiable().patient.age = t.trimmed().toInt(); });
}

void RendPatientCourant(std::optional<long long> numero, const QString& nom, const QString& prenom, int age) {
    common::PatientCourant& p = common::sessionModifiable().patient;
    p = common::PatientCourant{};
    p.numero = numero;
    p.connu = numero.has_value();
    p.nom = nom;
    p.prenom = prenom;
    p.age = age;
}

long long ajouteActe(const Acte& a) {
    Database db(CabinetNeuf::fichier(QStringLiteral("Actes.mdb")));
    db.execute(
        QStringLiteral("insert into Actes (NumActe, DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantFrancs, "
                       "MontantEuros, NumPatient, NumPraticien, NumerosDent, Codefamille, CodeSoin, Validé, "
                       "lateinte, laface, retienlettress, Solde, AFaire) values "
                       "(?, ?, ?, ?, ?, '1', '0', ?, ?, ?, ?, ?, 'HBJD001', ?, ?, ?, ?, '99', ?)"),
        {a.numero ? Variant(a.numero) : Variant::null(), a.date, a.heure, a.libelle, a.code, a.montant, a.patient,
         a.prat, a.dent, a.famille, a.valide, a.teinte, a.face, a.lettre, a.aFaire});
    return db.lastInsertRowId();
}

long long ajouteReglement(const Reglement& r) {
    Database db(CabinetNeuf::fichier(QStringLiteral("Reglements.mdb")));
    db.execute(QStringLiteral("insert into Règlements (NumReglement, DateReglement, Heure, Libellé, MontantFrancs, "
                              "MontantEuros, NumPatient, NumPraticien, CompteBanque, Solde) values "
                              "(?, ?, ?, ?, '0', ?, ?, ?, ?, '98')"),
               {r.numero ? Variant(r.numero) : Variant::null(), r.date, r.heure, r.libelle, r.montant, r.patient,
                r.prat, r.compte});
    return db.lastInsertRowId();
}

long long ajouteCommentaire(long long patient, const QString& date, const QString& heure, const QString& libelle,
                            const QString& dent, long long prat) {
    Database db(CabinetNeuf::fichier(QStringLiteral("Commentaires.mdb")));
    db.execute(QStringLiteral("insert into Commentaires (DateCommentaire, Heure, Libellé, NumDent, NumPatient, "
                              "NumPraticien) values (?, ?, ?, ?, ?, ?)"),
               {date, heure, libelle, dent, patient, prat});
    return db.lastInsertRowId();
}

long long ajoutePrescription(long long patient, const QString& date, const QString& heure, const QString& libelle,
                             const QString& quantite, long long prat) {
    Database db(CabinetNeuf::fichier(QStringLiteral("Prescriptions.mdb")));
    db.execute(QStringLiteral("insert into Prescriptions (DatePrescription, Heure, Libellé, Quantité, NumPatient, "
                              "NumPraticien) values (?, ?, ?, ?, ?, ?)"),
               {date, heure, libelle, quantite, patient, prat});
    return db.lastInsertRowId();
}

long long ajoutePatient(const QString& nom, const QString& prenom, const QString& dateNais, long long cptid) {
    Database db(CabinetNeuf::fichier(QStringLiteral("Patient.mdb")));
    db.execute(QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis) values (?, ?, ?, ?, 0)"),
               {cptid ? Variant(cptid) : Variant::null(), nom, prenom, dateNais});
    return db.lastInsertRowId();
}

QString montantHis(long long cptid) {
    Database db(CabinetNeuf::fichier(QStringLiteral("Patient.mdb")));
    return db.scalar(QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {Variant(cptid)}).toText();
}

}  // namespace testsupport
