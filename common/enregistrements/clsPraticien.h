#pragma once
// A practitioner: one row of Praticien in Param.mdb, keyed by the two-digit code codeprat ("01" to
// "20"), given by the settings. Salari (an amount) and Salarie (salaried) are two columns. The columns
// choixCamera and CheminCamera are neither read nor written here.
// Accessors are getter then setter, named as the columns; a variant column also takes an object
// whose value it follows.
#include "common/enregistrements/clsEnregistrement.h"

namespace common {

class clsPraticien : public enregistrement::ClasseEnregistrement {
public:
    clsPraticien();

    MVX_TEXTE(CheminRadio, 0)
    MVX_TEXTE(CheminSauvegarde, 1)
    MVX_VARIANT(choiximage, 2)
    MVX_VARIANT(choiximpr, 3)
    MVX_TEXTE(CodePrat, 4)
    MVX_TEXTE(DossierCompta, 5)
    MVX_VARIANT(LatenceFSE, 6)
    MVX_TEXTE(me1, 7)
    MVX_TEXTE(me2, 8)
    MVX_TEXTE(me3, 9)
    MVX_TEXTE(me4, 10)
    MVX_TEXTE(me5, 11)
    MVX_TEXTE(me6, 12)
    MVX_TEXTE(me7, 13)
    MVX_TEXTE(me8, 14)
    MVX_TEXTE(me9, 15)
    MVX_TEXTE(message1, 16)
    MVX_TEXTE(message2, 17)
    MVX_TEXTE(message3, 18)
    MVX_TEXTE(message4, 19)
    MVX_TEXTE(message5, 20)
    MVX_TEXTE(message6, 21)
    MVX_TEXTE(message7, 22)
    MVX_TEXTE(message8, 23)
    MVX_TEXTE(message9, 24)
    MVX_VARIANT(NbLignesHisto, 25)
    MVX_TEXTE(Nom, 26)
    MVX_TEXTE(nor, 27)
    MVX_TEXTE(noradio, 28)
    MVX_TEXTE(noradiopano, 29)
    MVX_TEXTE(nossordre, 30)
    MVX_TEXTE(PasPrat, 31)
    MVX_TEXTE(PasPratStat, 32)
    MVX_TEXTE(pme1, 33)
    MVX_TEXTE(pme2, 34)
    MVX_TEXTE(pme3, 35)
    MVX_TEXTE(pme4, 36)
    MVX_TEXTE(pme5, 37)
    MVX_TEXTE(pme6, 38)
    MVX_TEXTE(pme7, 39)
    MVX_TEXTE(pme8, 40)
    MVX_TEXTE(pme9, 41)
    MVX_TEXTE(pora, 42)
    MVX_TEXTE(pqua, 43)
    MVX_BOOLEEN(PraticienDésactivé, 44)
    MVX_TEXTE(Prenom, 45)
    MVX_TEXTE(ProduitAss, 46)
    MVX_TEXTE(ptel, 47)
    MVX_TEXTE(Ptnp, 48)
    MVX_TEXTE(qua, 49)
    MVX_TEXTE(Qualite, 50)
    MVX_MONNAIE(Salari, 51)
    MVX_BOOLEEN(Salarie, 52)
    MVX_TEXTE(tel, 53)
    MVX_TEXTE(telephone, 54)
    MVX_TEXTE(Titre, 55)
    MVX_TEXTE(tnp, 56)
    MVX_BOOLEEN(Word, 57)

    // With a code that is not empty, CodePrat first takes its value.
    bool SQLSelect(const QString& strcodeprat = QString());
    bool SQLInsert(const QString& strcodeprat = QString());
    bool SQLUpdate(const QString& strcodeprat = QString());
    bool SQLDelete(const QString& strcodeprat = QString());

    static const enregistrement::Definition& definition();
};

}  // namespace common
