/*
 * Ties the header-model routines to the current session and the program folder, stopping at the
 * first failure. The fill must come before the save, which works on the document left open in
 * `word`. The patient's block for reports is composed separately, as plain text.
 */
#include "common/documents/EnTeteWord.h"

#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "common/documents/ModeleEnTete.h"

namespace common {

void RemplitEnteteWord(ApplicationWord& word, const QString& modele, int lignes) {
    const Session& s = session();
    const CellulesEnTete cellules = LitCellulesEnTete(s.codePraticien, s.patient.numero(), lignes);
    // The masters end with the date's cell: a move past it would add a row to the saved model.
    RemplitModeleEntete(word, EtatChemins.CheminProgramme + modele, cellules, EchecEnTete::Arrete, false);
}

void EnregistreEnteteWord(ApplicationWord& word, const QString& enregistre) {
    EnregistreModeleEntete(word, EtatChemins.CheminProgramme + enregistre, true, EchecEnTete::Arrete);
}

QString BlocPatientEnTete(std::optional<NumeroPatient> patient, QString* nom) {
    const CellulesEnTete a = AdresseEnTete(patient, EchecEnTete::Arrete);
    const auto c = [&](int i) { return a[std::size_t(i)].value_or(QString()); };
    bool vide = true;
    // Emptiness is judged on the seven cells before they are joined: the joined text holds spaces
    // and line feeds, so it would never be empty.
    for (int i = 0; i < 7; ++i) vide = vide && c(i).isEmpty();
    // Cleared before the early return, so the caller's variable cannot keep an earlier patient's
    // name.
    if (nom) nom->clear();
    if (vide) return QString();
    const QString premiere = c(0) + QStringLiteral("  ") + c(1) + QStringLiteral("  ") + c(2);
    if (nom) *nom = premiere;
    return premiere + QLatin1Char('\n') + c(3) + QLatin1Char('\n') + c(4) + QLatin1Char('\n') + c(5) +
           QStringLiteral("  ") + c(6);
}

}  // namespace common
