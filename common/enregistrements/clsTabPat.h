#pragma once
// A patient: one row of TabPat in Patient.mdb, keyed by the patient number Cptid (numbered by the
// database). vOption stands for the column Option. The column NumPraticien is neither read nor
// written here.
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsTabPat : public enregistrement::ClasseACleEntiere {
public:
    clsTabPat();

    MVX_TEXTE(Adresse1, 0)
    MVX_TEXTE(Adresse2, 1)
    MVX_TEXTE(AdrPar, 2)
    MVX_TEXTE(AssureSocN, 3)
    MVX_TEXTE(AssureSocP, 4)
    MVX_TEXTE(CAM, 5)
    MVX_TEXTE(cmu, 6)
    MVX_TEXTE(CodePostal, 7)
    MVX_ENTIER(Cptid, 8)
    MVX_TEXTE(DateDerLg, 9)
    MVX_TEXTE(DateFIn, 10)
    MVX_TEXTE(DateNais, 11)
    MVX_TEXTE(Email, 12)
    MVX_TEXTE(Fax, 13)
    MVX_TEXTE(Filler1, 14)
    MVX_TEXTE(Filler2, 15)
    MVX_TEXTE(IdMutuelle, 16)
    MVX_TEXTE(LettreSS, 17)
    MVX_TEXTE(Medecin, 18)
    MVX_TEXTE(MontantHis, 19)
    MVX_TEXTE(mutuelle, 20)
    MVX_TEXTE(NLienFam, 21)
    MVX_TEXTE(Nom, 22)
    MVX_TEXTE(NomJF, 23)
    MVX_TEXTE(NumeroSS, 24)
    MVX_VARIANT(vOption, 25)
    MVX_VARIANT(PenChargeTp, 26)
    MVX_TEXTE(PLienfam, 27)
    MVX_ENTIER(PointAntec, 28)
    MVX_ENTIER(PointDevis, 29)
    MVX_ENTIER(PointDevis1, 30)
    MVX_ENTIER(PointDevis2, 31)
    MVX_ENTIER(PointDevis3, 32)
    MVX_ENTIER(PointDevis4, 33)
    MVX_ENTIER(PointDivers, 34)
    MVX_ENTIER(PointFamille, 35)
    MVX_ENTIER(PointHisto, 36)
    MVX_ENTIER(PointPdb, 37)
    MVX_ENTIER(PointPdt, 38)
    MVX_TEXTE(Portable, 39)
    MVX_TEXTE(Poste, 40)
    MVX_TEXTE(Prenom, 41)
    MVX_TEXTE(PROFESSION, 42)
    MVX_TEXTE(RDVNonHonoré, 43)
    MVX_VARIANT(ResPat, 44)
    MVX_VARIANT(TauxCam, 45)
    MVX_VARIANT(TauxMut, 46)
    MVX_TEXTE(telephone, 47)
    MVX_TEXTE(Telephone1, 48)
    MVX_TEXTE(TelephoneP, 49)
    MVX_TEXTE(Titre, 50)
    MVX_TEXTE(Ville, 51)

    static const enregistrement::Definition& definition();
};

}  // namespace common
