/*
 * Builds the command lines that hand the current patient to two imaging programs and starts both
 * minimised. Each Branche function passes its launch context to a Plan function, which takes the
 * program's name from the imaging table and wraps the line built by the matching Ligne function;
 * ExecutePlan then carries the plan out. Only the MédiaDent path reads the patient's record, for
 * the birth date.
 */
#include "imaging/SoproMediaDent.h"

#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "imaging/LigneCommande.h"
#include "imaging/TableImagerie.h"
#include "platform/db/DbError.h"

namespace imaging {

QString LigneSopro(const QString& numeroTexte, const QString& nomPatient, const QString& prenomPatient) {
    return QStringLiteral("C:\\Program Files\\Sopro Imaging\\SOPRO Imaging.exe ") + common::trimSpaces(numeroTexte) +
           QStringLiteral(" \\\"") + common::trimSpaces(nomPatient) + QLatin1Char('"') + QStringLiteral(" \\\"") +
           common::trimSpaces(prenomPatient) + QLatin1Char('"');
}

// Keeps characters 1-2, 4-5 and the last four, so the separators drop out: "05/03/1987" gives
// "05031987". The positions hold only for a text with a two-digit day and month.
QString DateMediaDent(const platform::Variant& dateNais) {
    if (common::EstVide(dateNais)) return {};
    const QString d = common::TexteValeur(dateNais);
    return d.left(2) + d.mid(3, 2) + d.right(4);
}

QString LigneMediaDent(const ContexteLancement& c, const platform::Variant& dateNais) {
    return c.valeurs.dossier + QStringLiteral("\\Mediadent.exe /P") + common::trimSpaces(c.nomPatient) +
           QLatin1Char(' ') + common::trimSpaces(c.prenomPatient) + QStringLiteral("/D") +
           common::trimSpaces(c.libellePraticien) + QStringLiteral(" /Fc:\\Mediadent\\Patients\\") + c.numeroTexte +
           QStringLiteral(" /B") + DateMediaDent(dateNais);
}

PlanImagerie PlanSopro(const ContexteLancement& c) {
    PlanImagerie p;
    p.entree = NomEntreeImagerie(ChoixSopro);
    p.demarrage = DemarrageLigneCommande(LigneSopro(c.numeroTexte, c.nomPatient, c.prenomPatient),
                                         platform::ui::WindowStyle::Minimised);
    return p;
}

PlanImagerie PlanMediaDent(const ContexteLancement& c, const platform::Variant& dateNais) {
    PlanImagerie p;
    p.entree = NomEntreeImagerie(ChoixMediaDent);
    p.demarrage = DemarrageLigneCommande(LigneMediaDent(c, dateNais), platform::ui::WindowStyle::Minimised);
    return p;
}

void BrancheSopro(const ContexteLancement& c) { ExecutePlan(PlanSopro(c)); }

void BrancheMediaDent(const ContexteLancement& c) {
    // Stays Null when the patient has no row or the read fails, so the launch still goes ahead
    // without a birth date.
    platform::Variant date = platform::Variant::null();
    try {
        if (const auto patient = LitPatientImagerie(c.numero)) date = patient->dateNais;
    } catch (const platform::db::DbError&) {
        // No date: the line ends with " /B".
    }
    ExecutePlan(PlanMediaDent(c, date));
}

}  // namespace imaging
