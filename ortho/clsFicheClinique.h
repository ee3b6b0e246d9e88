#pragma once
// A patient's orthodontic clinical examination: one row of FicheClinique in ExamClinique.mdb, keyed by
// NumPatient (given by the caller). The 47 other columns are texts: the interview, the three planes of
// the extra-oral examination, and 21 findings, each a code ("N"/"P", or "O"/"N" for the parafunctions)
// with its remark (Info...). Accessors are getter then setter, named as the columns.
#include "common/enregistrements/clsEnregistrement.h"

namespace ortho {

class clsFicheClinique : public common::enregistrement::ClasseACleEntiere {
public:
    clsFicheClinique();

    MVX_TEXTE(Amygdal, 0)
    MVX_TEXTE(Antecedent, 1)
    MVX_TEXTE(ATM, 2)
    MVX_TEXTE(Bruxisme, 3)
    MVX_TEXTE(Deglution, 4)
    MVX_TEXTE(EtatActuel, 5)
    MVX_TEXTE(EtatDent, 6)
    MVX_TEXTE(EtatParo, 7)
    MVX_TEXTE(ExamSagittal, 8)
    MVX_TEXTE(ExamTransversal, 9)
    MVX_TEXTE(ExamVertical, 10)
    MVX_TEXTE(FreinIns, 11)
    MVX_TEXTE(FreinVol, 12)
    MVX_TEXTE(InfoAmygdal, 13)
    MVX_TEXTE(InfoATM, 14)
    MVX_TEXTE(InfoBruxisme, 15)
    MVX_TEXTE(InfoDeglution, 16)
    MVX_TEXTE(InfoEtatDent, 17)
    MVX_TEXTE(InfoEtatParo, 18)
    MVX_TEXTE(InfoFreinIns, 19)
    MVX_TEXTE(InfoFreinVol, 20)
    MVX_TEXTE(InfoInterposLang, 21)
    MVX_TEXTE(InfoInterposLevre, 22)
    MVX_TEXTE(InfoLangMob, 23)
    MVX_TEXTE(InfoLangPos, 24)
    MVX_TEXTE(InfoLangVol, 25)
    MVX_TEXTE(InfoMastication, 26)
    MVX_TEXTE(InfoOnychophagie, 27)
    MVX_TEXTE(InfoPhonation, 28)
    MVX_TEXTE(InfoSuccion, 29)
    MVX_TEXTE(InfoTonus, 30)
    MVX_TEXTE(InfoTrajet, 31)
    MVX_TEXTE(InfoVegetation, 32)
    MVX_TEXTE(InfoVentilation, 33)
    MVX_TEXTE(InterposLang, 34)
    MVX_TEXTE(InterposLevre, 35)
    MVX_TEXTE(LangMob, 36)
    MVX_TEXTE(LangPos, 37)
    MVX_TEXTE(LangVol, 38)
    MVX_TEXTE(Mastication, 39)
    MVX_ENTIER(NumPatient, 40)
    MVX_TEXTE(Onychophagie, 41)
    MVX_TEXTE(Phonation, 42)
    MVX_TEXTE(Succion, 43)
    MVX_TEXTE(Tonus, 44)
    MVX_TEXTE(Trajet, 45)
    MVX_TEXTE(Vegetation, 46)
    MVX_TEXTE(Ventilation, 47)

    // SQLSelect, SQLInsert, SQLUpdate, SQLDelete by NumPatient: with a key other than 0, NumPatient first
    // takes its value; 0 keeps the one held (the insert then leaves NumPatient to the table).
    static const common::enregistrement::Definition& definition();
};

}  // namespace ortho
