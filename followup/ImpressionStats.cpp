/*
 * Turns the statistics last computed in the criteria window into Word documents, one per
 * statistic. The click handlers only choose what is printed: everything, or the boxes ticked in
 * the detail frame. btn_imprim_Click puts the practitioner's name in the hidden NomPrat box, then
 * calls Imprime with an index from 0 to 3. Imprime uses that index to find the template, the grid
 * of the statistics window and the column count, fills the bookmarks, saves and prints. The
 * heading comes from dernier(), the last run, so the statistics must have been computed before
 * printing.
 */
#include "followup/ImpressionStats.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "common/textes/Dates.h"
#include "followup/CriteresStats.h"
#include "platform/ui/FaceBouton.h"
#include "followup/FrmJournee.h"
#include "followup/Statistiques.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"
#include "common/documents/ListeTableau.h"
#include "common/documents/SignetsModele.h"

using namespace platform::ui;

namespace followup {

using common::EtatChemins;

namespace {

// What sets one statistic apart: the name shown in an error message, the template path appended to
// CheminProgramme, the prefix of the saved file's name, and how many grid columns are copied,
// counted from column 0.
struct Statistique {
    const char* nom;
    const char* modele;
    const char* prefixe;
    int colonnes;
};
// The order is shared by position with coches in btn_imprim_Click and grilles in Imprime, and
// index 1 must stay the families, since Imprime tests i == 1 for the note. Reordering one list
// alone would put a grid into another statistic's template.
const Statistique kStatistiques[] = {
    {"Lettres Clés", "\\Fichiers\\STATSLETTRESCLEFS.doc", "StatsLettresClefs", 3},
    {"Familles d'Actes", "\\Fichiers\\STATSFAMILLES.doc", "StatsFamille", 4},
    {"Codes Actes", "\\Fichiers\\STATSCODESACTES.doc", "StatsCodes", 4},
    {"Types Actes", "\\Fichiers\\STATSTYPESACTES.doc", "StatsTypesActes", 4},
};

}  // namespace

ImpressionStats::ImpressionStats()
    : Form(QStringLiteral("ImpressionStats"), QStringLiteral("Type d'impression"), 4560, 3915) {
    // The control pointers start null in the header and are filled by build, so the styling, line
    // points and connections below must stay after it.
    build({{Label6, "Label6", QStringLiteral("Toutes les statistiques"), 720, 120, 2055, 255},
           {Tout, "Tout", QString(), 2760, 120, 255, 255},
           {Label7, "Label7", QStringLiteral("Détailler l'impression"), 720, 600, 1935, 255},
           {Detail, "Détail", QString(), 2760, 600, 255, 255},
           {Label1, "Label1", QStringLiteral("Détail"), 720, 960, 735, 255},
           {Label2, "Label2", QStringLiteral("Stats Lettres Clés"), 1080, 1320, 2000, 255},
           {LettresClefs, "LettresClefs", QString(), 3240, 1320, 255, 255},
           {Label3, "Label3", QStringLiteral("Stats Familles d'Actes"), 1080, 1680, 2000, 255},
           {FamillesActes, "FamillesActes", QString(), 3240, 1680, 255, 255},
           {Label4, "Label4", QStringLiteral("Stats Codes Actes"), 1080, 2040, 2000, 255},
           {CodesActes, "CodesActes", QString(), 3240, 2040, 255, 255},
           {Label5, "Label5", QStringLiteral("Stats Types Actes"), 1080, 2400, 2000, 255},
           {TypesActes, "TypesActes", QString(), 3240, 2400, 255, 255},
           {Line1, "Line1", QString(), 0, 0, 0, 0},
           {Line2, "Line2", QString(), 0, 0, 0, 0},
           {Line3, "Line3", QString(), 0, 0, 0, 0},
           {Line4, "Line4", QString(), 0, 0, 0, 0},
           {Line5, "Line5", QString(), 0, 0, 0, 0},
           {NomPrat, "NomPrat", QString(), 3240, 3840, 975, 285},
           {btn_imprim, "btn_imprim", QStringLiteral("Imprimer"), 960, 3120, 1095, 615},
           {btn_sortie, "btn_sortie", QStringLiteral("Sortie"), 2640, 3120, 1095, 615}});
    setBackColor(0x0080C0FF);
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7}) {
        l->setBackStyle(0);
        l->setFontBold(true);
        l->setForeColor(0x00800000);
    }
    // The lines frame the detail boxes from x 480 to 3960 and y 1080 to 2880. The top edge is
    // drawn in two pieces, leaving x 720 to 1320 open for the "Détail" caption of Label1, which
    // sits across that edge.
    Line5->setPoints(480, 1080, 720, 1080);
    Line1->setPoints(1320, 1080, 3960, 1080);
    Line2->setPoints(3960, 1080, 3960, 2880);
    Line3->setPoints(480, 2880, 3960, 2880);
    Line4->setPoints(480, 1080, 480, 2880);
    for (Line* l : {Line1, Line2, Line3, Line4, Line5}) l->setBorderColor(0x00800000);
    // Never shown: the box only carries the practitioner's name from btn_imprim_Click to the
    // heading built in Imprime.
    NomPrat->setVisible(false);
    FaceDeBouton({btn_imprim, btn_sortie});
    setFixedSize(size());
    // CustomizeWindowHint drops the default title bar buttons, leaving the title and the close
    // button. Qt hides a visible window when its flags change, so this belongs in the constructor,
    // before the window is shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(Tout, &Control::click, this, [this] { Tout_Click(); });
    connect(Detail, &Control::click, this, [this] { Detail_Click(); });
    connect(btn_imprim, &Control::click, this, [this] { common::ExecuteSansArret([&] { btn_imprim_Click(); }); });
    connect(btn_sortie, &Control::click, this, [this] { btn_sortie_Click(); });
}

