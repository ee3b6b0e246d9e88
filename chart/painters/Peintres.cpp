/*
 * Turns a tooth text and a colour text into one drawing act on a tooth's canvas and reports how it
 * ended. The public entries pick a shape and go through one shared path: tooth text, colour text,
 * registry lookup, canvas, painter, flush. The registry, the flag that says it was filled and the
 * set of shapes already reported missing live in EtatDuPlanBouche, so they are shared by all
 * callers. The registry fills itself on the first call of Registre(), so no set-up call is needed
 * before an entry is used.
 */
#include "chart/painters/Peintres.h"

#include "chart/Etat.h"
#include "common/programme/clsLogger.h"
#include "common/textes/Texte.h"
#include "platform/core/Variant.h"
#include "common/programme/EtatCommun.h"

#include <QLocale>
#include <cstdint>

#include <array>
#include <limits>

namespace chart {

namespace peintres {

namespace {

// The 32 teeth in the order the dispatchers compare them.
constexpr std::array<int, 32> kDents = {48, 47, 46, 45, 44, 43, 42, 41, 38, 37, 36, 35, 34, 33, 32, 31,
                                        28, 27, 26, 25, 24, 23, 22, 21, 18, 17, 16, 15, 14, 13, 12, 11};

bool estMolaireHaute(int d) { return (d >= 16 && d <= 18) || (d >= 26 && d <= 28); }
bool estMolaireBasse(int d) { return (d >= 36 && d <= 38) || (d >= 46 && d <= 48); }

// What the trace file was already told, so that it is told once.
std::set<std::pair<Forme, int>>& dejaSignales() { return EtatDuPlanBouche.PeintresSignales; }

void tracePeintres(const QString& message, const QString& peintre, const QString& detail = QString()) {
    common::EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("PlanBouche"));
    common::EtatDuCommun.JournalAppli->IUPrint(2, message, {platform::Variant(peintre), platform::Variant(detail)});
}

void InstallePeintresLivres(RegistrePeintres& r) {
    // The painter sets of the program register here, one call each.
    InstalleObturations(r);
    InstalleProtheses(r);
    InstalleComposites(r);
}

// Runs the shape's painter of the tooth: the common end of every entry.
Resultat peint(PlancheDents& planche, Forme forme, int dent, const QString& varCouleur) {
    // The colour is tested before the registry, so a refused colour ends here without a trace
    // line, even for a shape that has no painter.
    const auto couleur = ConvertitCouleur(varCouleur);
    if (!couleur) return Resultat::CouleurRefusee;
    const Peintre* p = Registre().trouve(forme, dent);
    if (!p) {
        // insert() gives true in second only for a pair not yet in the set, so redrawing the same
        // tooth does not repeat the message.
        if (dejaSignales().insert({forme, dent}).second)
            tracePeintres(QStringLiteral("Aucun dessin pour cette forme"), NomPeintre(forme, dent));
        return Resultat::SansPeintre;
    }
    ToothCanvas* toile = planche.dent(dent);
    if (!toile) return Resultat::PasDeDent;
    Resultat r = Resultat::Dessine;
    // Exceptions stop here and become Echec, so that a caller running several acts in a row can go
    // on to the next one.
    try {
        (*p)(*toile, *couleur);
    } catch (const std::exception& e) {
        tracePeintres(QStringLiteral("Dessin interrompu"), NomPeintre(forme, dent), QString::fromUtf8(e.what()));
        r = Resultat::Echec;
    } catch (...) {
        tracePeintres(QStringLiteral("Dessin interrompu"), NomPeintre(forme, dent));
        r = Resultat::Echec;
    }
    // Reached after a failure too, so the lines drawn before the painter stopped are still shown.
    toile->flush();
    return r;
}

// The tooth is read before the colour: when both texts are bad the result is PasDeDent, not
// CouleurRefusee.
Resultat entree(PlancheDents& planche, Forme forme, const QString& numeroDent, const QString& varCouleur) {
    const auto dent = DentExacte(numeroDent);
    if (!dent) return Resultat::PasDeDent;
    return peint(planche, forme, *dent, varCouleur);
}

}  // namespace

QString NomPeintre(Forme forme, int dent) {
    static const char* const noms[] = {"Couronne",
                                       "Tenon",
                                       "Richmond",
                                       "Obturation1face",
                                       "Obturation2face",
                                       "Obturation3face",
                                       "Composite1faceg",
                                       "Composite1faced",
                                       "Composite1facec",
                                       "TraceBridgeCoteGauche",
                                       "TraceBridgeCoteDroit",
                                       "TraceBarreBridge",
                                       "TraceRadio"};
    // The enum value is the index, so the names above must keep the order of Forme, and a new
    // shape needs its name at the same place.
    const QString nom = QString::fromUtf8(noms[static_cast<int>(forme)]);
    // Relies on the bridge and X-ray shapes standing last in Forme: from BridgeCoteGauche on, the
    // name takes a space ("TraceRadio 36"), before it "Dent" ("CouronneDent36").
    if (forme >= Forme::BridgeCoteGauche) return nom + QLatin1Char(' ') + QString::number(dent);
    return nom + QStringLiteral("Dent") + QString::number(dent);
}

std::optional<int> DentExacte(const QString& numeroDent) {
    if (numeroDent.size() != 2) return std::nullopt;
    for (int d : kDents)
        if (numeroDent == QString::number(d)) return d;
    return std::nullopt;
}

// QLocale() is the program's default locale at the time of the call, so the separator accepted
// follows it: with a comma, "12,5" is read and "12.5" is refused.
std::optional<Couleur> ConvertitCouleur(const QString& varCouleur) { return ConvertitCouleur(varCouleur, QLocale()); }

// Reads by hand, in order, a minus, whole digits, and a separator with its fraction, then rounds
// the magnitude and applies the sign last. With a decimal comma "12,5" gives 12, "13,5" gives 14,
// "12,51" gives 13 and "-13,5" gives -14.
std::optional<Couleur> ConvertitCouleur(const QString& varCouleur, const QLocale& locale) {
    const QString t = varCouleur.trimmed();
    const QString virgule = locale.decimalPoint();
    qsizetype i = 0;
    const bool negatif = t.startsWith(QLatin1Char('-'));
    if (negatif) ++i;
    // The whole part, kept exact up to well past the 32-bit range.
    std::int64_t entier = 0;
    bool chiffres = false;
    for (; i < t.size() && common::EstChiffre(t[i]); ++i) {
        chiffres = true;
        // Once the value reaches 2^40 further digits are read but not added. It cannot overflow 64
        // bits that way, and it is already far enough out of range for the final test to refuse
        // it.
        if (entier < (std::int64_t(1) << 40)) entier = entier * 10 + (t[i].unicode() - '0');
    }
    // The fraction decides the rounding: above a half up, below down, an exact half to the even neighbour.
    int arrondi = 0;  // -1 below a half, 0 none, 1 exact half, 2 above a half
    if (!virgule.isEmpty() && t.mid(i, virgule.size()) == virgule) {
        i += virgule.size();
        bool premier = true, resteNonNul = false;
        int premierChiffre = 0;
        for (; i < t.size() && common::EstChiffre(t[i]); ++i) {
            chiffres = true;
            const int d = t[i].unicode() - '0';
            if (premier)
                premierChiffre = d;
            else if (d != 0)
                resteNonNul = true;
            premier = false;
        }
        // The first decimal decides except when it is 5, where any later non-zero digit tips it
        // above the half: "0,50" gives 1, "0,501" gives 2, "0,49" gives -1.
        if (!premier)
            arrondi = premierChiffre > 5 || (premierChiffre == 5 && resteNonNul) ? 2
                      : premierChiffre == 5                                      ? 1
                      : premierChiffre > 0 || resteNonNul                        ? -1
                                                                                 : 0;
    }
    // At least one digit is needed on either side of the separator, so "-" and "," are refused
    // while "5," and ",5" are read. Anything left after the number, such as a second separator,
    // refuses the whole text.
    if (!chiffres || i != t.size()) return std::nullopt;
    if (arrondi == 2 || (arrondi == 1 && entier % 2 != 0)) ++entier;
    const std::int64_t valeur = negatif ? -entier : entier;
    // Tested after rounding, since rounding can leave the range: "2147483647,5" goes up to the
    // even 2147483648 and is refused.
    if (valeur < std::numeric_limits<Couleur>::min() || valeur > std::numeric_limits<Couleur>::max())
        return std::nullopt;
    return static_cast<Couleur>(valeur);
}

void RegistrePeintres::enregistre(Forme forme, int dent, Peintre peintre) {
    // A second painter for the same shape and tooth replaces the first, so the order of the
    // installers matters if two of them register the same pair.
    peintres_[{forme, dent}] = std::move(peintre);
}

void RegistrePeintres::enregistreToutes(Forme forme,
                                        const std::function<void(ToothCanvas&, Couleur, int dent)>& peintre) {
    for (int d : kDents) enregistre(forme, d, [peintre, d](ToothCanvas& t, Couleur c) { peintre(t, c, d); });
}

// The pointer leads into the map. It stays valid while other painters are added, but not after
// vide().
const Peintre* RegistrePeintres::trouve(Forme forme, int dent) const {
    const auto it = peintres_.find({forme, dent});
    return it == peintres_.end() ? nullptr : &it->second;
}

void RegistrePeintres::vide() { peintres_.clear(); }

RegistrePeintres& Registre() {
    // Must stay a reference: the alias painters of the fillings keep the address of the registry
    // they were installed in and look up their target there at each drawing.
    RegistrePeintres& r = EtatDuPlanBouche.Peintres;
    if (!EtatDuPlanBouche.PeintresLivresInstalles) {
        // Set before the installers run, so that one of them calling Registre() gets the registry
        // back instead of starting the installation again.
        EtatDuPlanBouche.PeintresLivresInstalles = true;
        InstallePeintresLivres(r);
    }
    return r;
}

void ReinitialiseRegistre() {
    // On a registry not yet used, this first call fills it before emptying it; the next line then
    // fills it once more, so the result is the same in both cases.
    Registre().vide();
    InstallePeintresLivres(Registre());
    dejaSignales().clear();
}

Resultat Couronne(PlancheDents& p, const QString& n, const QString& c) { return entree(p, Forme::Couronne, n, c); }
Resultat Tenon(PlancheDents& p, const QString& n, const QString& c) { return entree(p, Forme::Tenon, n, c); }
Resultat Richmond(PlancheDents& p, const QString& n, const QString& c) { return entree(p, Forme::Richmond, n, c); }
Resultat Obturation1face(PlancheDents& p, const QString& n, const QString& c) {
    return entree(p, Forme::Obturation1face, n, c);
}
Resultat Obturation2face(PlancheDents& p, const QString& n, const QString& c) {
    const auto dent = DentExacte(n);
    if (!dent) return Resultat::PasDeDent;
    // Only the molars have a two-canal shape; the other teeth forward to their one-canal shape.
    const bool molaire = estMolaireHaute(*dent) || estMolaireBasse(*dent);
    // Tooth 16 asks for Obturation2face and tooth 11 for Obturation1face. The choice is made
    // before the lookup, so a missing painter is traced under the shape chosen here, not the entry
    // called.
    return peint(p, molaire ? Forme::Obturation2face : Forme::Obturation1face, *dent, c);
}
Resultat Obturation3face(PlancheDents& p, const QString& n, const QString& c) {
    const auto dent = DentExacte(n);
    if (!dent) return Resultat::PasDeDent;
    // Upper molars have a three-canal shape, lower molars draw their two-canal shape, the rest one canal.
    const Forme f = estMolaireHaute(*dent)   ? Forme::Obturation3face
                    : estMolaireBasse(*dent) ? Forme::Obturation2face
                                             : Forme::Obturation1face;
    // For example 26 draws three canals, 36 two and 13 one. The alias painters registered for the
    // other teeth are therefore not what this entry looks up.
    return peint(p, f, *dent, c);
}
Resultat Composite1faceg(PlancheDents& p, const QString& n, const QString& c) {
    return entree(p, Forme::Composite1faceg, n, c);
}
Resultat Composite1faced(PlancheDents& p, const QString& n, const QString& c) {
    return entree(p, Forme::Composite1faced, n, c);
}
Resultat Composite1facec(PlancheDents& p, const QString& n, const QString& c) {
    return entree(p, Forme::Composite1facec, n, c);
}
Resultat TraceBridgeCoteGauche(PlancheDents& p, const QString& n, const QString& c) {
    return entree(p, Forme::BridgeCoteGauche, n, c);
}
Resultat TraceBridgeCoteDroit(PlancheDents& p, const QString& n, const QString& c) {
    return entree(p, Forme::BridgeCoteDroit, n, c);
}
Resultat TraceBarreBridge(PlancheDents& p, const QString& n, const QString& c) {
    return entree(p, Forme::BarreBridge, n, c);
}
Resultat TraceRadio(PlancheDents& p, const QString& n, const QString& c) { return entree(p, Forme::Radio, n, c); }

Entree EntreeParNom(const QString& nom) {
    // Built once, on the first call. The match is exact, case included.
    static const std::map<QString, Entree> entrees = {
        {QStringLiteral("Couronne"), &Couronne},
        {QStringLiteral("Tenon"), &Tenon},
        {QStringLiteral("Richmond"), &Richmond},
        {QStringLiteral("Obturation1face"), &Obturation1face},
        {QStringLiteral("Obturation2face"), &Obturation2face},
        {QStringLiteral("Obturation3face"), &Obturation3face},
        {QStringLiteral("Composite1faceg"), &Composite1faceg},
        {QStringLiteral("Composite1faced"), &Composite1faced},
        {QStringLiteral("Composite1facec"), &Composite1facec},
        {QStringLiteral("TraceBridgeCoteGauche"), &TraceBridgeCoteGauche},
        {QStringLiteral("TraceBridgeCoteDroit"), &TraceBridgeCoteDroit},
        {QStringLiteral("TraceBarreBridge"), &TraceBarreBridge},
        {QStringLiteral("TraceRadio"), &TraceRadio},
    };
    const auto it = entrees.find(nom);
    // An unknown name gives null, which the caller must test before calling through the result.
    return it == entrees.end() ? nullptr : it->second;
}

}  // namespace peintres

}  // namespace chart
