/*
 * Cuts a command line into a program and its arguments by scanning the text, without a shell.
 * DecoupeLigneCommande finds where the program ends and gives the rest to argumentsWindows;
 * DemarrageLigneCommande puts the result into a ProgramStart.
 */
#include "imaging/LigneCommande.h"

namespace imaging {

namespace {

bool estBlanc(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The arguments of `texte` from position i, by the Windows rules.
QStringList argumentsWindows(const QString& texte, qsizetype i) {
    QStringList out;
    const qsizetype n = texte.size();
    for (;;) {
        while (i < n && estBlanc(texte[i])) ++i;
        if (i >= n) break;
        QString arg;
        // Reset for each argument; a quote left open takes the rest of the text, blanks included.
        bool entreGuillemets = false;
        while (i < n && (entreGuillemets || !estBlanc(texte[i]))) {
            const QChar c = texte[i];
            if (c == QLatin1Char('\\')) {
                qsizetype barres = 0;
                while (i < n && texte[i] == QLatin1Char('\\')) ++barres, ++i;
                if (i < n && texte[i] == QLatin1Char('"')) {
                    // Three backslashes and a quote give one backslash and a literal quote. With
                    // four, two are kept and the quote is left for the next pass, where it opens
                    // or closes a group.
                    arg += QString(barres / 2, QLatin1Char('\\'));
                    if (barres % 2 == 1) {
                        arg += QLatin1Char('"');
                        ++i;
                    }
                } else {
                    arg += QString(barres, QLatin1Char('\\'));
                }
            } else if (c == QLatin1Char('"')) {
                if (entreGuillemets && i + 1 < n && texte[i + 1] == QLatin1Char('"')) {
                    arg += QLatin1Char('"');
                    i += 2;
                } else {
                    entreGuillemets = !entreGuillemets;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        // Added even when empty, so that "" keeps its place in the list; LignePanoramique needs
        // this for a blank birth date.
        out << arg;
    }
    return out;
}

}  // namespace

LigneDecoupee DecoupeLigneCommande(const QString& ligne) {
    LigneDecoupee d;
    qsizetype debut = 0;
    while (debut < ligne.size() && estBlanc(ligne[debut])) ++debut;
    qsizetype depuis = debut;
    for (;;) {
        const qsizetype exe = ligne.indexOf(QLatin1String(".exe"), depuis, Qt::CaseInsensitive);
        if (exe < 0) break;
        const qsizetype fin = exe + 4;
        // In "C:\a.exe.old\b.exe x" the first ".exe" is followed by a dot and passed over. The
        // program is cut out as it stands, so its folders may hold blanks without quotes.
        if (fin == ligne.size() || estBlanc(ligne[fin])) {
            d.programme = ligne.mid(debut, fin - debut);
            d.arguments = argumentsWindows(ligne, fin);
            return d;
        }
        depuis = fin;
    }
    // No ".exe": the first word is the program.
    const QStringList mots = argumentsWindows(ligne, debut);
    // A blank line gives no word, and both fields stay empty.
    if (!mots.isEmpty()) {
        d.programme = mots.first();
        d.arguments = mots.mid(1);
    }
    return d;
}

platform::ui::ProgramStart DemarrageLigneCommande(const QString& ligne, platform::ui::WindowStyle style,
                                                  const QString& dossier) {
    const LigneDecoupee d = DecoupeLigneCommande(ligne);
    return platform::ui::ProgramStart{d.programme, d.arguments, dossier, style};
}

}  // namespace imaging
