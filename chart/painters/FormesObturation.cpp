/*
 * Reads the shape descriptions built into the program, line by line, into maps of canals, entries,
 * prostheses and filling zones. FormesLivrees loads all the files on first use and only then
 * checks the references between items, so a line may name something described further on or in
 * another file. A line that is unreadable or describes an item twice stops the load with an
 * exception, so a partly read set is never handed out. Afterwards traits turns an entry's name
 * into the lines to draw.
 */
#include "chart/painters/FormesObturation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace chart {

namespace peintres {

namespace {

// Does not return, so code after a call can count on the checked condition. The line number is the
// one an editor shows, counted from 1.
[[noreturn]] void faute(const QString& source, int ligne, const QString& quoi) {
    throw std::runtime_error(
        QStringLiteral("Formes des obturations, %1 ligne %2 : %3").arg(source).arg(ligne).arg(quoi).toStdString());
}

// "a-b" or "a" (with a hyphen or an en dash): the first and last number.
bool paire(const QString& t, int& a, int& b) {
    // "12-15" gives 12 and 15, and "12" gives 12 and 12. The order is not checked here: "15-12"
    // also matches, and the callers refuse it.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s*(?:[-\u2013]\\s*(\\d+))?\\s*$"));
    const auto m = re.match(t);
    if (!m.hasMatch()) return false;
    a = m.captured(1).toInt();
    b = m.captured(2).isEmpty() ? a : m.captured(2).toInt();
    return true;
}

// One horizontal line per row, both ends included: rows 40 to 42 with columns 10 to 15 add three
// lines.
void rangees(std::vector<Trait>& traits, int y1, int y2, int xg, int xd) {
    for (int y = y1; y <= y2; ++y) traits.push_back({xg, y, xd, y});
}

// One item of a canal, appended to its lines; false when the item is in none of the notations.
bool item(const QString& texte, std::vector<Trait>& traits) {
    // Three notations are read: "line (1,2)-(3,4)", "y 40-42 x 10-15" and "40-42: 10-15". The last
    // two mean the same block, rows first and columns second; only the first can describe a
    // slanting line.
    static const QRegularExpression yx(QStringLiteral("^y\\s+(.+?)\\s+x\\s+(.+)$"));
    static const QRegularExpression ligne(QStringLiteral(
        "^line\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)\\s*[-\u2013]\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)$"));
    static const QRegularExpression deuxPoints(QStringLiteral("^([^:]+):\\s*(.+)$"));
    const QString t = texte.trimmed();
    int a, b, c, d;
    if (const auto m = ligne.match(t); m.hasMatch()) {
        traits.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()});
        return true;
    }
    QRegularExpressionMatch m = yx.match(t);
    if (!m.hasMatch()) m = deuxPoints.match(t);
    if (!m.hasMatch() || !paire(m.captured(1), a, b) || !paire(m.captured(2), c, d)) return false;
    // Reversed bounds are refused because reversed rows would silently draw nothing in rangees.
    if (b < a || d < c) return false;
    rangees(traits, a, b, c, d);
    return true;
}

// The tens digit is the quadrant, 1 to 4, and the units digit the place in it, 1 to 8, which makes
// 32 teeth: 36 passes, 19 and 51 do not.
bool dentPermanente(int d) { return d / 10 >= 1 && d / 10 <= 4 && d % 10 >= 1 && d % 10 <= 8; }

// "x a-b, y c-d": a rectangle.
bool rectangle(const QString& t, RectangleForme& r) {
    // Unlike paire, both bounds must be written: "x 30-34, y 10-50". r is filled before its bounds
    // are compared, so it counts only when the result is true.
    static const QRegularExpression re(
        QStringLiteral("^x\\s+(\\d+)\\s*[-\u2013]\\s*(\\d+)\\s*,\\s*y\\s+(\\d+)\\s*[-\u2013]\\s*(\\d+)$"));
    const auto m = re.match(t.trimmed());
    if (!m.hasMatch()) return false;
    r = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

// Bands "rows: run, run; rows: run", appended row by row, the runs of a row as listed.
bool bandes(const QString& texte, std::vector<Trait>& traits) {
    // "40-41: 10-15, 20-25" gives both runs on row 40, then both on row 41. A band without a colon
    // is refused, including the empty one left by a trailing semicolon. Bands already appended
    // stay in traits on failure, which is why the callers throw instead of going on.
    for (const QString& bande : texte.split(QLatin1Char(';'))) {
        const qsizetype deuxPoints = bande.indexOf(QLatin1Char(':'));
        int a, b;
        if (deuxPoints < 0 || !paire(bande.left(deuxPoints), a, b) || b < a) return false;
        std::vector<std::pair<int, int>> runs;
        for (const QString& run : bande.mid(deuxPoints + 1).split(QLatin1Char(','))) {
            int p, q;
            if (!paire(run, p, q) || q < p) return false;
            runs.emplace_back(p, q);
        }
        for (int y = a; y <= b; ++y)
            for (const auto& [p, q] : runs) traits.push_back({p, y, q, y});
    }
    return true;
}

}  // namespace

