#pragma once
// A patient created from the appointment book: the titles already used, the namesakes of a new
// patient, and the creation of the TabPat row with its line in the list of created patients.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace appointments {

namespace carnet {

// The titles stored in TabPat (distinct, blanks-only ones left out), as stored.
QStringList LitTitres();

// What the dialog's fields hold.
struct SaisieNouveauPatient {
    QString Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville;
    QString DateNais = QStringLiteral("__/__/____");  // the masked text as it stands
    QString NumeroSS, telephone;
};

// The first-name rule: the first character in capitals, the blanks at both ends removed; an empty
// text stays empty ("marie-claire" gives "Marie-claire").
QString PrenomSaisi(const QString& prenom);

// A stored namesake: its birth date and number (nullopt when the field has no value).
struct Homonyme {
    std::optional<QString> DateNais, NumeroSS;
};
// The namesakes (same name and first name, trimmed, whatever the letter case), in stored order.
std::vector<Homonyme> LitHomonymes(const QString& nom, const QString& prenom);
// The text the question quotes: level 3 when a row has the same birth date and number, otherwise the
// level of the last row read (1 the names, 2 the birth date too); empty when there is no row.
QString NiveauHomonymie(const std::vector<Homonyme>& homonymes, const QString& dateNais, const QString& numeroSS);

// Adds the patient to TabPat (texts trimmed, DateNais as typed, the fixed values of a patient created
// here) and its line to LesPatients (today, the new number, the row as stored, a blank NumeroSS for
// an empty one), in one unit: both rows or neither. The number is the one the insert gave the row.
long long EnregistreNouveauPatient(const SaisieNouveauPatient& s, const QDate& aujourdhui);

}  // namespace carnet

}  // namespace appointments
