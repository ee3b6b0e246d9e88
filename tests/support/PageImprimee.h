#pragma once
// A document as the office suite prints it: the .docx converted to PDF and read back with pdftotext,
// its text laid out as on the page ("-layout") or word by word with their places ("-bbox"); its first
// page is kept as a picture in the captures' folder (Captures.h) when pictures are asked for. Where this
// workstation has no office suite or no poppler-utils, nothing is returned and `pourquoiPas` says why:
// the test then skips with that reason. The conversion is the office suite's own: a converter the test
// installed (WordDocument::setPdfConverter) is taken away.
#include "platform/word/WordDocument.h"
#include "tests/support/Captures.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

namespace testsupport {

enum class LecturePdf { Lignes, Mots };

inline std::optional<QString> TexteImprime(const QString& docxNatif, const QString& sujet, const QString& nom,
                                           QString* pourquoiPas, LecturePdf lecture = LecturePdf::Lignes) {
    if (platform::word::WordDocument::officeProgram().isEmpty()) {
        *pourquoiPas = QStringLiteral(
            "Aucune suite bureautique n'est installée (libreoffice-writer-nogui, installé par ./run.sh) : le "
            "document n'est pas converti en PDF.");
        return std::nullopt;
    }
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        *pourquoiPas = QStringLiteral("pdftotext (poppler-utils) n'est pas installé.");
        return std::nullopt;
    }
    platform::word::WordDocument::setPdfConverter({});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(nom + QStringLiteral(".pdf"));
    QString erreur;
    if (!platform::word::WordDocument::convertToPdf(docxNatif, pdf, &erreur)) {
        *pourquoiPas = QStringLiteral("La conversion en PDF a échoué : ") + erreur;
        return std::nullopt;
    }
    QProcess p;
    p.start(pdftotext, {lecture == LecturePdf::Lignes ? QStringLiteral("-layout") : QStringLiteral("-bbox"), pdf,
                        QStringLiteral("-")});
    if (!p.waitForFinished(60000)) {
        *pourquoiPas = QStringLiteral("pdftotext ne répond pas.");
        return std::nullopt;
    }
    const QString dossier = dossierCaptures(sujet);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!dossier.isEmpty() && !pdftoppm.isEmpty())
        QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                     QStringLiteral("-singlefile"), pdf, dossier + QLatin1Char('/') + nom});
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace testsupport
