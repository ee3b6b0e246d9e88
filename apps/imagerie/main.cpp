// The stand-in of an imaging program. Copied in the place of one ("c:\Dexis\Dexis.exe" under the data
// root...), it appends to its journal one line of JSON per start: its own path, the arguments it got,
// the folder it started in, the window style it was asked for and the content (base64) of each exchange
// file it finds, then ends. It runs nothing it is given.
//
//   MOLVEX_TEMOIN_JOURNAL   the journal (default: the program's own path followed by ".journal")
//   MOLVEX_TEMOIN_ECHANGES  the exchange files to read, native paths separated by ";" (default: every
//                           other file of the program's folder but the journals)
//   MOLVEX_TEMOIN_TIENT     a file to hold as a reader that keeps others from writing it (as a program
//                           reading its exchange file does), for MOLVEX_TEMOIN_DUREE milliseconds
//                           (default 2000); the journal gets {"tient": path} once it is held and
//                           {"libere": path} once it is let go
#include "platform/core/RuntimeFolder.h"
#include "platform/fs/SharedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

QString variable(const char* nom) { return qEnvironmentVariable(nom); }

void journalise(const QString& journal, const QJsonObject& ligne) {
    QFile f(journal);
    if (!f.open(QIODevice::Append)) return;
    f.write(QJsonDocument(ligne).toJson(QJsonDocument::Compact) + '\n');
}

}  // namespace

int main(int argc, char** argv) {
    platform::ensureRuntimeFolder();  // before Qt looks for it (platform/core/RuntimeFolder.h)
    QCoreApplication app(argc, argv);
    const QString soi = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    QString journal = variable("MOLVEX_TEMOIN_JOURNAL");
    if (journal.isEmpty()) journal = soi + QStringLiteral(".journal");

    const QString tenu = variable("MOLVEX_TEMOIN_TIENT");
    if (!tenu.isEmpty()) {
        bool ok = false;
        int duree = variable("MOLVEX_TEMOIN_DUREE").toInt(&ok);
        if (!ok) duree = 2000;
        {
            const platform::fs::SharedReadHold prise(tenu);
            journalise(journal, {{QStringLiteral("tient"), tenu}, {QStringLiteral("pris"), prise.held()}});
            QThread::msleep(static_cast<unsigned long>(std::max(0, duree)));
        }
        journalise(journal, {{QStringLiteral("libere"), tenu}});
        return 0;
    }

    QStringList echanges;
    const QString liste = variable("MOLVEX_TEMOIN_ECHANGES");
    if (!liste.isEmpty()) {
        echanges = liste.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    } else {
        const QDir dossier = QFileInfo(soi).absoluteDir();
        for (const QFileInfo& f : dossier.entryInfoList(QDir::Files, QDir::Name))
            if (f.absoluteFilePath() != soi && !f.fileName().endsWith(QLatin1String(".journal")))
                echanges << f.absoluteFilePath();
    }
    QJsonObject fichiers;
    for (const QString& chemin : echanges) {
        QFile f(chemin);
        fichiers.insert(chemin, f.open(QIODevice::ReadOnly) ? QJsonValue(QString::fromLatin1(f.readAll().toBase64()))
                                                            : QJsonValue(QJsonValue::Null));
    }
    QJsonArray arguments;
    for (const QString& a : QCoreApplication::arguments().mid(1)) arguments.append(a);
    journalise(journal, {{QStringLiteral("programme"), soi},
                         {QStringLiteral("arguments"), arguments},
                         {QStringLiteral("dossier"), QDir::currentPath()},
                         {QStringLiteral("style"), variable("MOLVEX_STYLE_FENETRE")},
                         {QStringLiteral("echanges"), fichiers}});
    return 0;
}
