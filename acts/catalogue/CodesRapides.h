#pragma once
// The quick-code pins of the act line (PsoinPrat of PSoinUse.mdb, CouleurActe of CouleurActe.mdb)
// and of the quote line (the same tables of PsoinuseDevis.mdb and CouleurActeDevis.mdb): what the
// buttons' right-click and their editor read and write. At most one code row and one colour row per
// practitioner and button: an existing row is changed, else one is added. A pin or a delete writes
// its code and colour rows together or not at all. Typed codes go in bound.
#include "acts/ActesSoins.h"

#include <QString>
#include <QStringList>

namespace acts {

// The distinct codes pinned on button `indice` for practitioner `numero`, in the order read.
QStringList LitCodesBouton(FenetreCodesRapides fenetre, long long numero, int indice);
// The distinct codes of the practitioner's catalogue, in code order (the editor's list).
QStringList LitCodesActesPraticien(long long numero);
// True when the practitioner's catalogue has that code (the click's check).
bool CodeAuCatalogue(long long numero, const QString& code);

struct CouleurBouton {
    int rouge = 0, vert = 0, bleu = 0;
};
// Pins `code` and `couleur` on button `indice`. Without `tous`: both rows for practitioner `numero`
// (its colour row's CodePraticien written `codePraticien`, "01"). With `tous`: the colour for every
// practitioner of the practice, and the code for `numero` only, or for every one with
// `codeATous`; nothing at all when the practice has no practitioner.
// Given the button's code row as the editor showed it (LitLigneCodeBouton), nothing is written and
// false returned when another workstation pinned another code on it meanwhile.
bool EnregistreCodeRapide(FenetreCodesRapides fenetre, long long numero, const QString& codePraticien, int indice,
                          const QString& code, CouleurBouton couleur, bool tous, bool codeATous,
                          const common::LigneSuivie* lue = nullptr);
// The code pinned on button `indice` for practitioner `numero`, as now stored.
common::LigneSuivie LitLigneCodeBouton(FenetreCodesRapides fenetre, long long numero, int indice);
// Deletes the practitioner's first colour row and first code row of button `indice`. Given the button's
// code as the editor read it (LitLigneCodeBouton), only while it still holds that: a button emptied
// and given another code elsewhere keeps it (false, nothing deleted).
bool SupprimeCodeRapide(FenetreCodesRapides fenetre, long long numero, int indice,
                        const common::LigneSuivie* lue = nullptr);

}  // namespace acts
