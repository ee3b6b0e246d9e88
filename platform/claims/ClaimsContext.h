#pragma once
// What the claims operations take from the running program: the folders, the current practitioner and
// the trace file. The program sets it at start-up (after its folders are known); tests set their own.
#include <QString>
#include <functional>

namespace platform::claims {

struct ClaimsContext {
    QString cheminDonnees;   // the data root (CheminDonnees): the stand-in's folder lies under it
    QString cheminXml;       // the claims exchange folder (CheminXml): templates and card images
    QString cheminFichiers;  // the shared database folder (CheminFichiers): teletrans.mdb
    // The main window's current practitioner (PratEnCours), "01" to "20".
    std::function<QString()> pratEnCours;
    // The trace file (JournalAppli): the operation names itself, then writes `message` at `level`.
    std::function<void(const QString& procedure, int level, const QString& message)> trace;
};

void setClaimsContext(const ClaimsContext& context);
const ClaimsContext& claimsContext();

}  // namespace platform::claims
