/*
 * Edits a profile file as raw byte lines, so that untouched lines come back as they were read.
 * charge cuts the file into sections_ and index_, ecrit changes or adds one line there, and
 * enregistre writes the result of contenu back to the path kept by charge, which therefore has to
 * run first. EcritIni is that whole chain for a single key.
 */
#include "claims/transmission/ModINI.h"

#include "platform/fs/Paths.h"

#include <QFile>
#include <QSaveFile>

namespace claims {

namespace {

QByteArray octets(const QString& texte) {
    QString t = texte;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t.toLatin1();
}

QByteArray cleDe(const QByteArray& nom) { return nom.trimmed().toLower(); }

// The name of a section line ("[ name ]"), or nothing when the line is not one.
bool nomSection(const QByteArray& ligne, QByteArray* nom) {
    // The trimmed copy serves only to recognise the line; charge stores the line itself. Without a
    // closing bracket the rest of the line is the name: "[ABC" gives "ABC".
    const QByteArray t = ligne.trimmed();
    if (!t.startsWith('[')) return false;
    const qsizetype fin = t.indexOf(']');
    *nom = t.mid(1, fin < 0 ? -1 : fin - 1);
    return true;
}

}  // namespace

bool FichierIni::charge(const QString& fichier) {
    fichier_ = fichier;
    // The entry without a header takes the lines that come before the first section, so
    // sections_.last() below is valid from the first line on.
    sections_ = {Section{}};
    index_.clear();
    QFile f(platform::fs::nativePath(fichier));
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    QList<QByteArray> lignes = f.readAll().split('\n');
    // Text ending in a line feed splits into one empty item too many: "a\nb\n" gives "a", "b" and
    // "". Kept, it would add a blank line at each save.
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    for (QByteArray& l : lignes) {
        if (l.endsWith('\r')) l.chop(1);
        QByteArray nom;
        if (nomSection(l, &nom)) {
            sections_.append(Section{l, {}});
            const QByteArray k = cleDe(nom);
            // A repeated section keeps its lines in sections_, but the index goes on pointing to
            // the first one.
            if (!index_.contains(k)) index_.insert(k, static_cast<int>(sections_.size() - 1));
        } else {
            sections_.last().lignes.append(l);
        }
    }
    return true;
}

int FichierIni::trouveSection(const QByteArray& nom) const { return index_.value(cleDe(nom), -1); }

int FichierIni::trouveCle(const Section& s, const QByteArray& cle) {
    const QByteArray k = cleDe(cle);
    for (int i = 0; i < s.lignes.size(); ++i) {
        const QByteArray& l = s.lignes[i];
        if (l.trimmed().startsWith(';')) continue;
        const qsizetype egal = l.indexOf('=');
        // A line without "=" or starting with it holds no key. "Port = 3" matches the key "port".
        if (egal > 0 && cleDe(l.left(egal)) == k) return i;
    }
    return -1;
}

void FichierIni::ecrit(const QString& section, const QString& cle, const QString& valeur) {
    const QByteArray nom = octets(section), k = octets(cle);
    const QByteArray ligne = k + '=' + octets(valeur);
    int i = trouveSection(nom);
    if (i < 0) {
        sections_.append(Section{'[' + nom + ']', {}});
        i = static_cast<int>(sections_.size() - 1);
        index_.insert(cleDe(nom), i);
    }
    // Taken only after the append above, which may move the list's elements and leave an earlier
    // reference dangling.
    Section& s = sections_[i];
    const int j = trouveCle(s, k);
    if (j >= 0) {
        s.lignes[j] = ligne;
        return;
    }
    // Steps back over the blank lines that end the section: with "A=1", "", "" the new key goes in
    // at 1 and the blanks still separate it from the next section.
    int apres = static_cast<int>(s.lignes.size());
    while (apres > 0 && s.lignes[apres - 1].trimmed().isEmpty()) --apres;
    s.lignes.insert(apres, ligne);
}

QString FichierIni::valeur(const QString& section, const QString& cle) const {
    const int i = trouveSection(octets(section));
    if (i < 0) return QString();
    const int j = trouveCle(sections_[i], octets(cle));
    if (j < 0) return QString();
    const QByteArray& l = sections_[i].lignes[j];
    // Only the first "=" separates: "Cmd=a=b" gives "a=b".
    return QString::fromLatin1(l.mid(l.indexOf('=') + 1).trimmed());
}

QByteArray FichierIni::contenu() const {
    QByteArray out;
    for (const Section& s : sections_) {
        if (!s.entete.isEmpty()) out += s.entete + "\r\n";
        for (const QByteArray& l : s.lignes) out += l + "\r\n";
    }
    return out;
}

bool FichierIni::enregistre() const {
    QSaveFile f(platform::fs::nativePath(fichier_));
    // Without the fallback, open fails where no temporary file can be made, instead of overwriting
    // the real file in place.
    f.setDirectWriteFallback(false);
    const QByteArray c = contenu();
    if (!f.open(QIODevice::WriteOnly) || f.write(c) != c.size()) return false;
    return f.commit();
}

long EcritIni(const QString& section, const QString& cle, const QString& valeur, const QString& fichier) {
    FichierIni ini;
    // An unreadable file must stop here: sections_ is empty at that point, and saving would
    // replace the whole file with the single new key.
    if (!ini.charge(fichier)) return 0;
    ini.ecrit(section, cle, valeur);
    return ini.enregistre() ? 1 : 0;
}

}  // namespace claims
