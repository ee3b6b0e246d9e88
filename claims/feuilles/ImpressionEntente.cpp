/*
 * Prints the two agreement forms on their pre-printed paper, placing each text by row and column
 * of a grid. A print takes its settings from the caller or reads them for the practitioner, checks
 * that its rows fit on the page, and only then writes. The grid size, the vertical shift, the
 * current row and the reading position are shared state in EtatDesFeuillesSoins.Impression, and
 * the printer keeps its font from one step to the next, so the order of the steps counts.
 * TermineCopie ends both prints, and its answer decides whether the caller gets a result or a
 * refusal.
 */
#include "claims/feuilles/ImpressionEntente.h"

#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/ImpressionFeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "claims/feuilles/MontantsEnLettres.h"
#include "common/textes/Dates.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Montants.h"
#include "common/donnees/Preferences.h"
#include "common/textes/Texte.h"
#include "platform/fs/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Services.h"
#include "claims/socle/Etat.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

using namespace platform::ui;
namespace claims {

using common::EtatChemins;

using common::EtatFenetre;

using platform::print::printer;

namespace {

// Print settings indexes of MargesImpression.
constexpr int MargeHSS = 6, MargeHPth = 9, TailleNormale = 15, TailleCondensee = 16;

// An empty name, or a size of 0 or less, leaves the printer's present font or size, so a call can
// inherit what an earlier one selected. Bold is cleared in each case.
void choisitPoliceEntente(const QString& nom, int taille) {
    auto& p = printer();
    if (!nom.isEmpty()) p.setFontName(nom);
    if (taille > 0) p.setFontSize(taille);
    p.setFontBold(false);
}

// The leading number of a text as Val reads it: blanks skipped, a sign, digits and one point.
double valeurEnTete(const QString& t) {
    int i = 0;
    const int n = int(t.size());
    while (i < n && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t'))) ++i;
    const int debut = i;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    bool point = false;
    // A second point, or a character that is not a digit, ends the number: "12.5.3 mm" is read as
    // 12.5.
    while (i < n && (t[i].isDigit() || (t[i] == QLatin1Char('.') && !point))) {
        if (t[i] == QLatin1Char('.')) point = true;
        ++i;
    }
    bool ok = false;
    const double v = t.mid(debut, i - debut).toDouble(&ok);
    // A lone sign or point, or a text that does not begin with a number, fails the conversion and
    // counts as 0.
    return ok ? v : 0;
}

// A text box trimmed, printed unless blank.
void champ(int ligne, int colonne, const QString& texte, int d) {
    const QString t = common::trimSpaces(texte);
    if (!t.isEmpty()) ImprimeEnPosition(ligne, colonne, t, d);
}
// "X" for a ticked box (a greyed one is not ticked).
void coche(int ligne, int colonne, bool cochee, int d) {
    if (cochee) ImprimeEnPosition(ligne, colonne, QStringLiteral("X"), d);
}

}  // namespace

// Takes the second item of the position file; the care sheets take the first, through
// LitDecalagePosFss.
int LitDecalageEntentePosFss(const QString& prat) {
    const auto elements = LitElementsPosFss(prat);
    if (!elements || elements->size() < 2) return 0;
    // With the default rounding mode a half goes to the even number: "22.5" gives 22, and "-30.6
    // x" gives -31.
    return int(std::nearbyint(valeurEnTete(elements->at(1))));
}

// The two fallbacks have different effects: 0.0 leaves the date on its usual row, while an empty
// result makes ImprimeEntentePrealable leave the date out.
std::optional<double> LitDecalageLigneDate() {
    QFile f(platform::fs::nativePath(EtatChemins.CheminFichiers + QStringLiteral("\\Filidate")));
    if (!f.open(QIODevice::ReadOnly)) return 0.0;
    // Record 1 (128 bytes): a typed value, its type code (2 bytes) then the value.
    const QByteArray r = f.read(128);
    if (r.size() < 2) return 0.0;
    const auto* o = reinterpret_cast<const uchar*>(r.constData());
    const int type = qFromLittleEndian<qint16>(o);
    // The type code settles how many bytes follow, and the size is tested first so that a short
    // record is not read past its end. Bytes 02 00 03 00 give type 2 and the value 3. A type 2
    // record of 3 bytes, or a type not listed, leaves the switch for the empty result.
    switch (type) {
        case 0:  // nothing stored
        case 1: return 0.0;
        case 2:
            if (r.size() >= 4) return double(qFromLittleEndian<qint16>(o + 2));
            break;
        case 3:
            if (r.size() >= 6) return double(qFromLittleEndian<qint32>(o + 2));
            break;
        case 4:
            if (r.size() >= 6) return double(qFromLittleEndian<float>(o + 2));
            break;
        case 5:
            if (r.size() >= 10) return qFromLittleEndian<double>(o + 2);
            break;
        case 8: {
            if (r.size() < 4) return 0.0;
            const int n = qFromLittleEndian<quint16>(o + 2);
            const QString t = common::trimSpaces(QString::fromLatin1(r.mid(4, n)));
            if (t.isEmpty()) return 0.0;
            bool ok = false;
            const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (ok) return v;
            return std::nullopt;
        }
        default: break;
    }
    return std::nullopt;
}

ReglagesImpressionEntente LitReglagesImpressionEntente(const QString& prat) {
    ReglagesImpressionEntente r;
    LitPolicesFormulaires(r.policeNormale, r.policeCondensee);
    // The margin counts grid lines and the adjustment twips, so the margin is converted first: 2
    // lines and an adjustment of -30 give 2 * 240 - 30 = 450.
    r.decalage = EtatFenetre.MargesImpression[MargeHPth] * 240 + LitDecalageEntentePosFss(prat);
    r.decalageDate = LitDecalageLigneDate();
    // A preference that cannot be read does not stop the print: sansFormule keeps its default,
    // false, and the dental formula is printed.
    try {
        r.sansFormule = common::LitOptionPreference(1, prat);
    } catch (...) {}
    return r;
}

std::optional<TextesProthesesEntente> ImprimeEntentePrealable(const EntentePrealableImprimee& f) {
    return ImprimeEntentePrealable(f, LitReglagesImpressionEntente(f.praticien));
}

// The page check comes before the first text, so a refused form puts nothing on paper. The
// prosthesis texts are gathered along the way but handed back only when TermineCopie succeeds, so
// a caller that receives them knows the copy went through.
std::optional<TextesProthesesEntente> ImprimeEntentePrealable(const EntentePrealableImprimee& f,
                                                              const ReglagesImpressionEntente& r) {
    EtatDesFeuillesSoins.Impression.HauteurLigne = 240;
    EtatDesFeuillesSoins.Impression.LargeurColonne = 144;
    // The shift is changed further down for the formula and for the date, so it has to start from
    // 0 or the rows before them would move.
    EtatDesFeuillesSoins.Impression.DecalageVertical = 0;
    auto& p = printer();
    p.killDoc();
    p.setOrientation(platform::print::vbPRORPortrait);
    // The page in the normal font (the condensed one when the normal one is not in the printer's list),
    // at its size, else at the condensed size, else at the printer's.
    choisitPoliceEntente(r.policeNormale.isEmpty() ? r.policeCondensee : r.policeNormale,
                         EtatFenetre.MargesImpression[TailleNormale] > 0
                             ? EtatFenetre.MargesImpression[TailleNormale]
                             : EtatFenetre.MargesImpression[TailleCondensee]);
    const int d = r.decalage;
    const std::optional<double> decalageDate = r.decalageDate;
    // The fixed rows and the first date row must lie on the page.
    const double decalageLigneDate = decalageDate.value_or(0);
    // The offset is rounded outwards here because the date row is rounded to the nearest line only
    // when printed. An offset of 2.3 makes the last row 61; one of -50.5 makes the first row 58 -
    // 51 = 7, above fixed row 9; no offset gives rows 9 to 58.
    const int premiere = std::min(9, 58 + int(std::floor(std::min(0.0, decalageLigneDate))));
    const int derniere = 58 + int(std::ceil(std::max(0.0, decalageLigneDate)));
    if (!FormeSurLaPage(QStringLiteral("de la demande d'entente préalable"), EtatFenetre.MargesImpression[MargeHPth], d,
                        premiere, derniere, 100))
        return std::nullopt;

    TextesProthesesEntente textes;
    EtatDesFeuillesSoins.Impression.LigneCourante = 9;
    ImprimeEnPosition(9, 2, common::trimSpaces(f.NbrDemande), d);
    coche(12, 53, f.XR, d);
    coche(12, 68, f.XHr, d);
    coche(14, 53, f.XAtmp, d);
    coche(14, 68, f.XAld, d);
    champ(16, 20, f.CotTotal, d);
    champ(18, 20, f.DateProp, d);
    coche(19, 41, f.XOui, d);
    coche(19, 62, f.XNon, d);
    ImprimeEnPosition(31, 28, common::trimSpaces(f.nompren), d);
    ImprimeEnPosition(32, 18, common::trimSpaces(f.DateNais), d);
    ImprimeEnPosition(32, 50, common::trimSpaces(f.NumImmat), d);

    // The dental formula, in the symbol font, unless the practitioner's preference 1 leaves it out.
    if (!r.sansFormule) {
        // The font is saved from the printer and not from the settings, since an empty name or
        // size there left the printer's own. The size comes back as a whole number: 9.75 is
        // restored as 10.
        const QString police = p.fontName();
        const double taille = std::nearbyint(p.fontSize());
        p.setFontName(QStringLiteral("symbol"));
        p.setFontSize(10);
        EtatDesFeuillesSoins.Impression.DecalageVertical = 100;
        ImprimeEnPosition(35, 4, f.FormulePth[0], d);
        ImprimeEnPosition(35, 30, f.FormulePth[1], d);
        ImprimeEnPosition(37, 4, f.FormulePth[2], d);
        ImprimeEnPosition(37, 30, f.FormulePth[3], d);
        // Shift and font are both put back here, as the rows from 39 down are printed without
        // shift in the page's font.
        EtatDesFeuillesSoins.Impression.DecalageVertical = 0;
        p.setFontName(police);
        p.setFontSize(taille);
    }

    coche(39, 70, f.ArcadeComp, d);
    coche(41, 21, f.X1, d);
    champ(41, 25, f.Dent1, d);
    // The teeth are kept whether or not the box beside them is ticked, here and for the other
    // tooth fields below; the arch text depends on its boxes alone.
    textes.DentsPRH = common::trimSpaces(f.Dent1);
    champ(41, 67, f.Coeff1, d);
    coche(42, 21, f.X2, d);
    champ(42, 25, f.Dent2, d);
    textes.DentsPRB = common::trimSpaces(f.Dent2);
    champ(42, 67, f.Coeff2, d);
    coche(43, 41, f.XHaut, d);
    if (f.XHaut) textes.ArcadesPBM += QStringLiteral("Haut");
    coche(43, 51, f.XBas, d);
    if (f.XBas) textes.ArcadesPBM += QStringLiteral("Bas");
    champ(43, 67, f.Coeff3, d);
    coche(44, 21, f.X4, d);
    champ(44, 34, f.Dent4, d);
    textes.DentsCPouDM = common::trimSpaces(f.Dent4);
    champ(44, 67, f.Coeff4, d);
    coche(45, 21, f.X5, d);
    champ(45, 34, f.Dent5, d);
    textes.DentsCOI = common::trimSpaces(f.Dent5);
    champ(45, 67, f.Coeff5, d);
    coche(46, 21, f.X6, d);
    champ(46, 34, f.Dent6, d);
    textes.DentsTEN = common::trimSpaces(f.Dent6);
    champ(46, 67, f.Coeff6, d);
    champ(47, 15, f.Motif1[0], d);
    champ(48, 15, f.Motif1[1], d);
    champ(52, 8, f.Nature, d);
    champ(52, 38, f.Siege, d);
    champ(52, 68, f.Coeff7, d);
    champ(54, 3, f.Motif2[0], d);
    champ(55, 3, f.Motif2[1], d);

    // The observation on two lines at most, then the date below it, lowered by the date offset.
    EtatDesFeuillesSoins.Impression.LigneCourante = 57;
    QString obs = common::trimSpaces(f.observation);
    obs = DecoupeEnLignes(obs, 74);
    // The reading position is shared with the other texts cut into lines, so it goes back to 0 for
    // the extraction to start at the head of this one.
    EtatDesFeuillesSoins.Impression.PositionLecture = 0;
    // The current row starts at 57 and moves on before each line. No observation puts the date on
    // row 58; one line takes row 58 and pushes the date to 59; two lines push it to 60. A third
    // line is not printed but still takes its row, so the date goes to 61.
    for (int prises = 1;; ++prises) {
        const QString l = ExtraitLigneSuivante(obs);
        if (common::EstVide(l)) break;
        ++EtatDesFeuillesSoins.Impression.LigneCourante;
        if (prises == 3) break;
        ImprimeEnPosition(EtatDesFeuillesSoins.Impression.LigneCourante, 3, l, d);
    }
    ++EtatDesFeuillesSoins.Impression.LigneCourante;
    // Without a readable offset the date alone is left out; the copy is still finished and can
    // succeed.
    if (decalageDate) {
        EtatDesFeuillesSoins.Impression.DecalageVertical = 50;
        // The offset is added before rounding: row 59 with an offset of 1.4 gives 60.4, printed on
        // row 60.
        ImprimeEnPosition(int(std::nearbyint(EtatDesFeuillesSoins.Impression.LigneCourante + *decalageDate)), 58,
                          services().now().toString(QStringLiteral("dd/MM/yyyy")), d);
    }
    if (!TermineCopie(QStringLiteral("Demande d'entente préalable"))) return std::nullopt;
    return textes;
}

// Reads the care sheets' settings and not the request's, so the offset comes from margin 6 and the
// first item of the position file.
bool ImprimeEntenteExecutee(const EntenteExecuteeImprimee& f) {
    return ImprimeEntenteExecutee(f, LitReglagesImpressionFeuille(f.praticien));
}

// With actesSeuls the practitioner's numbers, the patient's name and the payment date are left
// out; the message, the lines and the totals still print.
bool ImprimeEntenteExecutee(const EntenteExecuteeImprimee& f, const ReglagesImpressionFeuille& r) {
    EtatDesFeuillesSoins.Impression.HauteurLigne = 240;
    EtatDesFeuillesSoins.Impression.LargeurColonne = 144;
    EtatDesFeuillesSoins.Impression.DecalageVertical = 0;
    auto& p = printer();
    p.killDoc();
    p.setOrientation(platform::print::vbPRORPortrait);
    const int d = r.decalage;
    if (!FormeSurLaPage(QStringLiteral("de la feuille d'entente"), EtatFenetre.MargesImpression[MargeHSS], d, 2, 58,
                        100))
        return false;

    // The practitioner's message, in the condensed font, from row 2 at column 38.
    choisitPoliceEntente(r.policeCondensee, EtatFenetre.MargesImpression[TailleCondensee]);
    if (r.message)
        ImprimeMessagePraticien(r.message6, d);
    else
        EtatDesFeuillesSoins.Impression.LigneCourante = 2;
    // Must follow the message, which is in the condensed font. If the normal font is empty or its
    // size is 0, the condensed choice stays in force for the rest of the form.
    choisitPoliceEntente(r.policeNormale, EtatFenetre.MargesImpression[TailleNormale]);
    const bool actesSeuls = f.actesSeuls;
    EtatDesFeuillesSoins.Impression.LigneCourante = 11;
    if (!actesSeuls && r.praticienTrouve) {
        ImprimeEnPosition(11, 12, r.noradio, d);
        ImprimeEnPosition(11, 37, r.noradiopano, d);
    }
    EtatDesFeuillesSoins.Impression.LigneCourante = 13;
    if (!actesSeuls) ImprimeEnPosition(13, 35, f.nomPrenom, d);

    // The filled lines packed from row 44, and the totals, 100 twips lower.
    EtatDesFeuillesSoins.Impression.LigneCourante = 44;
    EtatDesFeuillesSoins.Impression.DecalageVertical = 100;
    for (const LigneEntenteImprimee& ligne : f.lignes) {
        const QString date = common::trimSpaces(ligne.date);
        // A free line is skipped before the row moves on, so lines dated in places 1 and 3 print
        // on rows 44 and 45. Nine dated lines fill rows 44 to 52; the loop sets no limit, and a
        // tenth would land on row 53 with the total of the coefficients.
        if (date.isEmpty()) continue;
        const int l = EtatDesFeuillesSoins.Impression.LigneCourante++;
        ImprimeEnPosition(l, 2, date, d);
        ImprimeEnPosition(l, 15, ligne.dent, d);
        ImprimeEnPosition(l, 30, ligne.designation, d);
        if (ligne.rno) ImprimeEnPosition(l, 51, QStringLiteral("X"), d);
        ImprimeEnPosition(l, 56, ligne.at, d);
        ImprimeEnPosition(l, 62, ligne.ald, d);
        ImprimeEnPosition(l, 74, ligne.depassement, d);
    }
    ImprimeEnPosition(53, 27, common::trimSpaces(f.totalCoefficients), d);
    // A sheet without total prints empty figures and words here, which is not the same as a total
    // of zero.
    ImprimeEnPosition(54, 64, f.total ? FormateMontantFeuille(*f.total) : QString(), d);
    // The words start at column 31, or end at column 77 when longer than 45 characters.
    const QString mots = f.total ? TotalEnLettresEuros(*f.total) : QString();
    const int n = int(mots.size());
    ImprimeEnPosition(56, n > 45 ? 77 - n : 31, mots, d);
    EtatDesFeuillesSoins.Impression.LigneCourante = 58;
    if (!actesSeuls && !f.datePaie.isEmpty()) ImprimeEnPosition(58, 23, f.datePaie, d);
    return TermineCopie(QStringLiteral("Feuille d'entente"), f.avantValidation);
}

}  // namespace claims