// A line of the crowns, posts, post-crowns, bridges or X-ray marks; false when it is none of them.
bool FormesObturation::litProthese(const QString& l, const QString& source, int n) {
    // False means only that the line is of another kind, so lit can try the next reader. Once the
    // head matches, a defect in the rest of the line throws.
    static const QRegularExpression tete(QStringLiteral("^(couronne|tenon|richmond|pont|radio)\\s+(\\d\\d)\\s*:(.*)$"));
    const auto m = tete.match(l);
    if (!m.hasMatch()) return false;
    const QString genre = m.captured(1), corps = m.captured(3).trimmed();
    const int dent = m.captured(2).toInt();
    // Throws through faute, so the lines after a call run only for a text that was read.
    const auto illisible = [&] { faute(source, n, QStringLiteral("%1 %2 illisible").arg(genre).arg(dent)); };
    const auto unique = [&](bool present) {
        if (present) faute(source, n, QStringLiteral("%1 %2 déjà décrit").arg(genre).arg(dent));
    };
    if (!dentPermanente(dent)) faute(source, n, QStringLiteral("%1 n'est pas une dent permanente").arg(dent));
    if (genre == QLatin1String("couronne")) {
        // The duplicate check has to come before couronnes_[dent], which creates the entry.
        unique(couronnes_.count(dent));
        if (!bandes(corps, couronnes_[dent])) illisible();
    } else if (genre == QLatin1String("tenon")) {
        unique(tenons_.count(dent));
        RectangleForme r{};
        if (!rectangle(corps, r)) illisible();
        tenons_[dent] = r;
    } else if (genre == QLatin1String("richmond")) {
        unique(richmonds_.count(dent));
        static const QRegularExpression tenon(QStringLiteral("^tenon\\s+sans\\s+(\\d+)$"));
        std::vector<BlocRichmond> blocs;
        // The blocks keep the order of the text: "couronne, tenon sans 5" gives the crown, then
        // the post with 5 of its rows left out. Whether that crown and post exist is checked
        // later, in verifie.
        for (const QString& b : corps.split(QLatin1Char(','))) {
            if (b.trimmed() == QLatin1String("couronne")) {
                blocs.push_back({true, 0});
            } else if (const auto t = tenon.match(b.trimmed()); t.hasMatch()) {
                blocs.push_back({false, t.captured(1).toInt()});
            } else {
                illisible();
            }
        }
        richmonds_[dent] = std::move(blocs);
    } else if (genre == QLatin1String("pont")) {
        unique(ponts_.count(dent));
        static const QRegularExpression piece(QStringLiteral("^(droit|gauche|barre)\\s+(.*)$"));
        PiecesPont p;
        // Pieces are separated by semicolons because a rectangle contains a comma itself. Each
        // piece may appear once, in whatever order, and one that is not described stays empty; a
        // body with no piece at all is refused.
        for (const QString& i : corps.split(QLatin1Char(';'))) {
            const auto t = piece.match(i.trimmed());
            RectangleForme r{};
            if (!t.hasMatch() || !rectangle(t.captured(2), r)) illisible();
            std::optional<RectangleForme>& cible = t.captured(1) == QLatin1String("droit")    ? p.droit
                                                   : t.captured(1) == QLatin1String("gauche") ? p.gauche
                                                                                              : p.barre;
            if (cible) illisible();
            cible = r;
        }
        ponts_[dent] = p;
    } else {
        unique(radios_.count(dent));
        static const QRegularExpression centre(QStringLiteral("^(\\d+)\\s*,\\s*(\\d+)$"));
        const auto c = centre.match(corps);
        if (!c.hasMatch()) illisible();
        radios_[dent] = {c.captured(1).toInt(), c.captured(2).toInt()};
    }
    return true;
}

