/*
 * Builds a practice for a test, stands in for the desktop and the main window around it, and fills
 * its tables. A test row goes from its struct through an overload of `valeurs`, which lays the
 * fields out in the order of the matching insert statement, to `ajouteUne` for one row or
 * `ecritLignes` for a list. The practice's folders, the session and the installed desktop services
 * are program-wide state, set up and torn down by the fixture objects here. The databases are
 * found through those folders, so a practice has to exist before rows are written.
 */
#include "tests/support/Cabinet.h"

#include "common/donnees/Bases.h"
#include "common/programme/EtatProgramme.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "tests/support/Modele.h"
#include "tests/support/Scenario.h"

#include <QCoreApplication>

using common::EtatChemins;

using platform::Variant;
using platform::db::Database;
using platform::db::Params;

namespace testsupport {

namespace Bases = common::Bases;

// The folders are set after the state is put back to its start, so that the reset cannot undo
// them. `root_` is a member, so the temporary root already exists when this body creates the
// practice.
CabinetNeuf::CabinetNeuf(const schema::PracticeSetup& setup) {
    common::ReinitialiseEtatProgramme();
    CreePratique(setup);
    EtatChemins.CheminProgramme = setup.folders.program;
    EtatChemins.CheminDonnees = setup.folders.dataRoot;
    EtatChemins.CheminFichiers = EtatChemins.CheminDonnees + QStringLiteral("\\Fichiers");
}

// This body runs before `root_` is destroyed, so the database handles are let go while the
// temporary root is still there.
CabinetNeuf::~CabinetNeuf() {
    Database::releaseAll();
    common::ReinitialiseEtatProgramme();
}

// Built from the program-wide folder at each call, although static: it names the right file only
// once a CabinetNeuf has set that folder. With the data root C:\Molvex, "Actes.mdb" gives
// C:\Molvex\Fichiers\Actes.mdb.
QString CabinetNeuf::fichier(const QString& nom) { return EtatChemins.CheminFichiers + QStringLiteral("\\") + nom; }

ServicesScriptes::ServicesScriptes(std::function<void(const QString&)> echec, const QDateTime& maintenant)
    : services_(std::make_unique<platform::ui::ScriptedServices>()),
      registre_(std::make_unique<platform::ui::FormRegistry>()) {
    services_->setFailureHandler(std::move(echec));
    services_->setNow(maintenant);
    // Only raw pointers are handed over: this object keeps ownership, so the destructor must
    // withdraw both before they dangle.
    platform::ui::setServices(services_.get());
    platform::ui::setForms(registre_.get());
}

// The order matters. The main window pointer is cleared first, and the registry is destroyed while
// the services are still installed, so that anything its end sets off can still reach them. The
// services are withdrawn before they are freed.
ServicesScriptes::~ServicesScriptes() {
    common::FenetrePrincipale = nullptr;
    services_->verify();
    registre_.reset();
    platform::ui::setForms(nullptr);
    platform::ui::setServices(nullptr);
    services_.reset();
    // Objects given to deleteLater would otherwise wait for an event loop that a test may never
    // run; a null receiver means those of every object.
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
    // Comes last because it needs the boxes that `build` creates, and because it copies their
    // starting texts into the session at once.
    RelieSession(NumPatientEnCours, PratEnCours, txtAgePatient);
}

void RelieSession(platform::ui::TextBox* numero, platform::ui::TextBox* praticien, platform::ui::TextBox* age) {
    using platform::ui::TextBox;
    // Applies `pose` once for the present text, then at each change. The lambda keeps its own
    // copies since it outlives this call, and the box is also the connection's context, so the
    // connection ends with the box.
    auto relie = [](TextBox* boite, auto&& pose) {
        if (!boite) return;
        pose(*boite);
        QObject::connect(boite, &TextBox::change, boite, [boite, pose] { pose(*boite); });
    };
    relie(numero, [](const TextBox& b) {
        const auto n = common::LitNumeroPatient(b);
        // The same patient keeps his age (the box follows the session as the main window mirrors it).
        if (n == common::session().patient.numero()) return;
        // The age argument is left at its default, so a newly found patient starts at age 0; a
        // test that needs another age sets the age box after the patient box.
        RendPatientCourant(n);
    });
    relie(praticien, [](const TextBox& b) { common::sessionModifiable().codePraticien = b.text(); });
    // Text that is not a whole number leaves no age: " 42 " gives 42, while "" and "42 ans" give
    // none.
    relie(age, [](const TextBox& b) {
        bool ok = false;
        const int n = b.text().trimmed().toInt(&ok);
        common::sessionModifiable().patient.age = ok ? std::optional<int>(n) : std::nullopt;
    });
}

void RendPatientCourant(std::optional<common::NumeroPatient> numero, int age) {
    common::PatientCourant& p = common::sessionModifiable().patient;
    // Everything is cleared first so that nothing of the previous patient survives. The age is
    // kept only when a row was found.
    p = common::PatientCourant{};
    p.lu = numero && numero->valeur() > 0 ? common::LitPatientLu(*numero) : std::nullopt;
    p.age = p.lu ? std::optional<int>(age) : std::nullopt;
}

void RendPatientCourant(long long numero, int age) {
    // The conditional yields an optional in both cases, which selects the other overload instead
    // of calling this one again.
    RendPatientCourant(numero > 0 ? std::optional<common::NumeroPatient>(NumeroPatientTest(numero)) : std::nullopt,
                       age);
}

namespace {

const QString kActe = QStringLiteral(
    "insert into Actes (NumActe, DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantFrancs, MontantEuros, "
    "NumPatient, NumPraticien, NumerosDent, Codefamille, CodeSoin, Validé, lateinte, laface, retienlettress, Solde, "
    "AFaire) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// Nine placeholders for eleven columns: MontantFrancs and Solde are fixed in the text, so the
// fifth value, the amount, lands in MontantEuros.
const QString kReglement = QStringLiteral(
    "insert into Règlements (NumReglement, DateReglement, Heure, Libellé, MontantFrancs, MontantEuros, "
    "NumPatient, NumPraticien, CompteBanque, Solde, NumLigneRecette) values "
    "(?, ?, ?, ?, '0', ?, ?, ?, ?, '98', ?)");
const QString kCommentaire = QStringLiteral(
    "insert into Commentaires (DateCommentaire, Heure, Libellé, NumDent, NumPatient, NumPraticien) values "
    "(?, ?, ?, ?, ?, ?)");
const QString kPrescription = QStringLiteral(
    "insert into Prescriptions (DatePrescription, Heure, Libellé, Quantité, NumPatient, NumPraticien) values "
    "(?, ?, ?, ?, ?, ?)");
const QString kPatient = QStringLiteral(
    "insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis, Titre, Adresse1, CodePostal, Ville, CAM, NumeroSS, "
    "TauxCam, cmu, DateDerLg, NumPraticien) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// A number of 0 becomes Null, which leaves the numbering to the database; any other number is
// written as given.
Variant numero(long long n) { return n ? Variant(n) : Variant::null(); }

// Values are matched to kActe by position alone, so a column added or moved there must be added or
// moved here too.
Params valeurs(const Acte& a) {
    return {numero(a.numero), a.date,    a.heure,  a.libelle, a.code,    a.coefficient, a.francs,
            a.montant,        a.patient, a.prat,   a.dent,    a.famille, a.soin,        a.valide,
            a.teinte,         a.face,    a.lettre, a.solde,   a.aFaire};
}
Params valeurs(const Reglement& r) {
    return {numero(r.numero), r.date, r.heure, r.libelle, r.montant, r.patient, r.prat, r.compte, r.ligneRecette};
}
Params valeurs(const LigneCommentaire& c) { return {c.date, c.heure, c.libelle, c.dent, c.patient, c.prat}; }
Params valeurs(const LignePrescription& p) { return {p.date, p.heure, p.libelle, p.quantite, p.patient, p.prat}; }
Params valeurs(const LignePatient& p) {
    return {numero(p.cptid), p.nom, p.prenom,   p.dateNais, p.montantHis, p.titre,          p.adresse, p.codePostal,
            p.ville,         p.cam, p.numeroSS, p.tauxCam,  p.cmu,        p.derniereVisite, p.prat};
}

long long ajouteUne(const QString& base, const QString& sql, const Params& valeurs) {
    Database db(base);
    db.execute(sql, valeurs);
    return db.lastInsertRowId();
}

// `valeurs` is chosen by the row type. A new overload in this unnamed namespace must stand above
// this template, or the call will not find it.
template <class T>
void ajouteToutes(const QString& base, const QString& sql, const std::vector<T>& lignes) {
    std::vector<Params> v;
    v.reserve(lignes.size());
    for (const T& l : lignes) v.push_back(valeurs(l));
    ecritLignes(base, sql, v);
}

}  // namespace

void ecritLignes(const QString& base, const QString& sql, const std::vector<Params>& lignes) {
    Database db(base);
    testsupport::enScenario([&] { db.inWriteTransaction([&] { db.executeMany(sql, lignes); }); });
}

long long ajouteActe(const Acte& a) { return ajouteUne(Bases::Actes(), kActe, valeurs(a)); }
long long ajouteReglement(const Reglement& r) { return ajouteUne(Bases::Reglements(), kReglement, valeurs(r)); }

long long ajouteCommentaire(long long patient, const QString& date, const QString& heure, const QString& libelle,
                            const QString& dent, long long prat) {
    // The struct is filled by position: swapping two text fields in its declaration would still
    // compile and put values in the wrong columns.
    return ajouteUne(Bases::Commentaires(), kCommentaire,
                     valeurs(LigneCommentaire{patient, date, heure, libelle, dent, prat}));
}

long long ajoutePrescription(long long patient, const QString& date, const QString& heure, const QString& libelle,
                             const QString& quantite, long long prat) {
    return ajouteUne(Bases::Prescriptions(), kPrescription,
                     valeurs(LignePrescription{patient, date, heure, libelle, quantite, prat}));
}

long long ajoutePatient(const LignePatient& p) { return ajouteUne(Bases::Patient(), kPatient, valeurs(p)); }

long long ajoutePatient(const QString& nom, const QString& prenom, const QString& dateNais, long long cptid) {
    LignePatient p;
    p.nom = nom;
    p.prenom = prenom;
    p.dateNais = dateNais;
    p.cptid = cptid;
    return ajoutePatient(p);
}

void ajouteActes(const std::vector<Acte>& actes, const QString& base) {
    ajouteToutes(base.isEmpty() ? Bases::Actes() : base, kActe, actes);
}
void ajouteReglements(const std::vector<Reglement>& reglements) {
    ajouteToutes(Bases::Reglements(), kReglement, reglements);
}
void ajouteCommentaires(const std::vector<LigneCommentaire>& commentaires) {
    ajouteToutes(Bases::Commentaires(), kCommentaire, commentaires);
}
void ajoutePrescriptions(const std::vector<LignePrescription>& prescriptions) {
    ajouteToutes(Bases::Prescriptions(), kPrescription, prescriptions);
}
void ajoutePatients(const std::vector<LignePatient>& patients) { ajouteToutes(Bases::Patient(), kPatient, patients); }

QString montantHis(long long cptid) {
    // Reads the table itself, not the row held by the session, which stays as it was when the
    // patient was made current.
    Database db(Bases::Patient());
    return db.scalar(QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {Variant(cptid)}).toText();
}

}  // namespace testsupport
