/*
 * Turns a click on the imaging button or the camera picture into one call of a branch function.
 * LanceImagerie checks the open patient, raises the running flag in EtatDeLImagerie, has
 * PrepareLancement gather a context, then looks the choice up in the table and passes the context
 * to the entry found. Settings come from the Param database and the patient's row from the Patient
 * database, each opened and closed within its reader. The readers let database errors through;
 * PrepareLancement shows them and returns nothing, which ends the launch.
 */
#include "imaging/Lancement.h"

#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/Session.h"
#include "common/textes/Texte.h"
#include "imaging/Etat.h"
#include "imaging/Signalement.h"
#include "imaging/TableImagerie.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <limits>

namespace imaging {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// Marks a launch as running for its lifetime.
class LancementTenu {
public:
    // The flag is a plain boolean without a count: an inner instance would clear it while the
    // outer one still runs, so LancementEnCours must be tested before one is made.
    LancementTenu() { EtatDeLImagerie.lancementEnCours = true; }
    ~LancementTenu() { EtatDeLImagerie.lancementEnCours = false; }
    // A copy would clear the flag when destroyed, with the launch still running.
    LancementTenu(const LancementTenu&) = delete;
    LancementTenu& operator=(const LancementTenu&) = delete;
};

QString texteOuVide(const Variant& v) { return common::TexteValeur(v); }

// Step 2: the practitioner's imaging (or camera) settings of this workstation.
void litReglages(SourceImagerie source, const QString& codePraticien, ValeursLancement& v) {
    Database db(common::BasesPoste::Param());
    Recordset rs = db.openRecordset(QStringLiteral("select choiximage, CheminRadio, choixCamera, CheminCamera, Titre, "
                                                   "Nom, Prenom from Praticien where codeprat = ?"),
                                    {Variant(codePraticien)});
    // Without a row, v keeps the defaults of ValeursLancement and the launch goes on.
    if (rs.hasCurrentRow()) {
        // The choice is in column c and its folder in the next one: Radio reads columns 0 and 1,
        // Camera 2 and 3. The select must keep this order.
        const int c = source == SourceImagerie::Radio ? 0 : 2;
        v.choix = LitChoixImagerie(rs.field(c));
        v.dossier = texteOuVide(rs.field(c + 1));
        v.titre = texteOuVide(rs.field(4));
        v.nom = texteOuVide(rs.field(5));
        v.prenom = texteOuVide(rs.field(6));
    }
    rs.close();
    db.close();
}

}  // namespace

std::optional<PatientImagerie> LitPatientImagerie(long long numero) {
    Database db(common::Bases::Patient());
    Recordset rs = db.openRecordset(QStringLiteral("select Cptid, Nom, Prenom, Titre, NumeroSS, Adresse1, CodePostal, "
                                                   "Ville, DateNais from TabPat where clng(Cptid) = ?"),
                                    {Variant(numero)});
    // Stays empty when there is no row, which callers can tell from a row whose columns are blank.
    std::optional<PatientImagerie> p;
    if (rs.hasCurrentRow()) {
        p.emplace();
        p->cptid = rs.field(0).toLong();
        p->nom = texteOuVide(rs.field(1));
        p->prenom = texteOuVide(rs.field(2));
        p->titre = texteOuVide(rs.field(3));
        p->numeroSS = texteOuVide(rs.field(4));
        p->adresse1 = texteOuVide(rs.field(5));
        p->codePostal = texteOuVide(rs.field(6));
        p->ville = texteOuVide(rs.field(7));
        p->dateNais = rs.field(8);
    }
    rs.close();
    db.close();
    return p;
}

std::optional<long long> NumeroPatientLancement() {
    const auto numero = common::session().patient.numero();
    if (!numero) {
        common::SignaleAucunPatient();
        return std::nullopt;
    }
    // The number the imaging programs are given, as text in their files.
    const std::optional<long long> n = numero->valeur();
    // Both bounds are included: 2147483647 passes, 2147483648 gets the message and no number.
    if (*n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max()) return n;
    platform::ui::services().msgBox(QStringLiteral("Type incompatible : le n° de patient « ") +
                                        common::session().patient.numeroTexte() +
                                        QStringLiteral(" » n'est pas un nombre."),
                                    platform::ui::vbOKOnly | platform::ui::vbExclamation);
    return std::nullopt;
}

std::optional<ContexteLancement> PrepareLancement(SourceImagerie source) {
    const common::Session& s = common::session();
    ContexteLancement c;
    // Copied from the session now, so that a branch keeps the same names through its waits.
    c.codePraticien = s.codePraticien;
    c.libellePraticien = s.libellePraticien;
    c.nomPatient = s.patient.nom();
    c.prenomPatient = s.patient.prenom();
    try {
        litReglages(source, s.codePraticien, c.valeurs);
        const std::optional<long long> numero = NumeroPatientLancement();
        // NumeroPatientLancement has already shown its message, so nothing is added here.
        if (!numero) return std::nullopt;
        c.numero = *numero;
        c.numeroTexte = s.patient.numeroTexte();
        // A missing row is no refusal here: numeroSS keeps its default and the branch still runs.
        if (const auto p = LitPatientImagerie(c.numero)) c.valeurs.numeroSS = p->numeroSS;
    } catch (const platform::db::DbError& e) {
        common::AfficheErreurBase(e);
        return std::nullopt;
    }
    c.valeurs.dossier = NormaliseDossierImagerie(c.valeurs.dossier);
    return c;
}

bool LancementEnCours() { return EtatDeLImagerie.lancementEnCours; }

void LanceImagerie(SourceImagerie source, FenetreImagerie fenetre) {
    if (LancementEnCours()) return;
    // No patient open: refused before any setting is read, file written or program started.
    std::optional<common::NumeroPatient> patient;
    try {
        patient = common::PatientOuvertOuMessage();
    } catch (const platform::db::DbError& e) {
        common::AfficheErreurBase(e);
        return;
    }
    if (!patient) return;
    // Declared before the other locals of the launch, so destroyed after them: the flag falls
    // last, on an early return or an exception too.
    const LancementTenu tenu;
    const ProcedureTracee procedure(QStringLiteral("LanceImagerie"));
    const std::optional<ContexteLancement> c = PrepareLancement(source);
    if (!c) return;
    // The camera serves every choice, from either window.
    const FenetreImagerie table = source == SourceImagerie::Camera ? FenetreImagerie::Histo : fenetre;
    // A null entry ends the launch with no box from here.
    if (const EntreeImagerie* e = EntreeDuChoix(c->valeurs.choix, table)) {
        const ProcedureTracee branche(QString::fromUtf8(e->procedure));
        e->branche(*c);
    }
}

}  // namespace imaging