// Opens on "all statistics". Tout_Click is called directly so that the detail frame is hidden from
// the start, whether or not setValue raises a click.
void ImpressionStats::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\type_impression.jpg"));
    Tout->setValue(true);
    Tout_Click();
}

// Hides the detail frame but leaves the ticks as they are: btn_imprim_Click tests Tout first, so
// they have no effect while it is chosen.
void ImpressionStats::Tout_Click() {
    if (!Tout->value()) return;
    for (Control* c :
         std::initializer_list<Control*>{LettresClefs, FamillesActes, CodesActes, TypesActes, Label5, Label4, Label3,
                                         Label2, Label1, Line5, Line1, Line2, Line3, Line4})
        c->setVisible(false);
}

// Shows the detail frame with the four boxes cleared, so ticks from an earlier choice do not come
// back. Printing with none ticked prints nothing and returns 0.
void ImpressionStats::Detail_Click() {
    if (!Detail->value()) return;
    for (Control* c :
         std::initializer_list<Control*>{LettresClefs, FamillesActes, CodesActes, TypesActes, Label5, Label4, Label3,
                                         Label2, Label1, Line5, Line1, Line2, Line3, Line4})
        c->setVisible(true);
    for (CheckBox* b : {LettresClefs, FamillesActes, CodesActes, TypesActes}) b->setValue(0);
}

// The position in the returned list matters: Imprime gets back an index into it and reads there
// which bookmarks exist. With the note, 0 is the full shape, 1 lacks "Note" and 2 lacks "Criteres"
// as well.
std::vector<QStringList> FormesStatistique(bool note) {
    const QStringList base = {QStringLiteral("Début"), QStringLiteral("NumPrat"), QStringLiteral("DateDeb"),
                              QStringLiteral("DateFin")};
    const QStringList criteres = base + QStringList{QStringLiteral("Criteres")};
    if (!note) return {criteres, base};
    return {criteres + QStringList{QStringLiteral("Note")}, criteres, base};
}

// Runs the chosen statistics one after the other. A failed one adds 0 to the count and does not
// stop the loop.
int ImpressionStats::btn_imprim_Click() {
    HourglassGuard sablier;
    // The practitioner is the one the statistics were computed for.
    if (const std::optional<long long> n = form<CriteresStats>().dernier().criteres.praticien)
        if (const auto nom = LitNomPraticienStats(*n)) NomPrat->setText(*nom);
    const CheckBox* coches[] = {LettresClefs, FamillesActes, CodesActes, TypesActes};
    int faites = 0;
    for (int i = 0; i < 4; ++i)
        if (Tout->value() || coches[i]->value() == 1) faites += Imprime(i) ? 1 : 0;
    return faites;
}

