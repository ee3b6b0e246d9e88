#pragma once
// The identification block of the front page of the paper forms (care sheet, bucco-dental treatment
// sheet): the insured person (the one the patient depends on, or the patient) and the patient when
// someone else is insured. Read from TabPat and LiensAssSocial; raises DbError when a file cannot be
// read.
#include <QString>
#include <utility>

namespace claims {

struct EnteteFeuilleSoins {
    QString FSNImmat, FSNcle, FssNDatenaisAss, FSNAdr1, FSNAdr2, FSNCpVille, CodeP, Ville, FSNnomprenom1, FSNnomprenom2,
        FssNProfession, FSNnom2, FSNPrenom2, FSNDateNais2, FSNAdr3, FSNAdr4;
};
// The registration number as printed: characters 1, 2-3, 4-5, 6-7, 8-10 and 11-13 joined by single
// blanks, and the key (characters 14-15).
std::pair<QString, QString> CalculeImmatriculation(const QString& numeroSS);
// The block of `patient` (Cptid); `monaco`: the town and the name take two boxes each.
EnteteFeuilleSoins LitEnteteFeuilleSoins(long long patient, bool monaco);

}  // namespace claims
