#pragma once
// What an imaging branch does, as a value: the files it writes, the folders it makes, then the one
// program it starts. Each branch builds its plan with a pure function (tested on its bytes, program,
// arguments, style and working folder); ExecutePlan carries any plan out.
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
        CreeSiAbsent,      // written only when the file does not exist
    };
    QString chemin;  // Windows path text
    QByteArray octets;
    Mode mode = Mode::Remplace;
};

struct PlanImagerie {
    QString entree;    // the settings entry, as the messages name the program ("Dexis")
    QString message;   // when set: shown, and nothing else is done
    std::vector<FichierPlan> fichiers;  // in order; a file that fails is skipped
    std::vector<QString> dossiers;      // made before the start, last level only (the parent must exist)
    std::optional<platform::ui::ProgramStart> demarrage;
    bool signaleProgrammeAbsent = false;  // a missing program is named in a message
};

// What carrying a plan out gave.
struct ResultatPlan {
    bool message = false;           // the plan's message was shown
    bool transmis = true;           // false: a held file stayed held, the box shown, nothing started
    std::optional<platform::ui::StartResult> demarrage;  // the start's result, when it was tried
};

// Carries a plan out: its message alone when it has one; otherwise the files and folders, each failure
// skipped, then the start. A file of mode RemplacePartage that stays held past the bound
// (imaging/Relance.h) shows "Le patient n'a pas été transmis à <entree> : le fichier <nom> reste
// occupé." and nothing more is done. A working folder that does not exist is not given to the start.
ResultatPlan ExecutePlan(const PlanImagerie& plan);

// The message of a program that could not be found: "Le programme « <chemin> » est introuvable : rien
// n'est lancé."
QString TexteProgrammeIntrouvable(const QString& programme);

}  // namespace imaging
