/*
 * Starts DxStart.exe for the current patient without reading the practitioner's imaging settings.
 * LancePanoramique collects the session's number and names and the TabPat row, PlanPanoramique
 * turns them into a plan or a refusal without touching the screen or the disk, and ExecutePlan
 * shows the refusal or starts the program. The arguments are first written as one line of text,
 * which DemarrageLigneCommande splits again.
 */
#include "imaging/Panoramique.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/Session.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "imaging/LigneCommande.h"
#include "imaging/Signalement.h"

namespace imaging {

namespace {
// The quotes keep a value with blanks in one argument, and make an empty value still count as one.
QString entreGuillemets(const QString& t) { return QStringLiteral(" \"") + t + QLatin1Char('"'); }
}  // namespace

QString LignePanoramique(const QString& cheminProgramme, const QString& numeroTexte, const QString& nomPatient,
                         const QString& prenomPatient, const platform::Variant& dateNais) {
    const QString date = common::EstVide(dateNais) ? QString() : common::TexteValeur(dateNais);
    // The program goes unquoted, since the splitter ends it at ".exe". With folder P:, number 12
    // and no date, the line P:\DxStart.exe "12" "DUPONT" "Jean" "" gives four arguments, the last
    // one empty.
    return cheminProgramme + QStringLiteral("\\DxStart.exe") + entreGuillemets(numeroTexte) +
           entreGuillemets(common::trimSpaces(nomPatient).toUpper()) +
           entreGuillemets(common::trimSpaces(prenomPatient)) + entreGuillemets(date);
}

common::Resultat<PlanImagerie> PlanPanoramique(const QString& cheminProgramme, const std::optional<long long>& numero,
                                               const QString& nomPatient, const QString& prenomPatient,
                                               const std::optional<PatientImagerie>& patient) {
    // Must come before the test of the row: the next refusal reads *numero, which has to hold a
    // value by then.
    if (!numero)
        return common::Refus{.phrase =
                                 QStringLiteral("Aucun patient n'est sélectionné : le panoramique n'est pas lancé.")};
    if (!patient)
        return common::Refus{.phrase = QStringLiteral("Le patient n° ") + QString::number(*numero) +
                                       QStringLiteral(" est introuvable dans le fichier des patients : le panoramique "
                                                      "n'est pas lancé.")};
    PlanImagerie p;
    p.entree = QStringLiteral("Pano DImaxis");
    // Only the birth date is taken from the row; the names are those passed in. No working folder
    // is given.
    p.demarrage = DemarrageLigneCommande(
        LignePanoramique(cheminProgramme, QString::number(*numero), nomPatient, prenomPatient, patient->dateNais),
        platform::ui::WindowStyle::Normal);
    return p;
}

void LancePanoramique() {
    // No patient open: refused before anything, as every action on the current patient.
    std::optional<common::NumeroPatient> ouvert;
    try {
        ouvert = common::PatientOuvertOuMessage();
    } catch (const platform::db::DbError& e) {
        common::AfficheErreurBase(e);
        return;
    }
    if (!ouvert) return;
    const ProcedureTracee procedure(QStringLiteral("LancePanoramique"));
    const common::Session& s = common::session();
    std::optional<PatientImagerie> patient;
    // With no number or no row, patient stays empty and the planner words the refusal; a database
    // error is shown here and ends the command.
    if (s.patient.numero()) {
        try {
            patient = LitPatientImagerie(s.patient.numero()->valeur());
        } catch (const platform::db::DbError& e) {
            common::AfficheErreurBase(e);
            return;
        }
    }
    const auto numero = s.patient.numero();
    // The number the panoramic program is given, as text in its file.
    ExecutePlan(PlanPanoramique(common::EtatChemins.CheminProgramme,
                                numero ? std::optional<long long>(numero->valeur()) : std::nullopt, s.patient.nom(),
                                s.patient.prenom(), patient));
}

}  // namespace imaging
