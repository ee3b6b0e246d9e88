#pragma once
// The 29 values of a reminder header, in the order of the header table (bookmark "Début" in its first
// cell): letterhead lines 1 to 15 of the practitioner (trimmed), the patient's title, name, first
// name, two address lines, post code and town (trimmed), the practitioner's title, name and first
// name, the practice's town, the date "dd/mm/yyyy", the amount and the reminder count. A missing row
// gives empty cells. The reminder letters put the amount owed ("##,##0.00") and the count before the
// letter; the template editor puts "500" and "1".
#include "common/programme/Session.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace common {

struct EnTeteRelance {
    QStringList cellules;  // the 29 values
    QString nom, prenom;   // the patient's, as read (empty without a row)
    double montant = 0;    // MontantHis (0 without a row or value)
};

// Reads the header for practitioner `codePrat` and patient `numPatient` (nothing: no patient).
// `montant` and `compte`, when given, fill cells 28 and 29 as they stand; otherwise cell 28 is the
// patient's |MontantHis| as "##,##0.00" and cell 29 his stored NumRelance (0 without a row).
EnTeteRelance LitEnTeteRelance(long codePrat, std::optional<NumeroPatient> numPatient, const QDate& jour,
                               const std::optional<QString>& montant = std::nullopt,
                               const std::optional<QString>& compte = std::nullopt);

// "##,##0.00" in the French form: "1 234,50".
QString FormateMontantRelance(double montant);

}  // namespace common