// A line of the cavity filling zones; false when it is none.
bool FormesObturation::litZone(const QString& l, const QString& source, int n) {
    // The head gives the tooth and one letter, as in "zone 36g". The body is either a cut such as
    // "rangs 40-60, bord 20", resolved later against the crown, or the bands themselves.
    static const QRegularExpression tete(QStringLiteral("^zone\\s+(\\d\\d)([gdc])\\s*:(.*)$"));
    static const QRegularExpression coupe(
        QStringLiteral("^rangs\\s+(\\d+)\\s*[-\u2013]\\s*(\\d+)\\s*,\\s*(bords?)\\s+(\\d+)(?:\\s*[-\u2013]\\s*(\\d+))?$"));
    const auto m = tete.match(l);
    if (!m.hasMatch()) return false;
    ZoneCavite z;
    z.dent = m.captured(1).toInt();
    z.zone = m.captured(2).at(0).toLatin1();
    const QString nom = m.captured(1) + m.captured(2);
    if (!dentPermanente(z.dent)) faute(source, n, QStringLiteral("%1 n'est pas une dent permanente").arg(z.dent));
    if (zones_.count({z.dent, z.zone})) faute(source, n, QStringLiteral("zone %1 déjà décrite").arg(nom));
    const QString corps = m.captured(3).trimmed();
    if (const auto c = coupe.match(corps); c.hasMatch()) {
        z.coupee = true;
        z.y1 = c.captured(1).toInt();
        z.y2 = c.captured(2).toInt();
        z.bord1 = c.captured(4).toInt();
        // A single edge is copied into bord2, so the order test below also holds for side zones.
        z.bord2 = c.captured(5).isEmpty() ? z.bord1 : c.captured(5).toInt();
        // A side zone has one edge, the centre two, left before right.
        const bool deux = c.captured(3) == QLatin1String("bords");
        // The word, the letter and the number of edges must agree. "bords 20-35" is accepted for a
        // zone c and refused for g or d; "bord 20" is the reverse; "bords 20" and "bord 20-35" are
        // refused for all three.
        if (z.y2 < z.y1 || deux != (z.zone == 'c') || deux == c.captured(5).isEmpty() || z.bord2 < z.bord1)
            faute(source, n, QStringLiteral("zone %1 illisible").arg(nom));
    } else if (!bandes(corps, z.traits)) {
        faute(source, n, QStringLiteral("zone %1 illisible").arg(nom));
    }
    zones_[{z.dent, z.zone}] = std::move(z);
    return true;
}

