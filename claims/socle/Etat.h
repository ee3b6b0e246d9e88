#pragma once
// What the care sheets, the agreement forms, the positional printing and the program update keep
// between calls, in one object (EtatDesFeuillesSoins), put back as at program start by the program's
// reset (common/programme/Remises.h). It sits on the claims' floor with the types of its members, so that every
// subject of claims/ reaches it from above. The names the windows read and write are bound to its
// members in the headers that speak of them (FeuilleSoins.h, EntenteExecutee.h, ImpressionPosition.h).
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <array>

namespace claims {

// A key-letter table: rows 0 to 20, column 0 a key letter (empty text: a free row), column 1 the total
// of its coefficients (claims/feuilles/FeuilleSoins.h).
using TableLettresCles = std::array<std::array<platform::Variant, 2>, 21>;

// The positional printing's state (claims/feuilles/ImpressionPosition.h).
struct EtatImpressionPosition {
    int LargeurColonne = 0;    // twips, one grid column
    int HauteurLigne = 0;      // twips, one grid row
    int DecalageVertical = 0;  // twips added to every position (0 between prints)
    int LigneCourante = 0;     // the current row of the form being printed
    int PositionLecture = 0;   // characters of the current text handed out by ExtraitLigneSuivante
    int NombreCopies = 0;      // copies asked for (LitNombreCopies)
};

// The overall deadlines of the program update's two transfers, in seconds
// (claims/transmission/MiseAJour.h).
struct DelaisMiseAJour {
    int fichierVersion = 20;
    int installeur = 300;
};

struct EtatFeuillesSoins {
    // The care sheet's key-letter table.
    TableLettresCles TotauxLettresCles{};
    // The letter drawn by the last validation of this run ("" before the first).
    QString LettreFeuilleSoins;
    // Set by the sheet's "Duplicata" button; cleared by the print preparation.
    int DuplicataEnCours = 0;
    // The 39 values of the prior-agreement request kept by its cancel button, and whether the request
    // was printed since the last "Ent. Pré" (whether there are some is the main window's
    // SaisieEntenteConservee).
    QStringList BrouillonEntente;
    // The patient the kept request was made for: put back only for that patient.
    long long BrouillonEntentePatient = 0;
    bool EntenteImprimee = false;
    // The executed-agreement sheet's key-letter table.
    TableLettresCles TotauxCoefficientsEntente{};
    // The positional printing's state and the print dialog's copies.
    EtatImpressionPosition Impression;
    int CopiesDialogueImpression = 1;
    // The program update's transfer deadlines (ChangeDelaisMiseAJour).
    DelaisMiseAJour Delais;
};
extern EtatFeuillesSoins EtatDesFeuillesSoins;

}  // namespace claims
