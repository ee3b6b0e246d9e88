#pragma once
// The named preferences of a practitioner: one table per option in PreferencesKORSA.mdb, each row a
// practitioner (CodePraticien, the two-digit code as the main window shows it) and one value. Twelve
// yes/no options and the quote model (Devis.DEVIS: 1 "Ancien Devis", 2 "Devis CNSD", 3 "Bilan et
// Plan de Traitement"). A practitioner without a row has the option off, and the first model.
#include <QString>
#include <array>
#include <optional>

namespace settings {

// The yes/no options in the window's order: table, value field.
struct OptionNommee {
    const char* table;
    const char* champ;
};
inline constexpr std::array<OptionNommee, 12> OptionsNommees{{
    {"AutreActeVide", "ValeurBoolean"},
    {"PrefReglement", "LibelleVide"},
    {"ModifActe", "ModifActe"},
    {"ImpressionLigneCommentaire", "ValeurBoolean"},
    {"ImpressionLigneCommentaire2", "ValeurBoolean"},
    {"ImpressionLigneCommentaire3", "ValeurBoolean"},
    {"LigneCommNoteHonnoraire", "ValeurBoolean"},
    {"AfficheSolde", "ValeurBoolean"},
    {"ImprimeDouble", "ValeurBoolean"},
    {"DevisDouble", "ValeurBoolean"},
    {"Recu", "ValeurBoolean"},
    {"ModifPatient", "ModificationPatient"},
}};

struct PreferencesNommees {
    std::array<bool, 12> options{};  // in the order of OptionsNommees; Null reads as off
    // The stored model; nothing when none is chosen (a stored value other than 1 to 3 is kept as read).
    std::optional<int> devis = 1;
};

// The practitioner's answers as stored (his rows found by the code as text).
PreferencesNommees LitPreferencesNommees(const QString& codePraticien);
// Stores the answers for that practitioner in one write transaction: each table's first row of his is
// changed, a row added only when he has none, so that two workstations storing at once leave one row a
// table. A model of nothing leaves the stored DEVIS as it is (a new row gets none). Database errors
// go to the caller; nothing is then written.
void EnregistrePreferencesNommees(const QString& codePraticien, const PreferencesNommees& p);

}  // namespace settings
