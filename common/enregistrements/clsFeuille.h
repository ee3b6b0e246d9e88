#pragma once
// An orthodontic agreement request: one row of Feuille in depOrtho.mdb, keyed by Id (numbered by the
// database when a row is added without it).
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsFeuille : public enregistrement::ClasseACleEntiere {
public:
    clsFeuille();

    MVX_TEXTE(AAMandEndo, 0)
    MVX_TEXTE(AAMandExo, 1)
    MVX_TEXTE(AAMandInfra, 2)
    MVX_TEXTE(AAMandPro, 3)
    MVX_TEXTE(AAMandRetro, 4)
    MVX_TEXTE(AAMaxEndo, 5)
    MVX_TEXTE(AAMaxExo, 6)
    MVX_TEXTE(AAMaxPro, 7)
    MVX_TEXTE(AAMaxRetro, 8)
    MVX_TEXTE(AAMaxSupra, 9)
    MVX_TEXTE(ABMandEndo, 10)
    MVX_TEXTE(ABMandExo, 11)
    MVX_TEXTE(ABMandHyper, 12)
    MVX_TEXTE(ABMandPro, 13)
    MVX_TEXTE(ABMandRetro, 14)
    MVX_TEXTE(ABMaxEndo, 15)
    MVX_TEXTE(ABMaxExo, 16)
    MVX_TEXTE(ABMaxHypo, 17)
    MVX_TEXTE(ABMaxPro, 18)
    MVX_TEXTE(ABMaxRetro, 19)
    MVX_TEXTE(Agnesie, 20)
    MVX_TEXTE(Autres, 21)
    MVX_TEXTE(AutreSituation, 22)
    MVX_TEXTE(ClassDentaireCanineI, 23)
    MVX_TEXTE(ClassDentaireCanineII, 24)
    MVX_TEXTE(ClassDentaireCanineIII, 25)
    MVX_TEXTE(ClassDentaireMolaireI, 26)
    MVX_TEXTE(ClassDentaireMolaireII, 27)
    MVX_TEXTE(ClassDentaireMolaireIII, 28)
    MVX_TEXTE(Commentaires, 29)
    MVX_TEXTE(ContentionNumAnnee, 30)
    MVX_TEXTE(CotationActes, 31)
    MVX_TEXTE(DateDoc, 32)
    MVX_TEXTE(DateAccident, 33)
    MVX_TEXTE(DateCessation, 34)
    MVX_TEXTE(DateDebutTraitement, 35)
    MVX_TEXTE(DateProposition, 36)
    MVX_TEXTE(DentInclSurnum, 37)
    MVX_TEXTE(DysDentaire, 38)
    MVX_TEXTE(DysMaxilaire, 39)
    MVX_TEXTE(EstModifiable, 40)
    MVX_TEXTE(FacteursFonctionnels, 41)
    MVX_ENTIER(Id, 42)
    MVX_TEXTE(Malposition, 43)
    MVX_ENTIER(NumDemande, 44)
    MVX_ENTIER(NumGroupe, 45)
    MVX_ENTIER(NumPatient, 46)
    MVX_TEXTE(NumPrat, 47)
    MVX_TEXTE(OccluInvAnt, 48)
    MVX_TEXTE(OccluInvD, 49)
    MVX_TEXTE(OccluInvG, 50)
    MVX_TEXTE(Pension, 51)
    MVX_TEXTE(PensionneGuerre, 52)
    MVX_TEXTE(PlanTraitement, 53)
    MVX_TEXTE(RefNatOpposable, 54)
    MVX_TEXTE(RemiseDevis, 55)
    MVX_TEXTE(Situation, 56)
    MVX_TEXTE(SuiteNumSemestre, 57)
    MVX_TEXTE(TraitOrtho, 58)

    static const enregistrement::Definition& definition();
};

}  // namespace common
