#pragma once
// The patient's medical file: a free text of medical antecedents (table Antecedants), a free text of
// other notes (Divers) and up to four contra-indications chosen from the practice list
// (ContreIndication), one row per patient in each table of Ordonnances.mdb (CheminFichiers). The
// practice list lies in ContreIndication of Medicaments.mdb. Patient numbers are compared as whole
// numbers and go into the SQL texts as bound values; a Null text reads as empty.
#include "common/programme/FenetrePrincipale.h"
#include "common/donnees/LigneLue.h"
#include "platform/ui/Colors.h"

#include <QString>
#include <QStringList>
#include <array>

// ---- The medical file ----

namespace patient {

// What the main window shows of a patient's medical file: the label Antecedants (caption, back and
// fore colours) and the labels HistoCiAm(0) (antecedents) and HistoCiAm(1) (other notes).
struct IndicateursMedicaux {
    QString antecedent;  // trimmed Antecedant, empty when none
    QString divers;      // trimmed Divers, empty when none
    bool contreIndication = false;
    QString legende;  // "Voir antécédents médicaux", "Voir antécédents divers" or ""
    platform::ui::ColorNumber fond = 0xFFFFFF;
    platform::ui::ColorNumber texte = 0xFFFFFF;
};
inline constexpr platform::ui::ColorNumber CouleurIndicateurActif = 0xFF00FF;  // magenta
inline constexpr platform::ui::ColorNumber CouleurIndicateurVide = 0xFFFFFF;   // white, as its text

// The indicator for these (trimmed) texts and contra-indication flag.
IndicateursMedicaux CalculeIndicateursMedicaux(const QString& antecedent, const QString& divers, bool contreIndication,
                                               common::VarianteIndicateurs variante);
// Reads the patient's rows and works the indicator out (the contra-indications are read only for
// the complete variant). No patient has no rows. Database errors go to the caller.
IndicateursMedicaux LitIndicateursMedicaux(std::optional<common::NumeroPatient> numPatient,
                                           common::VarianteIndicateurs variante);

// A patient's medical file as the window shows it.
struct DossierMedical {
    QString antecedent;                        // trimmed, empty when no row
    QString divers;                            // trimmed, empty when no row
    QStringList listePratique;                 // each distinct text of the practice list once
    bool aContreIndications = false;           // the patient has a ContreIndication row
    std::array<QString, 4> contreIndications;  // its four fields (Null as "")
    bool patientExiste = false;                // TabPat holds the patient; otherwise the file is empty
    std::vector<common::LigneSuivie> lues;     // the three rows as read, the columns the save writes
};
DossierMedical LitDossierMedical(std::optional<common::NumeroPatient> numPatient);

// Saves the file: Antecedant and Divers trimmed, the four contra-indications (an empty one stored as
// the single blank " "), each row added with NumPatient when missing, in one write transaction.
// No patient, or a patient that TabPat does not hold (no patient in hand on a new practice), is refused
// with DbError 3021, nothing written.
// Given the rows as the window read them (DossierMedical::lues), nothing is written and false returned
// when another workstation saved the file meanwhile.
bool EnregistreDossierMedical(std::optional<common::NumeroPatient> numPatient, const QString& antecedent,
                              const QString& divers, const std::array<QString, 4>& contreIndications,
                              const std::vector<common::LigneSuivie>* lues = nullptr);

}  // namespace patient
