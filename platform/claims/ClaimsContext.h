#pragma once
// What the claims operations take from the running program: the folders, the current practitioner and
// the trace file. The program sets it at start-up (after its folders are known); tests set their own.
#include <QString>
#include <functional>
#include <optional>

namespace platform::claims {

struct ClaimsContext {
    QString cheminDonnees;   // the data root (CheminDonnees): the stand-in's folder lies under it
    QString cheminXml;       // the claims exchange folder (CheminXml): templates and card images
    QString cheminFichiers;  // the shared database folder (CheminFichiers): teletrans.mdb
    // The main window's current practitioner (PratEnCours), "01" to "20".
    std::function<QString()> pratEnCours;
    // The trace file (JournalAppli): the operation names itself, then writes `message` at `level`.
    std::function<void(const QString& procedure, int level, const QString& message)> trace;
    // The practice's numbering of the claims service: draws, once for the whole practice, the next
    // number of `kind` ("FSE" a claim, "Lot" a batch) for the practitioner of national number `idNat`,
    // never below `atLeast`; nothing when it cannot be drawn. Without it the service numbers from its
    // own folder, which is the practice's only when every workstation shares the data root.
    std::function<std::optional<long long>(const QString& idNat, const QString& kind, long long atLeast)> numbering;
};

void setClaimsContext(const ClaimsContext& context);
const ClaimsContext& claimsContext();

}  // namespace platform::claims
