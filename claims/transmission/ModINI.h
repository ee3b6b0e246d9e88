#pragma once
// Configuration files in the Windows profile format ("[Section]" lines, then "Key=Value" lines), as
// the card readers' access layer reads them, written the way the system's profile writer writes:
// a missing file or section is created (a new section goes at the end), a key's value is replaced
// where it stands, a new key goes after the last line of its section; every other line, section and
// key keeps its bytes and its place. Sections and keys are found whatever their letter case and the
// blanks around them; a section named twice: the first counts.
//
// Bytes: what this code writes is Latin-1 (the access layer's single-byte Windows code page for these
// texts: "é" is the byte E9), with CR LF line ends; what the file held is kept byte for byte (only its
// line ends become CR LF). A line break inside a section, key or value is dropped, so that nothing
// written can add a line. The file is replaced whole (temporary file, then rename).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace claims {

class FichierIni {
public:
    // Reads the file (a Windows path text); a missing file is an empty one. False when it exists but
    // cannot be read.
    bool charge(const QString& fichier);
    void ecrit(const QString& section, const QString& cle, const QString& valeur);
    // The value of a key (empty when missing), for checks.
    QString valeur(const QString& section, const QString& cle) const;
    QByteArray contenu() const;
    // Writes the file back; false when it cannot be written.
    bool enregistre() const;

private:
    struct Section {
        QByteArray entete;  // the "[...]" line; empty for the lines before the first section
        QList<QByteArray> lignes;
    };
    int trouveSection(const QByteArray& nom) const;
    static int trouveCle(const Section& s, const QByteArray& cle);

    QString fichier_;
    QList<Section> sections_;
    QHash<QByteArray, int> index_;  // lower-cased section name -> its place
};

// One key written to the file (created when missing); non-zero on success, 0 when the file cannot
// be read or written.
long EcritIni(const QString& section, const QString& cle, const QString& valeur, const QString& fichier);

}  // namespace claims
