#pragma once
// What the mail to support reads: the installation's support address and the practitioner's name.
// A failed read raises DbError.
#include <QString>
#include <optional>

namespace claims {

// adresseMail of the first Parametres row (ParametresFTP.mdb); nothing without a row.
std::optional<QString> LitAdresseSupport();
// Nom of the practitioner's Praticien row (code "01" read as 1); nothing without a row, or for a code
// that is no number.
std::optional<QString> LitNomPraticien(const QString& codePraticien);

}  // namespace claims
