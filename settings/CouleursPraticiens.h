#pragma once
// The colour that marks a practitioner's patients in the patient list: one row of LesCouleurs in
// CouleurPraticien.mdb (CodePraticien the two-digit code, found as a whole number; couleur packed).
#include <QString>
#include <optional>
#include <vector>

namespace settings {

struct LigneCouleurPraticien {
    QString texte;  // "Praticien n° 01 Dr Nom Prenom"
    long couleur = 0;
};

// The practitioner's colour; nothing without a row (or a Null colour).
std::optional<long> LitCouleurPraticien(const QString& codePraticien);
// Every stored colour in table order, each named after its own practitioner ("Praticien n° ", the
// code, a blank, then "Dr Nom Prenom" when the practitioner exists).
std::vector<LigneCouleurPraticien> LitCouleursPraticiens();
// Writes the colour into the practitioner's first row, or a new one, in one write transaction.
void EnregistreCouleurPraticien(const QString& codePraticien, long couleur);

}  // namespace settings
