/*
 * Places text on a grid of columns and rows on the program's printer and breaks long text into
 * justified lines. The cell size, vertical offset and reading position live in the shared
 * EtatDesFeuillesSoins.Impression, so a caller sets the cell size before it prints. A form is
 * checked with FormeSurLaPage, its values go out through ImprimeEnPosition, and TermineCopie sends
 * the page and clears the vertical offset for the next copy.
 */
#include "claims/feuilles/ImpressionPosition.h"

#include "claims/socle/Etat.h"

#include "platform/print/Printer.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"

#include <limits>

namespace claims {

using platform::print::printer;


// Computes in 64 bits and tests the result before the cursor moves, so an oversized offset cannot
// wrap round. With 144 x 240 cells and no vertical offset, row 2, column 10 and decalagePage 240
// give x = 1440 and y = 720.
bool ImprimeEnPosition(int ligne, int colonne, const QString& texte, int decalagePage) {
    const qint64 x = qint64(colonne) * EtatDesFeuillesSoins.Impression.LargeurColonne;
    const qint64 y = qint64(ligne) * EtatDesFeuillesSoins.Impression.HauteurLigne +
                     EtatDesFeuillesSoins.Impression.DecalageVertical + decalagePage;
    constexpr qint64 bas = std::numeric_limits<int>::min(), haut = std::numeric_limits<int>::max();
    if (x < bas || x > haut || y < bas || y > haut) return false;
    auto& p = printer();
    p.setCurrentX(double(x));
    p.setCurrentY(double(y));
    p.printSameLine(texte);
    return true;
}

int CompteCaracteresTenant(const QString& texte, int largeur) {
    const double limite = double(qint64(largeur) * EtatDesFeuillesSoins.Impression.LargeurColonne);
    const auto& p = printer();
    for (int i = 1; i <= texte.size(); ++i)
        if (p.textWidth(texte.left(i)) > limite) return i - 1;
    return int(texte.size()) + 1;
}

namespace {
QString sansEspacesBords(const QString& t) {
    int debut = 0, fin = int(t.size());
    while (debut < fin && t[debut] == QLatin1Char(' ')) ++debut;
    while (fin > debut && t[fin - 1] == QLatin1Char(' ')) --fin;
    return t.mid(debut, fin - debut);
}
// The character at the 1-based position k, or 0 past the end.
QChar car(const QString& t, int k) { return (k >= 1 && k <= t.size()) ? t[k - 1] : QChar(0); }
bool blanc(QChar c) { return c == QLatin1Char(' ') || c == QChar(0); }
}  // namespace

QString DecoupeEnLignes(QString& texte, int largeur) {
    // CompteCaracteresTenant reads this shared width; setting it here keeps its limit equal to the
    // one below.
    EtatDesFeuillesSoins.Impression.LargeurColonne = 144;
    const double limite = double(qint64(largeur) * 144);
    const auto& imp = printer();
    QString resultat;
    int p = 0;
    bool rempli = false;
    for (;;) {
        texte = sansEspacesBords(texte);
        if (imp.textWidth(texte) <= limite) return resultat + texte + QLatin1Char('\r');
        const int n = CompteCaracteresTenant(texte, largeur);
        if (n <= 0) return resultat + texte + QLatin1Char('\r');  // nothing fits: the rest on one line
        // Cuts where a word ends exactly at the edge, or where a whole pass found no gap left to
        // widen, even inside a word. With 7 equal characters per line, "ab cd efgh" grows to "ab
        // cd efgh", "ab  cd  efgh", then "ab   cd  efgh", where "ab   cd" fills the line and is
        // cut.
        if ((blanc(car(texte, n + 1)) && !blanc(car(texte, n))) || (p > 0 && !rempli)) {
            resultat += texte.left(n) + QLatin1Char('\r');
            texte = texte.mid(n);
            rempli = false;
            p = 0;
            continue;
        }
        // Widen the next gap between words, from p on, pass after pass.
        for (;;) {
            if (p >= n) {
                if (!rempli) break;
                rempli = false;
                p = 0;
            }
            ++p;
            if (car(texte, p) == QLatin1Char(' ') && car(texte, p + 1) != QLatin1Char(' ')) {
                ++p;
                // p now stands on the inserted blank, so the search resumes at the next word and a
                // pass widens each gap once.
                texte.insert(p - 1, QLatin1Char(' '));
                rempli = true;
                break;
            }
        }
    }
}

// PositionLecture must be 0 before a new text. For "ab\rcd\r" the calls return "ab", then "cd",
// then "", and the position goes 3, 6, 7.
QString ExtraitLigneSuivante(QString& texte) {
    texte.remove(QLatin1Char('\n'));
    const int debut = EtatDesFeuillesSoins.Impression.PositionLecture;
    QString ligne;
    if (debut >= 0 && debut < texte.size()) {
        const int fin = int(texte.indexOf(QLatin1Char('\r'), debut));
        ligne = texte.mid(debut, (fin < 0 ? int(texte.size()) : fin) - debut);
    }
    EtatDesFeuillesSoins.Impression.PositionLecture += int(ligne.size()) + 1;
    return ligne;
}

void LitNombreCopies() {
    EtatDesFeuillesSoins.Impression.NombreCopies =
        EtatDesFeuillesSoins.CopiesDialogueImpression < 1 ? 1 : EtatDesFeuillesSoins.CopiesDialogueImpression;
}

bool FormeSurLaPage(const QString& forme, int marge, int decalage, int premiere, int derniere, int decalageBas) {
    // The bottom is the lower edge of the last row, hence the + 1: rows 0 to 24 lowered by 480
    // twips end at 6480.
    const double haut = 240.0 * premiere + decalage, bas = 240.0 * (derniere + 1) + decalage + decalageBas;
    if (haut >= 0 && bas <= printer().scaleHeight()) return true;
    platform::ui::services().msgBox(QStringLiteral("La marge haute ") + forme + QStringLiteral(" (") +
                                        QString::number(marge) + QStringLiteral(" lignes, décalage de ") +
                                        QString::number(decalage) +
                                        QStringLiteral(" twips) place le formulaire hors de la page : rien n'a été "
                                                       "imprimé. Corrigez les paramètres d'impression."),
                                    platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Impression"));
    return false;
}

QString TexteFeuilleNonValidee() {
    return QStringLiteral("La feuille n'a pas été validée : ses actes restent à valider.");
}

bool TermineCopie(const QString& titre, bool avantValidation) {
    printer().setDocumentTitle(titre);
    const bool ok = printer().endDoc();
    // Cleared after a refusal too, so that the next copy does not inherit the offset.
    EtatDesFeuillesSoins.Impression.DecalageVertical = 0;
    if (ok) return true;
    const QString raison = printer().sink().error();
    QString texte = QStringLiteral("Erreur d'imprimante ! Le document « %1 » n'a pas été imprimé").arg(titre) +
                    (raison.isEmpty() ? QStringLiteral(".") : QStringLiteral(" : ") + raison);
    if (avantValidation) texte += QLatin1Char('\n') + TexteFeuilleNonValidee();
    platform::ui::services().msgBox(texte, platform::ui::vbOKOnly | platform::ui::vbExclamation);
    return false;
}

}  // namespace claims
