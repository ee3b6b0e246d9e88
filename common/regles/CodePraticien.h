#pragma once
// A practitioner code typed into a line window (the act's, the payment's): it must name a
// practitioner of the practice (a row of Praticien in Param.mdb), so that no act, payment or account
// is filed under a practitioner who does not exist.
#include <QString>
#include <optional>

namespace common {

// The code as stored ("01" to "99") when the text is a whole number of one or two digits (blanks
// around it ignored) and a practitioner has it; nothing otherwise. Errors of the database layer go
// to the caller.
std::optional<QString> LitCodePraticienExistant(const QString& texte);

}  // namespace common
