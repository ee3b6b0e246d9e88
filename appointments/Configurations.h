#pragma once
// The saved configurations of the book (table Config of CarnetRDV.mdb): the name check, saving the
// configuration in force as a new named row, the practitioner's names for deletion, and deletion.
// Configurations take effect at the next start of the book.
#include "appointments/Carnet.h"
#include "common/donnees/LigneLue.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace appointments {

namespace carnet {

// A configuration name: only a-z, A-Z, 0-9, blanks and à..ÿ (÷ included); accented capitals, the
// apostrophe, the hyphen, the underscore and the full stop are refused.
bool IsAlphaNum(const QString& texte);

// Why a save was refused, in the order the checks run.
enum class RefusSauvegarde {
    Aucun,
    FauteuilInvalide,  // the chair box is neither empty nor a number
    NomVide,           // the trimmed name is empty
    NomInvalide,       // a character outside IsAlphaNum
    NomExistant,       // any practitioner has a configuration of that name (case-blind)
    FauteuilExistant,  // the practitioner already has a configuration of that chair
};
// The message and title of a refusal.
struct MessageRefus {
    QString texte, titre;
    bool critique = false;
};
MessageRefus MessageRefusSauvegarde(RefusSauvegarde r);

// The checks that need no database (chair text, name).
RefusSauvegarde VerifieSaisieSauvegarde(const QString& nom, const QString& fauteuil);

// Saves the configuration in force as the row `nom` (as typed) of the practitioner, in one write
// transaction: the name and chair checks, the clearing of the practitioner's other defaults when
// `parDefaut`, then the new row. An empty chair text saves chair 0 without the chair check.
// Returns the refusal, with nothing written, or Aucun once written.
RefusSauvegarde EnregistreConfiguration(const Configuration& c, const QString& nom, const QString& fauteuil,
                                        bool parDefaut, const QString& numPraticien);

// A configuration as the deletion's list reads it: its name, and its row as read (the token of its
// deletion).
struct ConfigurationLue {
    QString nom;
    common::LigneSuivie lue;
};
// The practitioner's configurations (never those of another practitioner, so never the factory row
// of practitioner 0), sorted by name.
std::vector<ConfigurationLue> LitConfigurationsLues(const QString& numPraticien);
// Deletes the configuration as the list read it, only while its row still holds that: a name is given
// again once deleted, and the configuration under it may be another workstation's new one.
// LigneInchangee: deleted; LigneAbsente: gone, and no configuration bears its name;
// LigneChangeeAilleurs (nothing deleted): changed, or gone and its name borne by another.
common::EtatLigneLue SupprimeConfiguration(const ConfigurationLue& lue);

}  // namespace carnet

}  // namespace appointments
