#pragma once
// What an imaging branch does, as a value: the files it writes, the folders it makes, then the one
// program it starts. Each branch builds its plan with a pure function (tested on its bytes, program,
// arguments, style and working folder), which gives the refusal instead when the patient cannot be
// handed over at all (no patient, a number the program cannot take); ExecutePlan carries any plan out.
#include "common/donnees/Refus.h"
#include "imaging/Ansi.h"
#include "platform/ui/Services.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace imaging {

struct FichierPlan {
    enum class Mode {
        Remplace,          // the whole content replaced (created when missing)
        RemplacePartage,   // the same, tried again while another program holds the file (bounded)
        EnTete,            // the bytes written from the first byte on, the rest of the file kept
        CreeSiAbsent,      // written only when the file does not exist (a setting of the program's own)
    };
    QString chemin;  // Windows path text
    QByteArray octets;
    Mode mode = Mode::Remplace;
};

struct PlanImagerie {
    QString entree;    // the settings entry, as the messages name the program ("Dexis")
    std::vector<FichierPlan> fichiers;  // in order
    std::vector<QString> dossiers;      // made before the start, last level only (the parent must exist)
    std::optional<platform::ui::ProgramStart> demarrage;
};

// What carrying a plan out gave.
struct ResultatPlan {
    bool refuse = false;            // the planner's refusal was told, nothing else done
    bool transmis = true;           // false: the patient did not reach the program, and the box said so
    std::optional<platform::ui::StartResult> demarrage;  // the start's result, when it was tried
};

// Carries a plan out: the files, the folders, then the start. The program would read the previous
// patient from a file that was not written: a patient file (any mode but CreeSiAbsent) that cannot be
// written, or that stays held past the bound of mode RemplacePartage (imaging/Relance.h), ends the plan
// with "Le patient n'a pas été transmis à <entree> : le fichier <nom> n'a pas pu être écrit." (or "…
// reste occupé."), nothing started. A folder that cannot be made is skipped. A program that does not
// start ends with the box naming it as missing (or as not started). A working folder that does not exist
// is not given to the start.
ResultatPlan ExecutePlan(const PlanImagerie& plan);
// The same for a planner's result: its refusal is told in the one box of the launches, traced
// (SignaleImagerie), and nothing else is done.
ResultatPlan ExecutePlan(const common::Resultat<PlanImagerie>& plan);

}  // namespace imaging
