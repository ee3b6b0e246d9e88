#pragma once
// The history colours of a practitioner: one row of Couleur in Paramcouleurs.mdb (NumPrat the
// two-digit code, found as a whole number), nine packed colours red + 256 x green + 65536 x blue.
#include <QString>
#include <QStringList>
#include <array>

namespace settings {

// The nine kinds of history line in the window's order: the field, the window's caption and the
// default colour.
struct CouleurHistorique {
    const char* champ;
    const char* legende;
    long parDefaut;
};
inline constexpr std::array<CouleurHistorique, 9> CouleursHistorique{{
    {"RAS", "Actes de soins :", 11206653},
    {"RAP", "Actes de prothèses :", 16770474},
    {"RASV", "Actes de soins validés :", 8969727},
    {"RAPV", "Actes de prothèses validés :", 16754807},
    {"RAAF", "Actes à Faire", 255},
    {"RC", "Commentaires  :", 16777215},
    {"RR", "Réglements :", 10590719},
    {"RP", "Prescriptions :", 13235626},
    {"DemandeEntente", "Demande d'entente :", 16761024},
}};

using JeuCouleurs = std::array<long, 9>;

JeuCouleurs CouleursParDefaut();
// The practitioners' codes of Praticien (Param.mdb), in table order.
QStringList LitCodesPraticiensCouleurs();
// The practitioner's colours as stored; a colour Null or unreadable (and all nine without a row)
// is its default.
JeuCouleurs LitCouleursHistorique(const QString& codePraticien);
// Writes the nine colours into the practitioner's first row, or a new one (NumPrat the code), the
// row sought and written in one write transaction. Database errors go to the caller.
void EnregistreCouleursHistorique(const QString& codePraticien, const JeuCouleurs& couleurs);

}  // namespace settings
