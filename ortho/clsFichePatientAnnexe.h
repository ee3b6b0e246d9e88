#pragma once
// A patient's annex orthodontic record: one row of FichePatientAnnexe in FichePatientOrtho.mdb, keyed by
// NumPatient. 65 texts: the diagnosis, the dental assessment, the treatment duration, the five
// objectives with their "Plus" and "Moins" entries, and the 26 lines of the treatment plan
// (PlanTraite<n>) with their appliance (Appareil<n>). The columns stand in the order of their names
// sorted as text (Appareil1, Appareil10 ... Appareil19, Appareil2, Appareil20 ...), in every statement.
// As every record class, it doubles the apostrophes of its texts itself: values are handed as typed.
#include "common/enregistrements/clsEnregistrement.h"

namespace ortho {

class clsFichePatientAnnexe : public common::enregistrement::ClasseACleEntiere {
public:
    clsFichePatientAnnexe();

    MVX_TEXTE(Appareil1, 0)
    MVX_TEXTE(Appareil10, 1)
    MVX_TEXTE(Appareil11, 2)
    MVX_TEXTE(Appareil12, 3)
    MVX_TEXTE(Appareil13, 4)
    MVX_TEXTE(Appareil14, 5)
    MVX_TEXTE(Appareil15, 6)
    MVX_TEXTE(Appareil16, 7)
    MVX_TEXTE(Appareil17, 8)
    MVX_TEXTE(Appareil18, 9)
    MVX_TEXTE(Appareil19, 10)
    MVX_TEXTE(Appareil2, 11)
    MVX_TEXTE(Appareil20, 12)
    MVX_TEXTE(Appareil21, 13)
    MVX_TEXTE(Appareil22, 14)
    MVX_TEXTE(Appareil23, 15)
    MVX_TEXTE(Appareil24, 16)
    MVX_TEXTE(Appareil25, 17)
    MVX_TEXTE(Appareil26, 18)
    MVX_TEXTE(Appareil3, 19)
    MVX_TEXTE(Appareil4, 20)
    MVX_TEXTE(Appareil5, 21)
    MVX_TEXTE(Appareil6, 22)
    MVX_TEXTE(Appareil7, 23)
    MVX_TEXTE(Appareil8, 24)
    MVX_TEXTE(Appareil9, 25)
    MVX_TEXTE(BilanDentaire, 26)
    MVX_TEXTE(CroissMoins, 27)
    MVX_TEXTE(CroissPlus, 28)
    MVX_TEXTE(DDMMoins, 29)
    MVX_TEXTE(DDMPlus, 30)
    MVX_TEXTE(Diagnostic, 31)
    MVX_TEXTE(DureeTraite, 32)
    MVX_TEXTE(ExtMoins, 33)
    MVX_TEXTE(ExtPlus, 34)
    MVX_ENTIER(NumPatient, 35)
    MVX_TEXTE(PlanTraite1, 36)
    MVX_TEXTE(PlanTraite10, 37)
    MVX_TEXTE(PlanTraite11, 38)
    MVX_TEXTE(PlanTraite12, 39)
    MVX_TEXTE(PlanTraite13, 40)
    MVX_TEXTE(PlanTraite14, 41)
    MVX_TEXTE(PlanTraite15, 42)
    MVX_TEXTE(PlanTraite16, 43)
    MVX_TEXTE(PlanTraite17, 44)
    MVX_TEXTE(PlanTraite18, 45)
    MVX_TEXTE(PlanTraite19, 46)
    MVX_TEXTE(PlanTraite2, 47)
    MVX_TEXTE(PlanTraite20, 48)
    MVX_TEXTE(PlanTraite21, 49)
    MVX_TEXTE(PlanTraite22, 50)
    MVX_TEXTE(PlanTraite23, 51)
    MVX_TEXTE(PlanTraite24, 52)
    MVX_TEXTE(PlanTraite25, 53)
    MVX_TEXTE(PlanTraite26, 54)
    MVX_TEXTE(PlanTraite3, 55)
    MVX_TEXTE(PlanTraite4, 56)
    MVX_TEXTE(PlanTraite5, 57)
    MVX_TEXTE(PlanTraite6, 58)
    MVX_TEXTE(PlanTraite7, 59)
    MVX_TEXTE(PlanTraite8, 60)
    MVX_TEXTE(PlanTraite9, 61)
    MVX_TEXTE(RepiMoins, 62)
    MVX_TEXTE(RepiPlus, 63)
    MVX_TEXTE(SpeeMoins, 64)
    MVX_TEXTE(SpeePlus, 65)

    // Plan line n (1 to 26): PlanTraite<n> and Appareil<n>.
    QString PlanTraite(int n) const;
    void PlanTraite(int n, const QString& v);
    QString Appareil(int n) const;
    void Appareil(int n, const QString& v);

    // SQLSelect, SQLInsert, SQLUpdate, SQLDelete by NumPatient: with a key other than 0, NumPatient first
    // takes its value; 0 keeps the one held (the insert then leaves NumPatient to the table).
    static const common::enregistrement::Definition& definition();

private:
    static int indexColonne(const char* famille, int n);
};

}  // namespace ortho
