#pragma once
// The colour that marks a practitioner's patients in the patient list: one row of LesCouleurs in
// CouleurPraticien.mdb (CodePraticien the two-digit code, found as a whole number; couleur packed).
#include "common/donnees/LigneLue.h"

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
// The practitioner's colour as the window read it, the token of its save; made only by reading.
class CouleurPraticienLue {
public:
    const QString& codePraticien() const { return code_; }
    const std::optional<long>& couleur() const { return couleur_; }

private:
    friend CouleurPraticienLue LitCouleurPraticienAModifier(const QString& codePraticien);
    friend common::EtatLigneLue EnregistreCouleurPraticien(CouleurPraticienLue& lue, long couleur);
    QString code_;
    std::optional<long> couleur_;
    bool lue_ = false;
};
CouleurPraticienLue LitCouleurPraticienAModifier(const QString& codePraticien);
// Writes the colour into the practitioner's first row, or a new one, in one write transaction that
// first reads his colour again: when it differs from what the window read (another workstation saved
// it since), nothing is written and the result is LigneChangeeAilleurs. Once written, `lue` holds the
// colour written: the window's next save compares with it.
common::EtatLigneLue EnregistreCouleurPraticien(CouleurPraticienLue& lue, long couleur);

}  // namespace settings
