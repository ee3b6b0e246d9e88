/*
 * Turns an act's kind, tooth field and faces into an ordered list of drawing calls; nothing is
 * painted here. CalculeDessinsActe finds the kind in a table whose code selects the treatment: a
 * bridge, a pillar, one call on the tooth, or a cavity whose zones come from CalculeZonesCavite.
 * Bridges are worked out from tooth numbers within a quadrant and from chart positions across the
 * midline. Text that is not a recognised tooth is reported in `anomalie`, and the calls that can
 * still be worked out for a bridge are kept.
 */
#include "chart/DessinsActes.h"

#include "chart/painters/Peintres.h"
#include "common/textes/Texte.h"

#include <QStringList>
#include <array>
#include <map>

namespace chart {

namespace {

const QString kGauche = QStringLiteral("Composite1faceg");
const QString kDroite = QStringLiteral("Composite1faced");
const QString kCentre = QStringLiteral("Composite1facec");

bool estDent(const QString& t) { return peintres::DentExacte(t).has_value(); }

// The whole number at the start of a text, as the loaders' number reading takes it ("14-" gives 14).
int valeur(const QString& t) {
    // Leading blanks are skipped and reading stops at the first other character, so "-5" gives 0,
    // as does a text without digits.
    int n = 0, i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char(' ')) ++i;
    bool lu = false;
    for (; i < t.size() && common::EstChiffre(t.at(i)); ++i) {
        n = n * 10 + (t.at(i).unicode() - u'0');
        lu = true;
        // Stopping past 100000 keeps n far below the int limit, however long the digits run.
        if (n > 100000) break;
    }
    return lu ? n : 0;
}

int quadrant(int dent) { return dent / 10; }
// Quadrants 1 and 2 form arch 1, quadrants 3 and 4 arch 2.
int arcade(int dent) { return quadrant(dent) <= 2 ? 1 : 2; }

// The teeth of an arch from left to right, as the chart shows them.
std::vector<int> ordreArcade(int arc) {
    // Arch 1 gives 18 to 11 then 21 to 28; arch 2 gives 48 to 41 then 31 to 38. In the left half
    // the numbers fall from left to right, which is why plain counting cannot cross the midline.
    std::vector<int> o;
    const int gauche = arc == 1 ? 1 : 4, droite = arc == 1 ? 2 : 3;
    for (int k = 8; k >= 1; --k) o.push_back(gauche * 10 + k);
    for (int k = 1; k <= 8; ++k) o.push_back(droite * 10 + k);
    return o;
}
// Index from 0 to 15 in the chart's order: 11 is at 7 and 21 at 8. A recognised tooth is always
// found, so bridges uses the result as an index without testing for -1.
int position(int dent) {
    const auto o = ordreArcade(arcade(dent));
    for (int i = 0; i < int(o.size()); ++i)
        if (o[std::size_t(i)] == dent) return i;
    return -1;
}

// The end piece of a bridge end whose bridge goes on towards the chart's left or right.
QString piece(bool versLaGauche) {
    return versLaGauche ? QStringLiteral("TraceBridgeCoteGauche") : QStringLiteral("TraceBridgeCoteDroit");
}
// The end pieces by quadrant alone (the first tooth of a range written lower number first).
QString pieceDuPremier(int d) {
    // In quadrants 1 and 4 higher numbers lie further left, so the bridge 14-16 goes on to the
    // left of 14. In quadrants 2 and 3 it goes on to the right.
    const int q = quadrant(d);
    return q == 1 || q == 4 ? QStringLiteral("TraceBridgeCoteGauche") : QStringLiteral("TraceBridgeCoteDroit");
}
QString pieceDuDernier(int d) {
    const int q = quadrant(d);
    return q == 1 || q == 4 ? QStringLiteral("TraceBridgeCoteDroit") : QStringLiteral("TraceBridgeCoteGauche");
}

// With `inter` the ends are treated like the teeth between them, each getting a picture and a
// crown. Otherwise the ends get end pieces and only the teeth between get a picture and a bar.
void bridges(const QString& champ, DessinsActe& r, bool inter) {
    // The separator is not looked at. A field of two characters gives the same tooth as first and
    // last.
    const QString premierTexte = champ.left(2), dernierTexte = champ.right(2);
    const auto premier = peintres::DentExacte(premierTexte), dernier = peintres::DentExacte(dernierTexte);
    auto ajoute = [&](const QString& appel, int dent) { r.appels.push_back({appel, QString::number(dent)}); };
    auto element = [&](int dent) {
        // The picture load must come first: it replaces the tooth's picture and would wipe out a
        // crown or bar drawn before it.
        ajoute(QStringLiteral("ChargeImageBridges"), dent);
        ajoute(inter ? QStringLiteral("Couronne") : QStringLiteral("TraceBarreBridge"), dent);
    };
    if (premier && dernier && quadrant(*premier) != quadrant(*dernier)) {
        if (arcade(*premier) != arcade(*dernier)) {
            // No chart order joins two arches: the ends alone.
            if (inter) {
                element(*premier);
                element(*dernier);
            } else {
                ajoute(pieceDuPremier(*premier), *premier);
                ajoute(pieceDuDernier(*dernier), *dernier);
            }
            r.anomalie = QStringLiteral("Bridge sur deux arcades : extrémités seules");
            return;
        }
        // Across the midline: the teeth between the ends in the chart's order.
        const auto ordre = ordreArcade(arcade(*premier));
        // For "12-22" pa is 6 and pb is 9: inter draws 12, 11, 21 and 22, while a bridge puts the
        // right piece on 12, the left piece on 22 and bars on 11 and 21.
        const int pa = position(*premier), pb = position(*dernier);
        if (inter) {
            const int pas = pa < pb ? 1 : -1;
            // The end test follows the drawing so that the last tooth is included, in either
            // direction.
            for (int p = pa;; p += pas) {
                element(ordre[std::size_t(p)]);
                if (p == pb) break;
            }
            return;
        }
        ajoute(piece(pb < pa), *premier);
        ajoute(piece(pa < pb), *dernier);
        const int pas = pa < pb ? 1 : -1;
        // Both ends are left out, as they already have their pieces. pa and pb differ because the
        // quadrants do, so the walk reaches pb.
        for (int p = pa + pas; p != pb; p += pas) element(ordre[std::size_t(p)]);
        return;
    }
    // No return here: the end that was recognised is still used below.
    if (!premier || !dernier) r.anomalie = QStringLiteral("Dent non reconnue : « %1 »").arg(champ);
    if (inter) {
        if (!premier) return;
        if (champ.size() > 2) {
            // "14-16" draws 14, 15 and 16; "16-14" draws nothing. The last text may be no tooth,
            // as in "16-19", where 16, 17 and 18 are drawn and the filter drops 19.
            for (int k = *premier; k <= valeur(dernierTexte); ++k)
                if (estDent(QString::number(k))) element(k);
        } else {
            element(*premier);
        }
        return;
    }
    if (premier) ajoute(pieceDuPremier(*premier), *premier);
    if (dernier) {
        ajoute(pieceDuDernier(*dernier), *dernier);
        // "14-17" gives bars on 15 and 16. The tooth filter matters when the first text is not a
        // tooth: "9-12" starts at 10, which is skipped, and draws 11.
        for (int k = valeur(premierTexte) + 1; k <= *dernier - 1; ++k)
            if (estDent(QString::number(k))) element(k);
    }
}

}  // namespace

