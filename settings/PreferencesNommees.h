#pragma once
// The named preferences of a practitioner: one table per option in PreferencesKORSA.mdb, each row a
// practitioner (CodePraticien, the two-digit code as the main window shows it) and one value. Twelve
// yes/no options and the quote model (Devis.DEVIS: 1 "Ancien Devis", 2 "Devis CNSD", 3 "Bilan et
// Plan de Traitement"). A practitioner without a row has the option off, and the first model.
#include "common/donnees/LigneLue.h"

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
    bool operator==(const PreferencesNommees&) const = default;
};

// The practitioner's answers as stored (his rows found by the code as text).
PreferencesNommees LitPreferencesNommees(const QString& codePraticien);

// The answers as the preferences window read them, the token of its save; made only by reading.
class PreferencesLues {
public:
    const QString& codePraticien() const { return code_; }
    const PreferencesNommees& preferences() const { return p_; }

private:
    friend PreferencesLues LitPreferencesAModifier(const QString& codePraticien);
    friend common::EtatLigneLue EnregistrePreferencesNommees(const PreferencesLues& lues, const PreferencesNommees& p);
    QString code_;
    PreferencesNommees p_;
    bool lues_ = false;
};
PreferencesLues LitPreferencesAModifier(const QString& codePraticien);

// Stores the answers for the practitioner of `lues` in one write transaction that first reads his
// answers again: when they differ from what the window read (another workstation saved them since),
// nothing is written and the result is LigneChangeeAilleurs. Otherwise only the answers that differ
// from what was read are written, each into his first row of its table; a table where he has no row
// gets one, so that two workstations storing at once leave one row a table. A model of nothing leaves the
// stored DEVIS as it is (a new row gets none). Database errors go to the caller; nothing is then
// written.
common::EtatLigneLue EnregistrePreferencesNommees(const PreferencesLues& lues, const PreferencesNommees& p);

}  // namespace settings
