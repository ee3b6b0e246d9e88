#pragma once
// The request practice with the printer on a recording stand-in: each print converts the document to
// a PDF stand-in (the office suite is not run) and sends it to a printer that records the copies; the
// copies filed in the program folder's Word folder are read back through the document layer.
#include "platform/print/Sinks.h"
#include "platform/word/WordDocument.h"
#include "tests/ortho/DemandeFixture.h"

#include <QDir>
#include <QFile>

namespace orthotest {

class ImpressionOrtho : public DemandeOrtho {
protected:
    QStringList journal;  // what happened, in order: "imprime <copies>" and the messages logged
    bool suiteBureautique = true;

    void SetUp() override {
        DemandeOrtho::SetUp();
        platform::word::WordDocument::setPdfConverter([this](const QString&, const QString& pdf, QString* erreur) {
            if (!suiteBureautique) {
                if (erreur) *erreur = QStringLiteral("aucune suite bureautique n'est installée.");
                return false;
            }
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        });
        platform::print::setPdfFilePrinter([this](const QString&, int copies, QString*) {
            journal << QStringLiteral("imprime %1").arg(copies);
            return true;
        });
    }
    void TearDown() override {
        platform::word::WordDocument::setPdfConverter({});
        platform::print::setPdfFilePrinter({});
        DemandeOrtho::TearDown();
    }
    // A message box that must come next, logged in the journal when it shows.
    void attendMessage(const QString& texte, int reponse = platform::ui::vbOK) {
        services->expectMsgBox(texte, [this, texte, reponse] {
            journal << texte;
            return reponse;
        });
    }
    QString natif(const QString& relatif) const { return cabinet->racine().native(relatif); }
    // The copies filed in the program folder's Word folder, by name.
    QStringList copies(const QString& filtre) const {
        return QDir(natif(QStringLiteral("c/Molvex/Word"))).entryList({filtre}, QDir::Files, QDir::Name);
    }
    QByteArray octets(const QString& relatif) const {
        QFile f(natif(relatif));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The bookmarks' texts of a filed copy.
    static QMap<QString, QString> signets(const QString& copie) {
        platform::word::WordDocument d;
        QMap<QString, QString> m;
        if (!d.open(QStringLiteral("C:\\Molvex\\Word\\") + copie)) return m;
        for (const QString& n : d.bookmarkNames())
            if (d.selectBookmark(n)) m[n] = d.selectionText();
        return m;
    }
};

}  // namespace orthotest