// The order of the letters counts: "ol" is in the table, "lo" is not. The order of the zones
// counts too, as it becomes the order of the calls.
std::vector<QString> CalculeZonesCavite(int nombreFaces, const QString& laface) {
    using Z = std::vector<QString>;
    static const std::map<QString, Z> une = {{QStringLiteral("v"), {kCentre}},
                                             {QStringLiteral("o"), {kGauche}},
                                             {QStringLiteral("l"), {kCentre}},
                                             {QStringLiteral("m"), {kDroite}},
                                             {QStringLiteral("d"), {kDroite}}};
    static const std::map<QString, Z> deux = {
        {QStringLiteral("ol"), {kDroite, kCentre}}, {QStringLiteral("od"), {kGauche, kCentre}},
        {QStringLiteral("vo"), {kCentre, kDroite}}, {QStringLiteral("mo"), {kCentre, kDroite}},
        {QStringLiteral("pd"), {kGauche, kCentre}}, {QStringLiteral("md"), {kGauche, kDroite}},
        {QStringLiteral("mp"), {kDroite, kCentre}}, {QStringLiteral("vd"), {kGauche, kCentre}},
        {QStringLiteral("mv"), {kGauche, kCentre}}, {QStringLiteral("vp"), {kGauche, kCentre}}};
    static const std::map<QString, Z> trois = {
        {QStringLiteral("mvo"), {kDroite, kCentre, kGauche}}, {QStringLiteral("mvl"), {kGauche, kCentre, kDroite}},
        {QStringLiteral("mvd"), {kCentre, kDroite, kGauche}}, {QStringLiteral("vol"), {kCentre, kDroite, kGauche}},
        {QStringLiteral("vod"), {kGauche, kCentre, kDroite}}, {QStringLiteral("old"), {kGauche, kDroite, kCentre}},
        {QStringLiteral("mol"), {kDroite, kCentre, kGauche}}};
    // Any number other than 1 or 2 uses the table of three faces.
    const std::map<QString, Z>& table = nombreFaces == 1 ? une : nombreFaces == 2 ? deux : trois;
    const auto it = table.find(laface);  // QString's operator< compares exactly
    if (it != table.end()) return it->second;
    // Three unlisted faces fill all the zones, whereas one or two unlisted faces give no zone and
    // so no drawing.
    return nombreFaces == 3 ? Z{kGauche, kCentre, kDroite} : Z{};
}

