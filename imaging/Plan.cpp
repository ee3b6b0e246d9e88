/*
 * Carries out an imaging plan in a fixed order: files, folders, then the program. ExecutePlan
 * stops at the first patient file that cannot be written, so the program never starts on old data.
 * Files of mode RemplacePartage go through Relance and the others through ecritFichier; the
 * ResultatPlan returned tells the caller how far it went.
 */
#include "imaging/Plan.h"

#include "imaging/Relance.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SharedFile.h"

#include <QFile>

namespace imaging {

namespace {

QString nomDeFichier(const QString& chemin) {
    // With no separator i is -1, and mid(0) gives the whole text.
    const qsizetype i = std::max(chemin.lastIndexOf(QLatin1Char('\\')), chemin.lastIndexOf(QLatin1Char('/')));
    return chemin.mid(i + 1);
}

QString parentDe(const QString& chemin) {
    // "C:\a\b\" gives "C:\a\" and a bare "b" gives the empty text. The last backslash is kept, so
    // the parent of "C:\a" is the root "C:\" and not "C:".
    QString c = chemin;
    while (c.endsWith(QLatin1Char('\\'))) c.chop(1);
    const qsizetype i = c.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? QString() : c.left(i + 1);
}

bool ecritFichier(const FichierPlan& f) {
    QFile fichier(platform::fs::nativePath(f.chemin));
    switch (f.mode) {
        case FichierPlan::Mode::CreeSiAbsent:
            // Whatever already has this name counts as success and is left untouched.
            if (platform::fs::fileExists(f.chemin) || platform::fs::folderExists(f.chemin)) return true;
            if (!platform::fs::createNewFile(f.chemin)) return false;
            if (!fichier.open(QIODevice::WriteOnly)) return false;
            break;
        case FichierPlan::Mode::EnTete:
            // WriteOnly alone would empty the file. Ten bytes written over a file of fifty leave
            // its last forty in place.
            if (!fichier.open(QIODevice::ReadWrite)) return false;  // not emptied
            break;
        case FichierPlan::Mode::Remplace:
        case FichierPlan::Mode::RemplacePartage:
            if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
            break;
    }
    return fichier.write(f.octets) == f.octets.size();
}

}  // namespace

ResultatPlan ExecutePlan(const common::Resultat<PlanImagerie>& plan) {
    if (plan) return ExecutePlan(*plan);
    SignaleImagerie(plan.refus().texte());
    ResultatPlan r;
    // transmis keeps its default of true on a refusal, so a caller has to look at refuse as well.
    r.refuse = true;
    return r;
}

ResultatPlan ExecutePlan(const PlanImagerie& plan) {
    ResultatPlan r;
    for (const FichierPlan& f : plan.fichiers) {
        Essai e = Essai::Reussi;
        if (f.mode != FichierPlan::Mode::RemplacePartage) {
            // The program's own setting file, when it cannot be made, is its own affair.
            if (!ecritFichier(f) && f.mode != FichierPlan::Mode::CreeSiAbsent) e = Essai::Echoue;
        } else {
            // Only Held is worth another attempt; Failed leaves the switch and ends the retry at
            // once.
            e = Relance(BorneRelance{}, [&f] {
                switch (platform::fs::replaceSharedFile(f.chemin, f.octets)) {
                    case platform::fs::SharedWrite::Written: return Essai::Reussi;
                    case platform::fs::SharedWrite::Held: return Essai::Occupe;
                    case platform::fs::SharedWrite::Failed: break;
                }
                return Essai::Echoue;
            });
        }
        if (e != Essai::Reussi) {
            // The program would start on the file of the previous patient: nothing more is done.
            SignalePatientNonTransmis(plan.entree, e == Essai::Occupe
                                                       ? QStringLiteral("le fichier ") + nomDeFichier(f.chemin) +
                                                             QStringLiteral(" reste occupé")
                                                       : RaisonFichierNonEcrit(nomDeFichier(f.chemin)));
            // Files written earlier in the plan stay as they are; the folders and the start are
            // skipped.
            r.transmis = false;
            return r;
        }
    }
    for (const QString& d : plan.dossiers) {
        const QString parent = parentDe(d);
        // An empty parent means a name without a folder part, which is tried as it is.
        if (!platform::fs::folderExists(d) && (parent.isEmpty() || platform::fs::folderExists(parent)))
            platform::fs::makeFolder(d);
    }
    if (plan.demarrage) {
        // A working folder that does not exist leaves the program in ours (it then usually fails to start).
        platform::ui::ProgramStart d = *plan.demarrage;
        // Changed on the copy d, as the plan is const.
        if (!d.workingFolder.isEmpty() && !platform::fs::folderExists(d.workingFolder)) d.workingFolder.clear();
        r.demarrage = platform::ui::services().startProgram(d);
        if (*r.demarrage != platform::ui::StartResult::Started) {
            SignalePatientNonTransmis(plan.entree, RaisonEchecDemarrage(plan.demarrage->program, *r.demarrage));
            r.transmis = false;
        }
    }
    return r;
}

}  // namespace imaging
