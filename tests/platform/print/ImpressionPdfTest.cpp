// The hand-over of a PDF to the workstation's print command: what the command answers is told in the
// user's words, and its own text goes to the trace.
#include "platform/core/Trace.h"
#include "platform/print/Sinks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A print command of our own first on the PATH, answering as the real one does.
class FauxLp {
public:
    explicit FauxLp(const QString& script) : path_(qgetenv("PATH")) {
        QFile f(dir_.filePath(QStringLiteral("lp")));
        f.open(QIODevice::WriteOnly);
        f.write(("#!/bin/sh\n" + script + "\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", (dir_.path() + QLatin1Char(':')).toUtf8() + path_);
        platform::setTrace([this](const QString& t) { traces << t; });
    }
    ~FauxLp() {
        qputenv("PATH", path_);
        platform::setTrace(nullptr);
    }
    QStringList traces;

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

}  // namespace

TEST(ImpressionPdf, ThePrintCommandsAnswerIsToldInFrenchAndTracedAsItIs) {
    struct Cas {
        const char* reponse;
        const char* message;
    };
    const Cas cas[] = {
        {"lp: Error - No default destination.", "Aucune imprimante n'est choisie par défaut sur ce poste."},
        {"lp: The printer or class does not exist.", "L'imprimante choisie pour ce poste n'existe plus."},
        {"lp: Destination \\\"Accueil\\\" is not accepting jobs.", "L'imprimante est arrêtée et n'accepte pas de documents."},
        {"lp: Error - Scheduler Not Responding.", "Le service d'impression de ce poste ne répond pas."},
        {"lp: Forbidden", "Ce poste n'a pas le droit d'imprimer sur cette imprimante."},
        {"lp: something else entirely", "L'imprimante a refusé le document."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reponse);
        FauxLp lp(QStringLiteral("echo \"%1\" >&2\nexit 1").arg(QString::fromUtf8(c.reponse)));
        QString error;
        EXPECT_FALSE(platform::print::printPdfFile(QStringLiteral("/nonexistent.pdf"), 1, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        EXPECT_FALSE(error.contains(QLatin1String("lp:")));
        ASSERT_EQ(lp.traces.size(), 1);
        EXPECT_TRUE(lp.traces[0].contains(QString::fromUtf8(c.reponse).remove(QLatin1Char('\\'))));
    }
}

TEST(ImpressionPdf, AJobTakenIsNoFailureAndItsCopiesAreAskedFor) {
    QTemporaryDir out;
    FauxLp lp(QStringLiteral("printf '%s' \"$*\" > '%1/args'").arg(out.path()));
    QString error;
    EXPECT_TRUE(platform::print::printPdfFile(QStringLiteral("/tmp/a b.pdf"), 3, &error)) << error.toStdString();
    QFile f(out.filePath(QStringLiteral("args")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), QByteArray("-n 3 -- /tmp/a b.pdf"));
    EXPECT_TRUE(lp.traces.isEmpty());
}
