#pragma once
// The values an imaging launch prepares once, before it chooses the branch, and that every branch
// reads: the imaging choice (the position of the program in the practitioner's settings list), the
// imaging folder, the patient's social-security number and the practitioner's names.
#include "platform/core/Variant.h"

#include <QString>
#include <optional>

namespace imaging {

// The programs of the settings list, by their position (the camera uses the same list).
enum ChoixImagerie : int {
    ChoixAucun = 0,
    ChoixAngelo = 1,
    ChoixAngeloRvgs = 2,
    ChoixWAngelo = 3,
    ChoixSaray = 4,
    ChoixSarayMedipro = 5,
    ChoixSaray95 = 6,
    ChoixRvg = 7,
    ChoixDigora150 = 8,
    ChoixDigora151 = 9,
    ChoixDexis = 10,
    ChoixSidexis = 11,
    ChoixTrophy = 12,
    ChoixCdr = 13,
    ChoixFlashDent = 14,
    ChoixVixWin = 15,
    ChoixCdrWindows = 16,
    ChoixProImage = 17,
    ChoixSopro = 18,
    ChoixMediaDent = 19,
    ChoixDigora21 = 20,
};

// Which settings a launch reads: the imaging button's or the camera picture's.
enum class SourceImagerie { Radio, Camera };

struct ValeursLancement {
    std::optional<int> choix;  // nothing: the column was Null or there was no row
    QString dossier;           // normalised: never empty, always ending with "\"
    QString numeroSS;          // blank when the patient has no row
    QString titre, nom, prenom;  // the practitioner's, blank when missing or Null
};

// The stored choice, a number or its text ("13"), as a whole number; nothing for Null, empty or a
// text that does not read as a whole number.
std::optional<int> LitChoixImagerie(const platform::Variant& stocke);

// The imaging folder as the branches use it: empty or blank (the settings store a camera folder
// left empty as one blank) gives "c:\"; any other text gets "\" appended when it does not end with one.
QString NormaliseDossierImagerie(const QString& dossier);

}  // namespace imaging
