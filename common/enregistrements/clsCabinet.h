#pragma once
// The practice: the single row of Cabinet in Param.mdb. The select reads the first row without a key;
// the other operations find the row by the text adr1. TypeCabinet ("1" dentist, "2" orthodontist,
// "3" mixed) stands last in every statement. PasGene (the practice password) is read and written like
// any other text and never shown or logged here.
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsCabinet : public enregistrement::ClasseEnregistrement {
public:
    clsCabinet();

    MVX_TEXTE(TypeCabinet, 48)
    MVX_TEXTE(adr1, 0)
    MVX_TEXTE(adr2, 1)
    MVX_TEXTE(adr3, 2)
    MVX_TEXTE(Adresse1, 3)
    MVX_TEXTE(Adresse2, 4)
    MVX_VARIANT(ChoixPratRecettes, 5)
    MVX_VARIANT(ChoixSauve, 6)
    MVX_TEXTE(codecabinet, 7)
    MVX_ENTIER(comptid, 8)
    MVX_ENTIER(Comptrecet, 9)
    MVX_VARIANT(Cond, 10)
    MVX_VARIANT(Condfss, 11)
    MVX_TEXTE(cpostal, 12)
    MVX_VARIANT(expa, 13)
    MVX_VARIANT(LignePD, 14)
    MVX_VARIANT(LignePL, 15)
    MVX_VARIANT(LignePPth, 16)
    MVX_VARIANT(LignePSS, 17)
    MVX_VARIANT(MargeBD, 18)
    MVX_VARIANT(MargeBL, 19)
    MVX_VARIANT(MargeBPth, 20)
    MVX_VARIANT(MargeBSS, 21)
    MVX_VARIANT(MargeHD, 22)
    MVX_VARIANT(MargeHL, 23)
    MVX_VARIANT(MargeHPth, 24)
    MVX_VARIANT(MargeHSS, 25)
    MVX_VARIANT(norm, 26)
    MVX_VARIANT(NormFss, 27)
    MVX_TEXTE(Padr1, 28)
    MVX_TEXTE(padr2, 29)
    MVX_TEXTE(PasGene, 30)
    MVX_TEXTE(pcp, 31)
    MVX_BOOLEEN(Polynesie, 32)
    MVX_TEXTE(prai, 33)
    MVX_TEXTE(ptel, 34)
    MVX_TEXTE(Pvil, 35)
    MVX_TEXTE(rai, 36)
    MVX_TEXTE(raisonsociale, 37)
    MVX_TEXTE(retienpatient, 38)
    MVX_TEXTE(retienpratencours, 39)
    MVX_VARIANT(tailleCondense, 40)
    MVX_VARIANT(tailleCondenseFSS, 41)
    MVX_VARIANT(tailleExpanse, 42)
    MVX_VARIANT(taillenormal, 43)
    MVX_VARIANT(taillenormalFSS, 44)
    MVX_TEXTE(tel, 45)
    MVX_TEXTE(Telephone1, 46)
    MVX_TEXTE(Ville, 47)

    // Reads the first row of the table; false when it has none.
    bool SQLSelect();
    // With a text that is not empty, adr1 first takes its value.
    bool SQLInsert(const QString& stradr1);
    bool SQLUpdate(const QString& stradr1);
    bool SQLDelete(const QString& stradr1);

    static const enregistrement::Definition& definition();
};

}  // namespace common
