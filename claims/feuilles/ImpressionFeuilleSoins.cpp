/*
 * Prints the care sheet in its portrait form and in its landscape Monaco form, and reads the
 * settings they need: fonts, offset, message and practitioner. The short overloads read these
 * settings afresh and pass them to the full ones, which check the page, then write row by row
 * through the shared state of EtatDesFeuillesSoins.Impression. When a line is struck out, the
 * sheet's date and totals in words are prepared again first, which is why the sheet is taken by
 * modifiable reference. The agreement forms use the same position, font and message routines.
 */
#include "claims/feuilles/ImpressionFeuilleSoins.h"

#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/MontantsEnLettres.h"
#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Montants.h"
#include "common/donnees/Preferences.h"
#include "common/donnees/PositionsFss.h"
#include "common/textes/Texte.h"
#include "common/programme/clsLogger.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"
#include "common/programme/EtatCommun.h"

#include <cerrno>
#include <cmath>

using namespace platform::ui;
namespace claims {

using common::EtatChemins;

using common::EtatFenetre;
using common::TexteVersDouble;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::print::printer;

namespace {

// The printer keeps its font between calls, so a missing name or size means the one selected
// before stays in use.
void choisitPolice(const QString& nom, int taille) {
    auto& p = printer();
    if (!nom.isEmpty()) p.setFontName(nom);
    if (taille > 0) p.setFontSize(taille);
    p.setFontBold(false);
}

// The total in figures and in words, as printed; nothing for a sheet without total.
QString enChiffres(const FeuilleSoinsImprimee& f) { return f.total ? FormateMontantFeuille(*f.total) : QString(); }
QString enLettres(const FeuilleSoinsImprimee& f) {
    return f.total ? EurosEnLettres(MontantPourLettres(*f.total)) : QString();
}

}  // namespace

// Separates a file that is held from one that gives no items: the first is logged and reported
// through the optional pointer, which a caller may leave out.
std::optional<QStringList> LitElementsPosFss(const QString& prat, bool* inaccessible) {
    bool tenu = false;
    auto elements = common::LitPositionsFss(prat, &tenu);
    if (inaccessible) *inaccessible = tenu;
    if (tenu)
        common::EtatDuCommun.JournalAppli->IUPrint(1, QStringLiteral("Fichier de positions PosFss.") + prat.left(2) +
                                                          QStringLiteral(" inaccessible : décalage 0"));
    return elements;
}

// A held file gives 0, while a missing file or a blank first item gives an empty result, so a
// caller can tell a real value from nothing stored. LitReglagesImpressionFeuille turns both into
// 0.
std::optional<int> LitDecalagePosFss(const QString& prat) {
    bool inaccessible = false;
    const auto elements = LitElementsPosFss(prat, &inaccessible);
    if (inaccessible) return 0;
    if (!elements || elements->isEmpty() || common::trimSpaces(elements->first()).isEmpty()) return std::nullopt;
    return int(std::nearbyint(TexteVersDouble(elements->first())));
}

bool LitPolicesFormulaires(QString& normale, QString& condensee) {
    normale.clear();
    condensee.clear();
    // The database stores each font as a position in this list, counted from 0, so the number
    // means something only against the printer fonts of this machine.
    const QStringList polices = platform::print::Printer::fonts();
    try {
        Database imp(common::BasesPoste::Impression());
        Recordset rs = imp.openRecordset(QStringLiteral("select NormFss, Condfss from Imprime"));
        if (rs.hasCurrentRow()) {
            // A null field becomes -1, and value returns an empty name for a position outside the
            // list. The form then prints in the printer's present font instead of failing.
            normale = polices.value(int(rs.field(0).tryLong().value_or(-1)));
            condensee = polices.value(int(rs.field(1).tryLong().value_or(-1)));
        }
        // True means the table could be read, not that a font was found: with no row both names
        // stay empty.
        return true;
    } catch (...) {
        common::EtatDuCommun.JournalAppli->IUPrint(
            1, QStringLiteral("Polices des formulaires illisibles : police de l'imprimante"));
        return false;
    }
}

ReglagesImpressionFeuille LitReglagesImpressionFeuille(const QString& prat) {
    ReglagesImpressionFeuille r;
    LitPolicesFormulaires(r.policeNormale, r.policeCondensee);
    // Margin lines become twips before the practitioner's adjustment is added: 3 lines and an
    // adjustment of 15 give 3 * 240 + 15 = 735.
    r.decalage = EtatFenetre.MargesImpression[6] * 240;
    r.decalage += LitDecalagePosFss(prat).value_or(0);
    // The preference and the practitioner's record are read in separate blocks, so a failure of
    // one does not prevent the other, and the sheet can print with what was obtained.
    try {
        r.message = common::LitOptionPreference(5, prat);
    } catch (...) {}
    try {
        Database param(common::Bases::Param());
        Recordset rs = param.openRecordset(
            QStringLiteral(
                "select message6, noradio, noradiopano, Titre, Nom, Prenom from Praticien where codeprat = ?"),
            {Variant(prat)});
        if (rs.hasCurrentRow()) {
            // Raised only when the record exists; the forms test it before they print the
            // practitioner's numbers or name.
            r.praticienTrouve = true;
            r.message6 = common::TexteValeur(rs.field(0));
            r.noradio = common::TexteValeur(rs.field(1));
            r.noradiopano = common::TexteValeur(rs.field(2));
            r.titre = common::TexteValeur(rs.field(3));
            r.nom = common::TexteValeur(rs.field(4));
            r.prenom = common::TexteValeur(rs.field(5));
        }
    } catch (...) {}
    return r;
}

bool FeuilleSoinsImprimee::uneBarree() const {
    for (const LigneFeuilleImprimee& l : lignes)
        if (l.barree) return true;
    return false;
}

void PrepareImpressionFeuilleSoins(FeuilleSoinsImprimee& f) {
    // A pending duplicate keeps the date of its last act, which its collection put there.
    if (!EtatDesFeuillesSoins.DuplicataEnCours) f.datePaie = services().now().toString(QStringLiteral("dd/MM/yyyy"));
    // Both texts are rebuilt from the total in f, and a sheet without total gets empty ones.
    f.totalLettresFrancs = f.total ? TotalEnLettresFrancs(*f.total) : QString();
    f.totalLettresEuro = enLettres(f).trimmed();
    // Cleared only after the date was decided above. The mark serves once: a second call for the
    // same duplicate would replace its date with today's.
    EtatDesFeuillesSoins.DuplicataEnCours = 0;
}

bool ImprimeFeuilleSoins(FeuilleSoinsImprimee& f) {
    return ImprimeFeuilleSoins(f, LitReglagesImpressionFeuille(f.praticien));
}

// Struck lines are left out of the rows, but the totals are printed as they stand in f: nothing is
// subtracted here, so the caller has to supply totals that already exclude them.
bool ImprimeFeuilleSoins(FeuilleSoinsImprimee& f, const ReglagesImpressionFeuille& r) {
    const bool uneBarree = f.uneBarree();
    if (uneBarree) PrepareImpressionFeuilleSoins(f);
    EtatDesFeuillesSoins.Impression.HauteurLigne = 240;
    EtatDesFeuillesSoins.Impression.LargeurColonne = 144;
    auto& p = printer();
    p.killDoc();
    p.setOrientation(platform::print::vbPRORPortrait);
    if (!FormeSurLaPage(QStringLiteral("de la feuille de soins"), EtatFenetre.MargesImpression[6], r.decalage, 2, 58))
        return false;
    const int d = r.decalage;
    choisitPolice(r.policeCondensee, EtatFenetre.MargesImpression[16]);
    if (r.message)
        ImprimeMessagePraticien(r.message6, d);
    else
        EtatDesFeuillesSoins.Impression.LigneCourante = 2;
    choisitPolice(r.policeNormale, EtatFenetre.MargesImpression[15]);
    const bool actesSeuls = f.actesSeuls;
    if (!actesSeuls && r.praticienTrouve) {
        ImprimeEnPosition(11, 12, r.noradio, d);
        ImprimeEnPosition(11, 37, r.noradiopano, d);
    }
    if (!actesSeuls && f.nomPatient) ImprimeEnPosition(13, 35, *f.nomPatient, d);
    EtatDesFeuillesSoins.Impression.LigneCourante = 16;
    // A struck line anywhere on the sheet moves the dates of all the printed lines to column 1.
    const int colDate = uneBarree ? 1 : 3;
    for (const LigneFeuilleImprimee& ligne : f.lignes) {
        if (uneBarree && ligne.barree) continue;
        // The row moves on before printing, so the first line is on row 17 and twenty lines end on
        // row 36, just above the totals on row 37. A struck line takes no row, and those after it
        // move up.
        const int l = ++EtatDesFeuillesSoins.Impression.LigneCourante;
        ImprimeEnPosition(l, colDate, common::trimSpaces(ligne.date), d);
        ImprimeEnPosition(l, 15, ligne.dent, d);
        ImprimeEnPosition(l, 30, ligne.designation.left(30), d);
        if (ligne.rno) ImprimeEnPosition(l, 49, QStringLiteral("X"), d);
        if (!ligne.at.isEmpty()) ImprimeEnPosition(l, 55, common::trimSpaces(ligne.at), d);
        if (!ligne.ald.isEmpty()) ImprimeEnPosition(l, 61, common::trimSpaces(ligne.ald), d);
        ImprimeEnPosition(l, 66, ligne.ordonnance, d);
        if (!common::trimSpaces(ligne.depassement).isEmpty()) ImprimeEnPosition(l, 72, ligne.depassement, d);
    }
    ImprimeEnPosition(37, 27, f.totalCoefficients, d);
    ImprimeEnPosition(38, 64, enChiffres(f), d);
    const QString mots = enLettres(f);
    // The length is measured without outer spaces. Up to 45 characters the words start at column
    // 31; longer ones are moved left to end at column 77, so 50 characters start at column 27.
    const int n = int(common::trimSpaces(mots).size());
    ImprimeEnPosition(40, n > 45 ? 77 - n : 31, mots, d);
    EtatDesFeuillesSoins.Impression.LigneCourante = 58;
    if (!actesSeuls) ImprimeEnPosition(58, 23, f.datePaie, d);
    return TermineCopie(QStringLiteral("Feuille de soins"), f.avantValidation);
}

bool ImprimeFeuilleSoinsMonaco(FeuilleSoinsImprimee& f) {
    return ImprimeFeuilleSoinsMonaco(f, LitReglagesImpressionFeuille(f.praticien));
}

// Unlike the French form, this one adds up the lines itself and ignores the totals in f. Its
// sizes, 12 and 8, are fixed, and only the font name comes from the settings.
bool ImprimeFeuilleSoinsMonaco(FeuilleSoinsImprimee& f, const ReglagesImpressionFeuille& r) {
    if (f.uneBarree()) PrepareImpressionFeuilleSoins(f);
    EtatDesFeuillesSoins.Impression.HauteurLigne = 240;
    EtatDesFeuillesSoins.Impression.LargeurColonne = 144;
    auto& p = printer();
    p.killDoc();
    p.setOrientation(platform::print::vbPRORLandscape);
    const bool surPage =
        FormeSurLaPage(QStringLiteral("de la feuille de soins"), EtatFenetre.MargesImpression[6], r.decalage, 0, 34);
    // Landscape was set for the check just above, so portrait is put back before giving up.
    if (!surPage) {
        p.setOrientation(platform::print::vbPRORPortrait);
        return false;
    }
    const int d = r.decalage;
    choisitPolice(r.policeNormale, 12);
    if (r.praticienTrouve) {
        ImprimeEnPosition(0, 32, r.titre + QStringLiteral("  ") + r.nom, d);
        ImprimeEnPosition(1, 32, r.prenom, d);
    }
    choisitPolice(r.policeNormale, 8);
    platform::Currency soins, protheses;
    double coeffSoins = 0, coeff0 = 0, coeffProtheses = 0;
    // Families are compared as exact text: "13" or an empty family is not in the list and counts
    // as care.
    static const QStringList famillesProthese{"6", "7", "8", "9", "10", "11", "12", "14"};
    EtatDesFeuillesSoins.Impression.LigneCourante = 10;
    for (const LigneFeuilleImprimee& ligne : f.lignes) {
        if (ligne.barree) continue;
        const platform::Currency montant = ligne.montant;
        // A coefficient that does not convert counts as 0, but the line's amount is still added
        // and the line still printed.
        const double coeff = Variant(common::trimSpaces(ligne.coefficient)).tryDouble().value_or(0);
        const QString& fam = ligne.famille;
        // Amounts go into two sums and coefficients into three: family "0" adds its amount to care
        // but keeps its own coefficient, printed on row 34. Lines of 100 in family "6", 20 in "0"
        // and 40 in "2" give 100 for prostheses and 60 for care.
        if (famillesProthese.contains(fam)) {
            protheses += montant;
            coeffProtheses += coeff;
        } else if (fam == QLatin1String("0")) {
            soins += montant;
            coeff0 += coeff;
        } else {
            soins += montant;
            coeffSoins += coeff;
        }
        // Rows start at 10, so twenty lines end on row 29, just above the amounts on row 30.
        const int l = EtatDesFeuillesSoins.Impression.LigneCourante++;
        ImprimeEnPosition(l, 5, common::trimSpaces(ligne.date), d);
        ImprimeEnPosition(l, 15, ligne.dent, d);
        ImprimeEnPosition(l, 24, ligne.designation.left(30), d);
    }
    choisitPolice(r.policeNormale, 12);
    const auto coeffTexte = [](double c) {
        // Halves are rounded away from zero, and the result is filled to two digits: 7.5 prints as
        // "08", 0 as "00" and 120 in full.
        const long long v = std::llround(c);
        return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    };
    ImprimeEnPosition(30, 19, FormateMontantFeuille(soins), d);
    ImprimeEnPosition(30, 42, FormateMontantFeuille(protheses), d);
    ImprimeEnPosition(33, 22, coeffTexte(coeffSoins), d);
    ImprimeEnPosition(34, 22, coeffTexte(coeff0), d);
    ImprimeEnPosition(33, 43, coeffTexte(coeffProtheses), d);
    return TermineCopie(QStringLiteral("Feuille de soins"), f.avantValidation);
}

// Prints in whatever font is selected, so callers choose the condensed one first. An empty message
// leaves the current row at 2, the same state as when the callers skip the message.
void ImprimeMessagePraticien(const QString& message, int decalage) {
    EtatDesFeuillesSoins.Impression.LigneCourante = 2;
    QString m = message;
    m = DecoupeEnLignes(m, 20);
    EtatDesFeuillesSoins.Impression.PositionLecture = 0;
    for (;;) {
        const QString l = ExtraitLigneSuivante(m);
        // The first empty line ends the message. There is no limit on the rows, so a long message
        // goes on down the page at column 38.
        if (common::EstVide(l)) break;
        ImprimeEnPosition(EtatDesFeuillesSoins.Impression.LigneCourante++, 38, l, decalage);
    }
}

}  // namespace claims
