#pragma once
// A program of the build run by the apps' tests as a workstation would: on the workstation whose root is
// `racine` (MOLVEX_ROOT), nothing typed, without the server a caller's MOLVEX_SERVEUR names, off screen.
#include "tests/support/Construction.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace essai_apps {

struct Sortie {
    int code = -1;  // -1: ended by a signal, or still running at the limit
    QString dit;    // all it wrote, both channels
};

inline QProcessEnvironment poste(const QString& racine) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MOLVEX_ROOT"), racine);
    env.remove(QStringLiteral("MOLVEX_SERVEUR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

inline Sortie lance(const char* programme, const QString& racine, const QStringList& arguments) {
    QProcess p;
    p.setProcessEnvironment(poste(racine));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(testsupport::programme(programme), arguments);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

}  // namespace essai_apps