// Makes one statistic from template to printer, and returns true only when printOut succeeds. A
// failure before printing goes through echec; after a failed print the document is already saved,
// but the statistic is not counted.
bool ImpressionStats::Imprime(int i) {
    const Statistique& st = kStatistiques[i];
    Statistiques& s = form<Statistiques>();
    CriteresStats& c = form<CriteresStats>();
    FlexGrid* grilles[] = {s.LettresClefs, s.Familles, s.CodesActes, s.TypesActes};
    FlexGrid* g = grilles[i];
    platform::word::WordDocument doc;
    // False when the bookmark cannot be selected or the text cannot be typed, so a chain of &&
    // stops at the first failure.
    auto ecrit = [&](const QString& signet, const QString& texte) {
        return doc.selectBookmark(signet) && doc.typeText(texte);
    };
    // The normal pointer is restored while the message waits for an answer, then the hourglass
    // returns because the remaining statistics are still to be made.
    auto echec = [&](const QString& pourquoi) {
        setScreenMousePointer(vbDefault);
        services().msgBox(
            QStringLiteral("La statistique « %1 » n'a pas pu être imprimée.\n").arg(QString::fromUtf8(st.nom)) +
                pourquoi,
            vbOKOnly | vbExclamation, QStringLiteral("Statistiques"));
        setScreenMousePointer(vbHourglass);
        return false;
    };
    // The template with every bookmark it writes through, before anything is written; one made before the
    // criteria and note lines has neither.
    QString refus;
    const std::vector<QStringList> formes = FormesStatistique(i == 1);
    const auto forme =
        common::OuvreFormeModele(doc, EtatChemins.CheminProgramme + QString::fromUtf8(st.modele), formes, &refus);
    if (!forme) return echec(refus);
    const QStringList& signets = formes[std::size_t(*forme)];
    std::vector<QStringList> lignes;
    // Row 0 of the grid is not copied. With colonnes at 3, columns 0 to 2 are taken.
    for (int r = 1; r < g->rows(); ++r) {
        QStringList l;
        for (int col = 0; col < st.colonnes; ++col) l << g->textMatrix(r, col);
        lignes.push_back(l);
    }
    // The table ends with the last row.
    bool ok = doc.selectBookmark(QStringLiteral("Début")) && common::EcritLignesTableau(doc, lignes);
    // The heading says what the statistics were computed for; a template made before it had the
    // criteria and note lines takes them after the practitioner.
    const ResultatStatistiques& r = c.dernier();
    QString criteres = TexteCriteresStats(r.criteres);
    // Only the families carry this note. Without a "Note" bookmark it is joined to the criteria
    // text, which may itself be joined to the practitioner line below, so these two steps must
    // keep their order.
    if (i == 1) {
        const QString note = TexteHorsFamillesStats(r);
        if (signets.contains(QStringLiteral("Note")))
            ok = ok && ecrit(QStringLiteral("Note"), note);
        else
            criteres += QStringLiteral(". ") + note;
    }
    QString praticien = !r.criteres.praticien ? QStringLiteral("DE TOUS LES PRATICIENS")
                                              : QStringLiteral("DU PRATICIEN ") + NomPrat->text();
    if (signets.contains(QStringLiteral("Criteres")))
        ok = ok && ecrit(QStringLiteral("Criteres"), criteres);
    else
        praticien += QStringLiteral(" - ") + criteres;
    // Saving comes last in the chain, so a document with a bookmark left unwritten is never saved
    // or printed.
    ok = ok && ecrit(QStringLiteral("NumPrat"), praticien) &&
         ecrit(QStringLiteral("DateDeb"), common::InverseeVersDate(r.criteres.debut)) &&
         ecrit(QStringLiteral("DateFin"), common::InverseeVersDate(r.criteres.fin)) &&
         doc.saveAs(NomListingJournee(QString::fromUtf8(st.prefixe)));
    if (!ok) return echec(doc.error());
    // The word layer tells why a print failed.
    return doc.printOut();
}

// Closes this window and also the two it reads its grids and last run from.
void ImpressionStats::btn_sortie_Click() {
    unload();
    form<Statistiques>().unload();
    form<CriteresStats>().unload();
}

}  // namespace followup
