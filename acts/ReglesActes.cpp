/*
 * Works out the values act entry needs from plain text and numbers: a family index becomes a code,
 * a tooth and an age become a proposed coefficient, face bits become letters and back, and tooth
 * ranges become lists. The functions read no control and no table of the database. The one state
 * they share is the family table in EtatDesActes, which ChargeFamillesActes must fill before
 * CodeFamille can answer. An input that matches no rule gives nothing or an empty text, and the
 * caller then decides what stays on screen.
 */
#include "acts/ReglesActes.h"

#include "common/passerelles/FamillesActes.h"
#include "common/textes/Montants.h"
#include "common/passerelles/ReglesPlanBouche.h"
#include "common/textes/Texte.h"
#include "platform/core/Variant.h"
#include "acts/Etat.h"

#include <QHash>
#include <cmath>

namespace acts {

using platform::Variant;

// The common list must hold at least 20 codes, since entries 0 to 19 are read without a size
// check. Slot 20 is a valid index kept blank, so CodeFamille("20") answers with an empty text.
void ChargeFamillesActes() {
    const QStringList& codes = common::CodesTroisLettresFamilles();
    for (int i = 0; i < 20; ++i) EtatDesActes.CodesFamillesActes[i] = codes[i];
    EtatDesActes.CodesFamillesActes[20].clear();
}

namespace {
// Reads the index as a number first, so "9" and " 9 " both give 9. A value with a fraction gives
// nothing instead of being rounded to a neighbouring family.
std::optional<long long> indexFamille(const QString& famindex) {
    const auto d = Variant(famindex.trimmed()).tryDouble();
    if (!d || *d != std::floor(*d)) return std::nullopt;
    return static_cast<long long>(*d);
}
}  // namespace

QString CodeFamille(const QString& famindex) {
    const auto i = indexFamille(famindex);
    // The bounds protect the 21-slot array; change them together with its size.
    if (!i || *i < 0 || *i > 20) return {};
    return EtatDesActes.CodesFamillesActes[*i];
}

bool FamilleMultiDents(const QString& famindex) {
    const auto i = indexFamille(famindex);
    // An index that can't be read counts as a multi-tooth family here, whereas CodeFamille gives
    // an empty code for it. RegleSaisieDents relies on this to open the range fields when no
    // family is known.
    return !i || *i == 9 || *i == 10;
}

bool EstEnfant(int age) { return age != 0 && age < 13; }

bool EstNombre(const QString& texte) { return platform::parseNumber(texte).has_value(); }

// The family picks the rule, then the tooth's first character tells permanent (1-4) from deciduous
// (5-8) and the second gives its place in the quadrant. `dent` must come without leading blanks,
// as DentDuBouton returns it: " 16" would show no leading digits and be handled as a tooth outside
// 11-48.
std::optional<QString> CalculeCoefficientPropose(const QString& codeFamille, const QString& dent,
                                                 const QString& coefficient, bool deuxiemeExtraction, int age) {
    const bool enfant = EstEnfant(age);
    const QChar q = dent.isEmpty() ? QChar() : dent.at(0);
    const QChar p = dent.size() < 2 ? QChar() : dent.at(1);
    auto dans = [](QChar c, const char* liste) { return !c.isNull() && QByteArray(liste).contains(char(c.unicode())); };

    if (codeFamille == QLatin1String("EXT")) {
        // The value of the tooth's leading digits.
        int n = 0;
        while (n < dent.size() && common::EstChiffre(dent.at(n))) ++n;
        // Only the digits before the first other character count, so a list such as "14-15" is
        // judged by tooth 14. No leading digit gives 0, which falls to the flat values further
        // down.
        const long long v = n ? dent.left(n).toLongLong() : 0;
        if (v >= 11 && v <= 48) {
            const auto c = Variant(coefficient).tryDouble();
            if (!c) return std::nullopt;
            // The whole number serves only the comparison with 10; the halving below uses the
            // unrounded coefficient. A first extraction at 6 is raised to 10 and one at 16 is left
            // alone; a second extraction at 10 gives 5 and one at 16 gives 8.
            const long long entier = *Variant(*c).tryLong();
            if (!deuxiemeExtraction) {
                if (entier <= 10) return QStringLiteral("10");
                return std::nullopt;
            }
            if (entier <= 10) return QStringLiteral("5");
            return Variant(*c / 2).toText();
        }
        // Deciduous teeth and a blank tooth end here, with values that don't depend on the
        // coefficient in the box.
        return deuxiemeExtraction ? QStringLiteral("4") : QStringLiteral("8");
    }
    if (codeFamille == QLatin1String("CA1") || codeFamille == QLatin1String("CA2") ||
        codeFamille == QLatin1String("CA3")) {
        // Only a child's tooth outside quadrants 5-8 gets a proposal. An age of 0 is no child, so
        // an unknown age leaves the box as it is.
        if (dans(q, "5678") || !enfant) return std::nullopt;
        if (codeFamille == QLatin1String("CA1")) return QStringLiteral("7");
        if (codeFamille == QLatin1String("CA2")) return QStringLiteral("11");
        return QStringLiteral("18");
    }
    // Age matters only for permanent teeth. Tooth "46" has place 6, outside both lists, so it
    // gives 30 at age 9 and 25 at age 40; deciduous "53" gives 10 and "55" gives 25 whatever the
    // age.
    if (codeFamille == QLatin1String("PUL")) {
        if (dans(q, "5678")) return dans(p, "123") ? QStringLiteral("10") : QStringLiteral("25");
        if (dans(q, "1234")) {
            if (dans(p, "123")) return enfant ? QStringLiteral("12") : QStringLiteral("10");
            if (dans(p, "45")) return enfant ? QStringLiteral("19") : QStringLiteral("15");
            return enfant ? QStringLiteral("30") : QStringLiteral("25");
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString NoteCoefficientPropose(const QString& codeFamille, const QString& dent, const QString& propose,
                               const QString& avant, bool deuxiemeExtraction, int age) {
    const auto p = platform::parseNumber(propose), a = platform::parseNumber(avant);
    // When both texts read as numbers their values are compared, so "10" against "10,00" produces
    // no note. Otherwise the trimmed texts are compared, and a box that was blank does get one.
    if (p && a ? *p == *a : propose.trimmed() == avant.trimmed()) return {};
    const QString d = dent.trimmed();
    const bool lait = !d.isEmpty() && QStringLiteral("5678").contains(d.at(0));
    QString raison;
    // A second extraction takes precedence over a deciduous tooth as the reason. The age is never
    // given for EXT because that rule doesn't use it.
    if (codeFamille == QLatin1String("EXT"))
        raison = deuxiemeExtraction ? QStringLiteral("deuxième extraction du jour")
                 : lait             ? QStringLiteral("dent de lait")
                                    : QString();
    else if (EstEnfant(age) && !lait && !d.isEmpty())
        raison = QStringLiteral("enfant de %1 %2").arg(age).arg(age == 1 ? QLatin1String("an") : QLatin1String("ans"));
    QString note = d.isEmpty() ? QStringLiteral("Sans dent") : QStringLiteral("Dent ") + d;
    if (!raison.isEmpty()) note += QStringLiteral(" (") + raison + QLatin1Char(')');
    note += QStringLiteral(" : coefficient ") + propose + QStringLiteral(" proposé");
    // With a blank box before, the sentence stops at the proposal: "Dent 55 (dent de lait) :
    // coefficient 8 proposé."
    if (!avant.trimmed().isEmpty()) note += QStringLiteral(" au lieu de ") + avant.trimmed();
    return note + QLatin1Char('.');
}

namespace {
// Both directions are filled from one list of the 32 bit combinations, so they can't drift apart.
// The letters must be looked up, not built from the bits: their order varies ("01011" is "mod")
// and the third bit is written "l" in some entries and "p" in others ("ol", "vp"). "ld" is added
// to the reading direction only; "01101" is still written "old".
struct TablesFaces {
    QHash<QString, QString> lettres;  // bits -> letters
    QHash<QString, QString> bits;     // letters -> bits
    TablesFaces() {
        static const char* table[][2] = {{"00000", ""},     {"10000", "v"},    {"01000", "o"},    {"00100", "l"},
                                         {"00010", "m"},    {"00001", "d"},    {"11000", "vo"},   {"10100", "vp"},
                                         {"10010", "mv"},   {"10001", "vd"},   {"01100", "ol"},   {"01010", "mo"},
                                         {"01001", "od"},   {"00110", "mp"},   {"00101", "pd"},   {"00011", "md"},
                                         {"11100", "vol"},  {"11010", "mvo"},  {"11001", "vod"},  {"10110", "mvl"},
                                         {"10101", "vld"},  {"10011", "mvd"},  {"01110", "mol"},  {"01101", "old"},
                                         {"01011", "mod"},  {"00111", "mld"},  {"11110", "mvol"}, {"11101", "vold"},
                                         {"11011", "mvod"}, {"10111", "mvld"}, {"01111", "mold"}, {"11111", "mvold"}};
        for (const auto& r : table) {
            lettres.insert(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
            bits.insert(QString::fromLatin1(r[1]), QString::fromLatin1(r[0]));
        }
        // A letter form the stored acts also hold: the occlusal, lingual and distal faces.
        bits.insert(QStringLiteral("ld"), QStringLiteral("01101"));
    }
};
const TablesFaces& tablesFaces() {
    static const TablesFaces t;
    return t;
}
}  // namespace

// The match is on the whole five-character text. "00000" is found and gives an empty text, which
// is different from nothing: the caller then clears the letters instead of keeping them.
std::optional<QString> LettresDesFaces(const QString& bits) {
    const auto it = tablesFaces().lettres.constFind(bits);
    if (it == tablesFaces().lettres.constEnd()) return std::nullopt;
    return *it;
}

std::optional<QString> BitsDesFaces(const QString& lettres) {
    const auto it = tablesFaces().bits.constFind(lettres);
    if (it == tablesFaces().bits.constEnd()) return std::nullopt;
    return *it;
}

const QStringList& EntreesMatieres() { return common::LibellesMatieresPlanBouche(); }

const QStringList& CodesMatieres() { return common::CodesMatieresPlanBouche(); }

// The position found here is used as the index in the displayed list, so the codes and
// EntreesMatieres must keep the same order. The comparison is case-sensitive.
std::optional<int> IndexMatiere(const QString& code) {
    const int i = CodesMatieres().indexOf(code);
    if (i < 0) return std::nullopt;
    return i;
}

const QStringList& EntreesTeintes() {
    static const QStringList l{QString(), "A1", "A2", "A3", "A3,5", "A4", "B1", "B2", "B3",
                               "B4",      "C1", "C2", "C3", "C4",   "D1", "D2", "D3", "D4"};
    return l;
}

std::optional<QString> EtendFourchette(const QString& debut, const QString& fin) {
    // Button captions carry a leading blank, so " 14" and "16" must both be accepted; they give
    // "14-15-16".
    auto sansBlancsDevant = [](const QString& t) {
        int i = 0;
        while (i < t.size() && t.at(i) == QLatin1Char(' ')) ++i;
        return t.mid(i);
    };
    const auto d = Variant(sansBlancsDevant(debut)).tryLong();
    const auto f = Variant(sansBlancsDevant(fin)).tryLong();
    if (!platform::parseNumber(sansBlancsDevant(debut)) || !platform::parseNumber(sansBlancsDevant(fin)) || !d || !f)
        return std::nullopt;
    QString liste;
    for (long long n = *d; n <= *f; ++n) {
        const QString t = common::AjusteLongueur(QString::number(n), 2);
        liste = liste.isEmpty() ? t : liste + QLatin1Char('-') + t;
    }
    return liste;
}

// The array index is the button's position, in four blocks of eight: 18 to 11, 21 to 28, 48 to 41,
// 31 to 38. Deciduous teeth take the five places nearest the middle of each block, so 51 sits on
// button 7, where 11 is otherwise, and twelve captions stay empty.
std::array<QString, 32> CaptionsDents(bool lait) {
    std::array<QString, 32> c;
    // Fills `nombre` buttons from `premier`, the tooth number moving by `pas`: pose(3, 55, -1, 5)
    // writes 55 down to 51 on buttons 3 to 7.
    auto pose = [&c](int premier, int dent, int pas, int nombre) {
        for (int i = 0; i < nombre; ++i) c[premier + i] = QLatin1Char(' ') + QString::number(dent + pas * i);
    };
    if (!lait) {
        pose(0, 18, -1, 8);
        pose(8, 21, 1, 8);
        pose(16, 48, -1, 8);
        pose(24, 31, 1, 8);
    } else {
        pose(3, 55, -1, 5);
        pose(8, 61, 1, 5);
        pose(19, 85, -1, 5);
        pose(24, 71, 1, 5);
    }
    return c;
}

QString DentDuBouton(const QString& caption) {
    int i = 0;
    while (i < caption.size() && caption.at(i) == QLatin1Char(' ')) ++i;
    return caption.mid(i);
}

QString FormateMontantActe(platform::Currency montant) { return common::FormateMontant(montant, 40, 2).trimmed(); }

}  // namespace acts