// Adds to what is already held, so it can be called once per file, and duplicates are found across
// files too. Blank lines and lines starting with # are skipped.
void FormesObturation::lit(const QString& texte, const QString& source) {
    static const QRegularExpression canal(
        QStringLiteral("^canal\\s+((\\d\\d)[a-z]+)\\s*(?:Dent\\((\\d\\d)\\))?\\s*:(.*)$"));
    static const QRegularExpression entree(
        QStringLiteral("^entree\\s+(Obturation([123])faceDent(\\d\\d))\\s*:\\s*(?:appelle\\s+(\\S+)|(.*))$"));
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    for (int n = 0; n < lignes.size(); ++n) {
        const QString l = lignes[n].trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        if (const auto m = canal.match(l); m.hasMatch()) {
            CanalObturation c;
            c.etiquette = m.captured(1);
            c.dent = m.captured(2).toInt();
            // The tooth comes from the first two digits of the label; the optional Dent(..) only
            // repeats it and must agree.
            if (!m.captured(3).isEmpty() && m.captured(3).toInt() != c.dent)
                faute(source, n + 1, QStringLiteral("le canal %1 est dessiné sur une autre dent").arg(c.etiquette));
            for (const QString& i : m.captured(4).split(QLatin1Char(';')))
                if (!item(i, c.traits))
                    faute(source, n + 1, QStringLiteral("élément illisible « %1 »").arg(i.trimmed()));
            if (canaux_.count(c.etiquette))
                faute(source, n + 1, QStringLiteral("le canal %1 est déjà décrit").arg(c.etiquette));
            canaux_[c.etiquette] = std::move(c);
            continue;
        }
        // An entry either draws a list of canals or calls another entry by name, as in "appelle
        // Obturation1faceDent36". The first form fills dessine, the second appelle, and an entry
        // with neither is refused.
        if (const auto m = entree.match(l); m.hasMatch()) {
            EntreeObturation e;
            e.nom = m.captured(1);
            e.canaux = m.captured(2).toInt();
            e.dent = m.captured(3).toInt();
            e.appelle = m.captured(4);
            if (e.appelle.isEmpty()) {
                for (const QString& c : m.captured(5).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    e.dessine << c.trimmed();
                if (e.dessine.isEmpty()) faute(source, n + 1, QStringLiteral("l'entrée %1 ne dessine rien").arg(e.nom));
            }
            if (entrees_.count(e.nom)) faute(source, n + 1, QStringLiteral("l'entrée %1 est déjà décrite").arg(e.nom));
            entrees_[e.nom] = std::move(e);
            continue;
        }
        // The two readers return false when the head is not theirs, so only a line that nobody
        // recognises reaches the fault below.
        if (litProthese(l, source, n + 1)) continue;
        if (litZone(l, source, n + 1)) continue;
        faute(source, n + 1, QStringLiteral("ligne illisible « %1 »").arg(l));
    }
}

// To be called once all the files are read, since it follows references between items; traits
// relies on what it has checked.
void FormesObturation::verifie() const {
    const auto manque = [](const QString& entree, const QString& quoi) {
        throw std::runtime_error(QStringLiteral("Formes des obturations, entrée %1 : %2 manque sur sa dent")
                                     .arg(entree, quoi)
                                     .toStdString());
    };
    // A post-crown draws the crown and the post of its own tooth, and leaves out fewer rows than its post has.
    for (const auto& [dent, blocs] : richmonds_)
        for (const BlocRichmond& b : blocs) {
            const QString nom = QStringLiteral("richmond %1").arg(dent);
            if (b.couronne && !couronnes_.count(dent))
                throw std::runtime_error(QStringLiteral("Formes, %1 : couronne absente").arg(nom).toStdString());
            if (!b.couronne) {
                const auto t = tenons_.find(dent);
                // A post on rows 10 to 50 has 41 rows and a difference of 40: leaving out 40 still
                // keeps one row and passes, leaving out 41 does not.
                if (t == tenons_.end() || b.sans > t->second.y2 - t->second.y1)
                    throw std::runtime_error(
                        QStringLiteral("Formes, %1 : tenon absent ou trop court").arg(nom).toStdString());
            }
        }
    for (const auto& [nom, e] : entrees_) {
        if (!e.appelle.isEmpty()) {
            const auto it = entrees_.find(e.appelle);
            // The called entry must exist, be on the same tooth and draw for itself. Calls are
            // thus one level deep, which rules out loops and lets traits follow a single step.
            if (it == entrees_.end() || it->second.dent != e.dent || !it->second.appelle.isEmpty())
                manque(nom, QStringLiteral("l'entrée appelée ") + e.appelle);
            continue;
        }
        for (const QString& c : e.dessine) {
            const auto it = canaux_.find(c);
            // A canal of another tooth is refused as if it were absent, since its lines are in
            // that other tooth's picture.
            if (it == canaux_.end() || it->second.dent != e.dent) manque(nom, QStringLiteral("le canal ") + c);
        }
    }
}

// Joins the lines of the entry's canals in the order listed, after following its call if it has
// one. An unknown name gives an empty list; a canal that is not described would throw from at,
// which verifie excludes beforehand.
std::vector<Trait> FormesObturation::traits(const QString& nom) const {
    std::vector<Trait> t;
    auto it = entrees_.find(nom);
    if (it != entrees_.end() && !it->second.appelle.isEmpty()) it = entrees_.find(it->second.appelle);
    if (it == entrees_.end()) return t;
    for (const QString& c : it->second.dessine) {
        const auto& traits = canaux_.at(c).traits;
        t.insert(t.end(), traits.begin(), traits.end());
    }
    return t;
}

const FormesObturation& FormesLivrees() {
    // Built at the first call and kept until the program ends, so references into it stay valid.
    // If reading throws, nothing is kept and the next call starts again.
    static const FormesObturation formes = [] {
        FormesObturation f;
        QDir dossier(QStringLiteral(":/formes"));
        const QStringList fichiers = dossier.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        // Without this test an absent resource folder would pass as an empty set, because verifie
        // finds nothing to object to when there are no entries.
        if (fichiers.isEmpty()) throw std::runtime_error("Formes des obturations absentes du programme");
        for (const QString& nom : fichiers) {
            QFile fichier(dossier.filePath(nom));
            if (!fichier.open(QIODevice::ReadOnly))
                throw std::runtime_error(("Formes des obturations illisibles : " + nom).toStdString());
            f.lit(QString::fromUtf8(fichier.readAll()), nom);
        }
        f.verifie();
        return f;
    }();
    return formes;
}

}  // namespace peintres

}  // namespace chart
