/*
 * Holds the calculations behind the appointment grid: days and their colours, the rows an
 * appointment covers, the rows to grey, column widths and the text laid out in a block. The
 * functions keep no state; they work from a Configuration or plain values, and text is measured
 * through a function the caller passes in. Times become rows with PremiereLigne and DerniereLigne,
 * and PiecesBloc turns those rows into drawn pieces. Rows count from 1 at the start of the grid.
 * Several functions divide by the interval, so a Configuration should pass ConfigurationUtilisable
 * first.
 */
#include "appointments/Carnet.h"

#include <QDateTime>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace appointments {

namespace carnet {

// Monday is 1 and Sunday 7, as QDate counts them; 0 marks an invalid date, which the day functions
// below treat as no day.
int Jour(const QDate& date) { return date.isValid() ? date.dayOfWeek() : 0; }

QString NomJour(int jour) {
    static const char* const noms[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    return jour >= 1 && jour <= 7 ? QString::fromUtf8(noms[jour - 1]) : QString();
}

// Plain membership, with no range check: a list may hold values outside 1 to 7, so a caller that
// needs a real day tests the range as well.
bool Dans(int jour, const std::array<int, 7>& liste) {
    return std::find(liste.begin(), liste.end(), jour) != liste.end();
}

namespace {
// Red sits in the low byte and blue in the high one: rgb(0, 128, 255) is 128 * 256 + 255 * 65536 =
// 16744448.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
}  // namespace

int CouleurJour(int jour) {
    switch (jour) {
        case 1: return rgb(0, 128, 255);
        case 2: return rgb(128, 0, 128);
        case 3: return rgb(255, 128, 0);
        case 4: return rgb(128, 128, 0);
        case 5: return rgb(0, 128, 128);
        case 6: return rgb(128, 64, 0);
        case 7: return rgb(0, 0, 128);
        default: return 0;
    }
}

// These words are parts of image file names (see FichierPiece), so changing one means renaming the
// matching images.
QString MotCouleur(int jour) {
    static const char* const mots[] = {"Bleu", "Violet", "Orange", "Jaune", "Vert", "Brown", "BleuF"};
    return jour >= 1 && jour <= 7 ? QString::fromLatin1(mots[jour - 1]) : QString();
}

// Rounds away from zero: 2.1 gives 3 and -2.1 gives -3, while a whole number stays as it is. A
// started interval therefore counts as a full row.
double MaxInt(double x) { return x > 0 ? std::ceil(x) : std::floor(x); }

Configuration ConfigurationUsine() {
    Configuration c;
    c.NomConfig = QStringLiteral("Défaut");
    return c;
}

// Asks for at least one real day, an interval of 5 to 60 minutes and hours in order. The end of
// the morning may equal the start of the afternoon, which means no lunch break; the morning and
// the afternoon themselves cannot be empty.
bool ConfigurationUtilisable(const Configuration& c) {
    const bool unJour =
        std::any_of(c.JoursAffiches.begin(), c.JoursAffiches.end(), [](int j) { return j >= 1 && j <= 7; });
    if (!unJour || c.IntervalleMinutes < 5 || c.IntervalleMinutes > 60) return false;
    for (const QTime& t : {c.HeureMatinDebut, c.HeureMatinFin, c.HeureApresMidiDebut, c.HeureApresMidiFin})
        if (!t.isValid()) return false;
    return c.HeureMatinDebut < c.HeureMatinFin && c.HeureMatinFin <= c.HeureApresMidiDebut &&
           c.HeureApresMidiDebut < c.HeureApresMidiFin;
}

QString MessageAucuneConfiguration() {
    return QStringLiteral(
        "Aucune configuration utilisable n'a été trouvée : le carnet utilise la configuration par défaut.");
}

// Minutes from a to b, negative when b is earlier; seconds are ignored.
int Minutes(const QTime& a, const QTime& b) { return (b.hour() * 60 + b.minute()) - (a.hour() * 60 + a.minute()); }

// The row that contains the start. With a grid from 08:00 in steps of 15, 08:20 gives 20 / 15 + 1
// = 2.33, so row 2. A start before the grid gives 0 or less, which PiecesBloc reads as a block cut
// at the top.
int PremiereLigne(const QTime& debutGrille, int intervalle, const QTime& debut) {
    return int(std::floor(double(Minutes(debutGrille, debut)) / intervalle + 1));
}

// The last row touched, the end itself being excluded: on the same grid 08:30 gives row 2, since
// row 3 only starts then, and 08:35 gives 2.33, rounded up to row 3.
int DerniereLigne(const QTime& debutGrille, int intervalle, const QTime& fin) {
    return int(MaxInt(double(Minutes(debutGrille, fin)) / intervalle));
}

namespace {
// The two extra rows are row 0, above the first time, and a last row that starts at the closing
// time. From 08:00 to 19:00 by 15 minutes: 44 + 2 = 46, rows 0 to 45, and row 45 is labelled
// 19:00.
int lignes(const QTime& a, const QTime& b, int intervalle) {
    return int(MaxInt(double(Minutes(a, b)) / intervalle)) + 2;
}
}  // namespace

int NbLignes(const Configuration& c) { return lignes(c.HeureMatinDebut, c.HeureApresMidiFin, c.IntervalleMinutes); }
int NbLignes02(const Configuration& c) { return lignes(c.HeureMatinDebut, c.HeureMatinFin, c.IntervalleMinutes); }
int NbLignes03(const Configuration& c) {
    return lignes(c.HeureApresMidiDebut, c.HeureApresMidiFin, c.IntervalleMinutes);
}

// The row that starts when the morning ends: 08:00 to 12:00 by 15 minutes gives 16 + 1 = 17,
// labelled 12:00.
int LigneDejeuner1(const Configuration& c) {
    return int(MaxInt(double(Minutes(c.HeureMatinDebut, c.HeureMatinFin)) / c.IntervalleMinutes)) + 1;
}

// The last row before the afternoon: with an afternoon from 14:00 on that grid, 360 / 15 = 24,
// labelled 13:45.
int LigneDejeuner2(const Configuration& c) {
    return int(MaxInt(double(Minutes(c.HeureMatinDebut, c.HeureApresMidiDebut)) / c.IntervalleMinutes));
}

// The modulo wraps past midnight, as QTime would be invalid from 24:00 on.
QString LibelleLigne(const QTime& debutGrille, int intervalle, int ligne) {
    const int m = (debutGrille.hour() * 60 + debutGrille.minute() + (ligne - 1) * intervalle) % (24 * 60);
    return QTime(m / 60, m % 60).toString(QStringLiteral("hh:mm"));
}

// With the 46 rows of a day from 08:00 to 19:00 and lunch from 12:00 to 14:00, code 1 greys rows 1
// to 17, code 2 rows 25 to 45 and code 3 rows 1 to 45. Another code keeps the range 0 to -1, which
// yields no row.
std::vector<int> LignesGrisees(const Configuration& c, int code) {
    const int r = NbLignes(c);
    int de = 0, a = -1;
    switch (code) {
        case 1:
            de = 1;
            a = LigneDejeuner1(c);
            break;
        case 2:
            de = LigneDejeuner2(c) + 1;
            a = r - 1;
            break;
        case 3:
            de = 1;
            a = r - 1;
            break;
        default: break;
    }
    std::vector<int> v;
    for (int i = std::max(de, 1); i <= std::min(a, r - 1); ++i) v.push_back(i);
    return v;
}

// Columns follow the order of the week, whatever the order of the list, and a repeated day counts
// once. With days 1, 2, 4 and 5 displayed, Thursday is column 3; 0 means the day has no column.
int ColonneJour(const Configuration& c, int jour) {
    if (!Dans(jour, c.JoursAffiches) || jour < 1 || jour > 7) return 0;
    int col = 1;
    for (int w = 1; w < jour; ++w)
        if (Dans(w, c.JoursAffiches)) ++col;
    return col;
}

// The codes mean the same as in LignesGrisees: 1 a morning off, 2 an afternoon off. JoursGrises is
// indexed by weekday and not by column, so the range test must come before the access.
Horaire HoraireProf(const Configuration& c, int jour, const QTime& debut, const QTime& fin) {
    if (jour < 1 || jour > 7 || !Dans(jour, c.JoursAffiches)) return Horaire::ExtraProfessionnel;
    const int code = c.JoursGrises[std::size_t(jour - 1)];
    const auto hm = [](const QTime& t) { return t.hour() * 60 + t.minute(); };
    const int s = hm(debut), e = hm(fin), E = hm(c.HeureMatinFin), A = hm(c.HeureApresMidiDebut);
    switch (code) {
        case 0:
            // Bounds are inclusive: with lunch from 12:00 to 14:00, a visit ending at 12:00 is
            // working time, 12:00 to 13:00 is outside it, and 11:45 to 12:15 straddles both.
            if (e <= E || s >= A) return Horaire::Professionnel;
            if (E <= s && s < A && E < e && e <= A) return Horaire::ExtraProfessionnel;
            return Horaire::AChevalSurLesDeux;
        case 1:
            if (e <= A) return Horaire::ExtraProfessionnel;
            if (s >= A) return Horaire::Professionnel;
            return Horaire::AChevalSurLesDeux;
        case 2:
            if (e <= E) return Horaire::Professionnel;
            if (s >= E) return Horaire::ExtraProfessionnel;
            return Horaire::AChevalSurLesDeux;
        default: return Horaire::ExtraProfessionnel;
    }
}

// derniereGrille is the row count, so the last usable row is one less. A side cut by the grid gets
// "Mid" instead of its closing edge: rows 0 to 3 give Mid, Mid, Low on rows 1 to 3. An empty range
// gives no piece.
std::vector<Piece> PiecesBloc(int premiere, int derniere, int derniereGrille) {
    std::vector<Piece> v;
    const int de = std::max(premiere, 1);
    const int a = std::min(derniere, derniereGrille - 1);
    if (derniere < premiere || de > a) return v;
    const bool coupeHaut = premiere < 1;
    const bool coupeBas = derniere >= derniereGrille;
    if (de == a) {
        v.push_back({de, coupeHaut || coupeBas ? QStringLiteral("Mid") : QStringLiteral("Dbl")});
        return v;
    }
    for (int r = de; r <= a; ++r) {
        QString m = QStringLiteral("Mid");
        if (r == de && !coupeHaut)
            m = QStringLiteral("Top");
        else if (r == a && !coupeBas)
            m = QStringLiteral("Low");
        v.push_back({r, m});
    }
    return v;
}

QString TexteBloc(const QString& nom, const QString& prenom, const QString& description) {
    QString t = QStringLiteral("  ") + nom.trimmed() + QLatin1Char(' ') + prenom.trimmed();
    const QString d = description.trimmed();
    if (!d.isEmpty()) t += QStringLiteral("  [") + d + QLatin1Char(']');
    return t;
}

// Fills the rows greedily with as many pieces as fit. A single row, or a text that already fits,
// is returned unchanged, even if the single row is too narrow; the last row may also exceed the
// width, since it takes all the rest.
QStringList RepartitTexteBloc(const QString& texte, int nbLignes, int largeur,
                              const std::function<int(const QString&)>& mesure) {
    if (nbLignes <= 1 || mesure(texte) <= largeur) return {texte};
    const QString marge = QStringLiteral("  ");
    // The pieces a row may end after, as the line-breaking rules find them: a word, or the part of a
    // compound name up to its hyphen ("MONTGOLFIER-"). Each piece says whether a blank stood before it.
    struct Morceau {
        QString texte;
        bool apresBlanc;
    };
    std::vector<Morceau> morceaux;
    QTextBoundaryFinder coupures(QTextBoundaryFinder::Line, texte);
    qsizetype debut = 0;
    bool blanc = false;
    while (coupures.toNextBoundary() != -1) {
        const qsizetype fin = coupures.position();
        const QString brut = texte.mid(debut, fin - debut);
        const QString m = brut.trimmed();
        if (!m.isEmpty()) morceaux.push_back({m, blanc});
        // A line break falls after the blanks, so a blank closing this piece is remembered for the
        // next one. After a hyphen there is none, and the two parts are joined again without a
        // space.
        blanc = !brut.isEmpty() && brut.back().isSpace();
        debut = fin;
    }
    if (morceaux.empty()) return {texte};
    auto suite = [](const QString& ligne, const Morceau& m) {
        return ligne + (m.apresBlanc ? QStringLiteral(" ") : QString()) + m.texte;
    };
    const QString debutTexte = texte.left(texte.indexOf(morceaux[0].texte));
    QStringList lignes;
    std::size_t i = 0;
    while (i < morceaux.size()) {
        QString ligne = lignes.isEmpty() ? debutTexte : marge;
        if (lignes.size() == nbLignes - 1) {
            // The last row takes what is left.
            ligne += morceaux[i++].texte;
            while (i < morceaux.size()) ligne = suite(ligne, morceaux[i++]);
            lignes << ligne;
            break;
        }
        Morceau& premier = morceaux[i];
        if (mesure(ligne + premier.texte) > largeur) {
            // A piece wider than the row is cut where the row is full (one letter at least) and goes
            // on at the start of the next: nothing of a name is lost while the block has rows for it.
            QTextBoundaryFinder lettres(QTextBoundaryFinder::Grapheme, premier.texte);
            lettres.toNextBoundary();
            qsizetype coupe = lettres.position();
            for (qsizetype p = lettres.toNextBoundary(); p != -1 && p < premier.texte.size();
                 p = lettres.toNextBoundary()) {
                if (mesure(ligne + premier.texte.left(p)) > largeur) break;
                coupe = p;
            }
            lignes << ligne + premier.texte.left(coupe);
            // The remainder replaces the piece in place and i does not advance, so the next row
            // starts with it.
            premier = {premier.texte.mid(coupe), false};
            continue;
        }
        ligne += morceaux[i++].texte;
        while (i < morceaux.size() && mesure(suite(ligne, morceaux[i])) <= largeur) ligne = suite(ligne, morceaux[i++]);
        lignes << ligne;
    }
    return lignes;
}

// Both sides are "hh:mm" with leading zeros, so comparing the texts compares the times. A block
// starting at 09:00 is late from 09:01, and only on the current day.
bool EnRetard(const QDate& jourBloc, const QString& libellePremiereLigne, const QDateTime& maintenant) {
    return jourBloc == maintenant.date() &&
           maintenant.time().toString(QStringLiteral("hh:mm")) > libellePremiereLigne.left(5);
}

QString FichierPiece(const QString& cheminProgramme, const QString& morceau, int jour) {
    return cheminProgramme + QStringLiteral("\\Images\\") + morceau + MotCouleur(jour) + QStringLiteral(".bmp");
}

namespace {
int arrondiPair(double x) {
    return int(std::nearbyint(x));  // halves to the even neighbour (default rounding mode)
}
}  // namespace

// The first and last columns get half the width of the others, after 300 is set aside. For 12300
// and 7 columns: 12000 / 6 = 2000 for the inner ones and 1000 at each end, 12000 in total.
std::vector<int> LargeursSemaine(int largeurGrille, int nbColonnes) {
    if (nbColonnes < 2) return std::vector<int>(std::size_t(std::max(nbColonnes, 0)), std::max(largeurGrille, 0));
    const double w = std::max(0, largeurGrille - 300);
    std::vector<int> v(std::size_t(nbColonnes), arrondiPair(w / (nbColonnes - 1)));
    v.front() = v.back() = arrondiPair(w / (2.0 * (nbColonnes - 1)));
    return v;
}

std::array<int, 2> LargeursJour(int largeurGrille) {
    const double w2 = std::max(0, largeurGrille - 300);
    return {arrondiPair(w2 / 6), arrondiPair(w2 * 5 / 6)};
}

QDate LundiDe(const QDate& date) { return date.addDays(1 - Jour(date)); }

// Looks forward from the date, itself included, over seven days, which covers each weekday once.
// With Monday to Friday displayed, a Saturday gives the Monday after it; with no displayed day the
// date comes back unchanged.
QDate PremierJourAffiche(const QDate& date, const Configuration& c) {
    QDate d = date;
    for (int i = 0; i < 7; ++i, d = d.addDays(1))
        if (Dans(Jour(d), c.JoursAffiches)) return d;
    return date;
}

}  // namespace carnet

}  // namespace appointments