DessinsActe CalculeDessinsActe(const QString& typeActe, const QString& numerosDent, const QString& laface) {
    DessinsActe r;
    const QString& champ = numerosDent;
    // The field is checked once before anything is added, so a cavity of several zones is drawn
    // whole or not at all.
    auto surLaDent = [&](const QStringList& appels) {
        if (!estDent(champ)) {
            r.anomalie = QStringLiteral("Dent non reconnue : « %1 »").arg(champ);
            return;
        }
        for (const QString& a : appels) r.appels.push_back({a, champ});
    };
    struct Sorte {
        const char* type;
        bool couleur;
        int code;  // 0 bridges, 1 inter, 2 pilier, 3 one call on the tooth, 4-6 cavities of 1-3 faces
        // Read for code 3 alone; the other codes choose their calls themselves.
        const char* appel;
    };
    static const Sorte sortes[] = {
        {"Bridges", true, 0, nullptr},
        {"Inter de Bridges", true, 1, nullptr},
        {"Pilier de Bridges", true, 2, nullptr},
        {"Extractions", false, 3, "ChargeImageExtractions"},
        {"Incluses", false, 3, "ChargeImageIncluses"},
        {"Radios", true, 3, "TraceRadio"},
        {"Couronnes", true, 3, "Couronne"},
        {"Tenons", true, 3, "Tenon"},
        {"Inlays", true, 3, "Tenon"},
        {"Implants", false, 3, "ChargeImageImplants"},
        {"Obturation 1 canal", true, 3, "Obturation1face"},
        {"Obturation 2 canaux", true, 3, "Obturation2face"},
        {"Obturation 3 canaux", true, 3, "Obturation3face"},
        {"Richmonds", true, 3, "Richmond"},
        {"Agénésies", false, 3, "ChargeImageAgenesie"},
        {"Cavité 1 Face", true, 4, nullptr},
        {"Cavité 2 Faces", true, 5, nullptr},
        {"Cavité 3 Faces", true, 6, nullptr},
    };
    for (const Sorte& s : sortes) {
        // The names hold accents, so they must be decoded as UTF-8 to equal the act's text.
        if (typeActe != QString::fromUtf8(s.type)) continue;
        // Set before the tooth is checked, so it can be true with an empty list of calls.
        r.enCouleur = s.couleur;
        switch (s.code) {
            case 0: bridges(champ, r, false); break;
            case 1: bridges(champ, r, true); break;
            case 2:
                // Only the first two characters count: "14-16" puts one crown on 14.
                if (estDent(champ.left(2)))
                    r.appels.push_back({QStringLiteral("Couronne"), champ.left(2)});
                else
                    r.anomalie = QStringLiteral("Dent non reconnue : « %1 »").arg(champ);
                break;
            case 3: surLaDent({QString::fromUtf8(s.appel)}); break;
            default: {
                // Codes 4, 5 and 6 become 1, 2 and 3 faces. When no zone comes back the tooth is
                // not checked either, so `anomalie` stays empty.
                const auto zones = CalculeZonesCavite(s.code - 3, laface);
                if (!zones.empty()) surLaDent(QStringList(zones.begin(), zones.end()));
            }
        }
        return r;
    }
    return r;
}

}  // namespace chart
