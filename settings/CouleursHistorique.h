#pragma once
// The history colours of a practitioner: one row of Couleur in Paramcouleurs.mdb (NumPrat the
// two-digit code, found as a whole number), nine packed colours red + 256 x green + 65536 x blue.
#include "common/donnees/LigneLue.h"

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

// The nine colours as the colours window read them for a practitioner, the token of its save; made
// only by reading.
class CouleursHistoriqueLues {
public:
    const QString& codePraticien() const { return code_; }
    const JeuCouleurs& couleurs() const { return couleurs_; }

private:
    friend CouleursHistoriqueLues LitCouleursHistoriqueAModifier(const QString& codePraticien);
    friend common::EtatLigneLue EnregistreCouleursHistorique(const QString& codePraticien, const JeuCouleurs& couleurs,
                                                            const CouleursHistoriqueLues& lues);
    QString code_;
    JeuCouleurs couleurs_{};
    bool lues_ = false;
};
CouleursHistoriqueLues LitCouleursHistoriqueAModifier(const QString& codePraticien);

// Writes the colours into the practitioner's first row, or a new one (NumPrat the code), the row sought
// and written in one write transaction. For the practitioner the window read (`lues`), his colours
// are read again first: when they differ from what the window read (another workstation saved them
// since), nothing is written and the result is LigneChangeeAilleurs; otherwise only the colours that
// differ from what was read are written. Another practitioner chosen in the window gets the nine
// colours shown (his own were never shown: there is nothing of his to keep). Database errors go to the
// caller.
common::EtatLigneLue EnregistreCouleursHistorique(const QString& codePraticien, const JeuCouleurs& couleurs,
                                                 const CouleursHistoriqueLues& lues);

}  // namespace settings
