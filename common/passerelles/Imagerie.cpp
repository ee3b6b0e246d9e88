/*
 * Starts the imaging program and opens the link to it through the main window, and also gives the
 * workstation's name. A launch reads the path from an ini file, starts the program, waits, then
 * tries the link; a start that fails ends it before the wait.
 */
#include "common/passerelles/Imagerie.h"

#include "common/programme/FenetrePrincipale.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <thread>

namespace common {

namespace {

// Turns a missing main window, or whatever exception the link throws, into false, so callers need
// no handler.
bool ouvreLien() {
    if (!FenetrePrincipale) return false;
    try {
        FenetrePrincipale->lienText3().LinkMode(2);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool OuvreLienProImage() { return ouvreLien(); }

LancementProImage LanceProImage() {
    LancementProImage l;
    l.chemin = LitCheminProImage();
    l.demarrage = platform::ui::services().startProgram(platform::ui::ProgramStart{l.chemin, {}, {}, platform::ui::WindowStyle::Normal});
    if (l.demarrage != platform::ui::StartResult::Started) return l;
    Temporise();
    l.lienOuvert = ouvreLien();
    return l;
}

QString LitCheminProImage() {
    QString chemin = QStringLiteral("C:\\Program Files\\ProImage\\Proimage.exe");
    QFile fichier(platform::fs::nativePath(QStringLiteral("C:\\windows\\dentx.ini")));
    if (!fichier.open(QIODevice::ReadOnly)) return chemin;
    // The file is written by a Windows program: ANSI text, lines ended by CR LF (LF or CR accepted).
    const QString texte = QString::fromLatin1(fichier.readAll());
    // CR LF comes first in the pattern, so that a Windows line end counts as one break and not
    // two.
    const QStringList lignes = texte.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    bool section = false;
    for (const QString& ligne : lignes) {
        if (!section) {
            section = ligne == QLatin1String("[imagemgt]");
            continue;
        }
        if (ligne.startsWith(QLatin1String("MainFile="))) {
            // "MainFile=" has 9 characters; what follows is taken as it stands, even when empty.
            chemin = ligne.mid(9);
            break;
        }
    }
    return chemin;
}

void Temporise() {
    // The steady clock keeps the wait right if the system time is changed meanwhile. The calling
    // thread is blocked throughout.
    const auto fin = std::chrono::steady_clock::now() + common::EtatDuCommun.delaiTemporise;
    while (std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

QString NomOrdinateur() {
    const QString nom = QSysInfo::machineHostName().trimmed();
    if (nom.isEmpty()) return QString();
    // The zero counts in the length: "POSTE1" gives 7 characters.
    return nom + QChar(u'\0');
}

}  // namespace common
