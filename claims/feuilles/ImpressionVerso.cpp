/*
 * Prints the boxes of a back page at fixed rows and columns, with one routine for the French form
 * and one for the Monaco form. Both start with debutVerso, which resets the shared grid state and
 * the printer and checks that the form lies on the page, and both end with TermineCopie, which
 * sends the page. In between, empty texts and unticked boxes print nothing. The same vertical
 * shift in twips, taken from the settings, is passed to every value.
 */
#include "claims/feuilles/ImpressionVerso.h"

#include "claims/feuilles/ImpressionEntente.h"
#include "claims/feuilles/ImpressionFeuilleSoins.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/textes/Texte.h"
#include "platform/print/Printer.h"
#include "claims/socle/Etat.h"

namespace claims {

using common::EtatFenetre;
using platform::print::printer;

namespace {

// Positions in EtatFenetre.MargesImpression of the top margin, counted in rows, and of the font
// size.
constexpr int MargeHSSVerso = 6, TailleNormaleVerso = 15;

bool estEntente(const VersoImprime& v) { return v.caption == QLatin1String("Feuille de traitements Bucco-Dentaires"); }

void texteVerso(int ligne, int colonne, const QString& t, int d) {
    if (!t.isEmpty()) ImprimeEnPosition(ligne, colonne, t, d);
}
void croixVerso(int ligne, int colonne, bool oui, int d, const QString& marque = QStringLiteral("X")) {
    if (oui) ImprimeEnPosition(ligne, colonne, marque, d);
}
// A date on six cells: day, month, then the year's last two characters.
void dateEnCases(int ligne, const QString& date, int d) {
    // "05/03/1980" puts 0, 5, 0, 3, 8, 0 at columns 55 to 70, three apart. The year is taken from
    // the end of the text, so a two-digit year works as well.
    const int n = int(date.size());
    const QString cases[] = {CaractereCase(date, 1), CaractereCase(date, 2), CaractereCase(date, 4),
                             CaractereCase(date, 5), n >= 2 ? date.mid(n - 2, 1) : QString(),
                             n >= 1 ? date.right(1) : QString()};
    for (int i = 0; i < 6; ++i) texteVerso(ligne, 55 + 3 * i, cases[i], d);
}

// The grid values are shared with other forms, so they are set again for each copy. When this
// returns false the user has already been told and the caller must stop. Row 24 is the last one
// the French form uses.
bool debutVerso(const ReglagesImpressionVerso& r) {
    EtatDesFeuillesSoins.Impression.LargeurColonne = 144;
    EtatDesFeuillesSoins.Impression.HauteurLigne = 240;
    EtatDesFeuillesSoins.Impression.DecalageVertical = 0;
    auto& p = printer();
    p.killDoc();
    p.setOrientation(platform::print::vbPRORPortrait);
    if (!r.police.isEmpty()) p.setFontName(r.police);
    if (EtatFenetre.MargesImpression[TailleNormaleVerso] > 0)
        p.setFontSize(EtatFenetre.MargesImpression[TailleNormaleVerso]);
    p.setFontBold(false);
    return FormeSurLaPage(QStringLiteral("du verso"), EtatFenetre.MargesImpression[MargeHSSVerso], r.decalage, 0, 24);
}

}  // namespace

// Expects a four-digit year: "05/03/1980" gives "05/03/" followed by "80".
QString DateCourteVerso(const QString& date) {
    if (date.isEmpty()) return {};
    return date.left(6) + date.mid(8, 2);
}

QString CaractereCase(const QString& texte, int k) {
    if (texte.isEmpty()) return {};
    return k <= texte.size() ? texte.mid(k - 1, 1) : texte.right(1);
}

ReglagesImpressionVerso LitReglagesImpressionVerso(const VersoImprime& v) {
    ReglagesImpressionVerso r;
    QString condensee;
    LitPolicesFormulaires(r.police, condensee);
    // The caption decides which item of the position file applies. A margin of 2 rows and an item
    // of -120 give 2 x 240 - 120 = 360 twips; a care sheet without a position file counts 0.
    const int item = estEntente(v) ? LitDecalageEntentePosFss(v.praticien) : LitDecalagePosFss(v.praticien).value_or(0);
    r.decalage = EtatFenetre.MargesImpression[MargeHSSVerso] * 240 + item;
    return r;
}

bool ImprimeVerso(const VersoImprime& v) { return ImprimeVerso(v, LitReglagesImpressionVerso(v)); }
bool ImprimeVersoMonaco(const VersoImprime& v) { return ImprimeVersoMonaco(v, LitReglagesImpressionVerso(v)); }

bool ImprimeVerso(const VersoImprime& v, const ReglagesImpressionVerso& r) {
    if (!debutVerso(r)) return false;
    const int d = r.decalage;
    auto net = [](const QString& t) { return common::trimSpaces(t); };
    const bool entente = estEntente(v);
    texteVerso(0, 17, net(v.FSNImmat), d);
    texteVerso(0, 37, net(v.FSNcle), d);
    texteVerso(0, 65, net(v.FssNProfession), d);
    texteVerso(1, entente ? 12 : 17, DateCourteVerso(v.FssNDatenaisAss), d);
    texteVerso(2, 10, net(v.FSNnomprenom1), d);
    texteVerso(2, 63, DateCourteVerso(v.FSNDteAccident), d);
    croixVerso(2, 54, v.X1Oui, d);
    // When both boxes are ticked, Oui wins, so the form does not carry two crosses.
    croixVerso(2, 74, v.X1Non && !v.X1Oui, d);
    texteVerso(3, 10, net(v.FSNnomprenom2), d);
    texteVerso(4, 10, net(v.FSNAdr1), d);
    croixVerso(4, 74, v.XPensioneG, d);
    texteVerso(5, 10, net(v.FSNAdr2), d);
    texteVerso(6, 10, net(v.FSNCpVille), d);
    // The request's back page is printed higher from the patient's name on.
    if (entente) EtatDesFeuillesSoins.Impression.DecalageVertical = -450;
    // For a request, the -450 applies from here to row 24, until TermineCopie clears it: row 7
    // falls at 1230 twips instead of 1680, before the shift d.
    texteVerso(7, 47, net(v.FSNnom2), d);
    texteVerso(8, 47, net(v.FSNPrenom2), d);
    texteVerso(8, 71, DateCourteVerso(v.FSNDateNais2), d);
    croixVerso(10, 2, v.XActiviteSal, d);
    croixVerso(10, 24, v.XActiviteNSal, d);
    croixVerso(10, 61, v.X2Oui, d);
    croixVerso(10, 74, v.X2Non && !v.X2Oui, d);
    croixVerso(11, 2, v.XSansEmploi, d);
    texteVerso(11, 27, DateCourteVerso(v.FSNDteCessAct), d);
    croixVerso(12, 2, v.XPensione, d);
    croixVerso(12, 12, v.XAutreCas, d);
    texteVerso(12, 25, v.FSNAutreCas, d);
    texteVerso(12, 42, v.FSNAdr3, d);
    texteVerso(13, 42, v.FSNAdr4, d);
    croixVerso(22, 2, v.XVirement, d);
    // A ticked XVirement suppresses this cross, so one payment box at most is marked.
    croixVerso(24, 2, v.XmodeP && !v.XVirement, d);
    return TermineCopie(QStringLiteral("Verso de la feuille de soins"));
}

bool ImprimeVersoMonaco(const VersoImprime& v, const ReglagesImpressionVerso& r) {
    if (!debutVerso(r)) return false;
    const int d = r.decalage;
    auto net = [](const QString& t) { return common::trimSpaces(t); };
    texteVerso(5, 54, net(v.FSNImmat), d);
    texteVerso(5, 70, net(v.FSNcle), d);
    dateEnCases(8, v.FssNDatenaisAss, d);
    texteVerso(7, 9, net(v.FSNnomprenom1), d);
    texteVerso(8, 9, net(v.FSNnomprenom2), d);
    croixVerso(13, 18, v.X1Oui, d, QStringLiteral("Oui"));
    // Unlike the French form, the accident date prints only when X1Oui is ticked.
    if (v.X1Oui) texteVerso(13, 43, DateCourteVerso(v.FSNDteAccident), d);
    texteVerso(9, 9, net(v.FSNAdr1) + QStringLiteral("  ") + net(v.Ville), d);
    // The first four characters go to columns 58, 61, 64 and 67, and the last one to column 70, so
    // "98000" fills five cells. A shorter code repeats its last character.
    for (int i = 0; i < 4; ++i) texteVerso(9, 58 + 3 * i, CaractereCase(v.CodeP, i + 1), d);
    texteVerso(9, 70, v.CodeP.right(1), d);
    texteVerso(17, 9, net(v.FSNnom2), d);
    texteVerso(17, 55, net(v.FSNPrenom2), d);
    dateEnCases(18, v.FSNDateNais2, d);
    if (!v.FssNProfession.isEmpty()) {
        ImprimeEnPosition(20, 34, QStringLiteral("Oui"), d);
        ImprimeEnPosition(20, 48, v.FssNProfession, d);
    }
    return TermineCopie(QStringLiteral("Verso de la feuille de soins"));
}

}  // namespace claims
