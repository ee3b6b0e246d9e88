/*
 * Lists a patient's acts in three grids, lets the user mark lines by clicking them, and passes the
 * marked ones to ImprimeNoteHonoraires for preview or printing. The marks are stored nowhere else
 * than in the grids: a yellow background is the mark, set by MarqueLigne and read back by
 * NoteMarquee. Ouvre sets the period before showing the window, because activation loads the grids
 * from it. Two zero-width columns carry each act's line number and family from the reading to the
 * note.
 */
#include "acts/honoraires/NoHono2.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/ui/Services.h"

using namespace platform::ui;
namespace acts {

using common::EtatChemins;
using platform::db::DbError;

namespace {

// These colours are data as well as looks: EstMarquee tests for this exact yellow, so a row
// painted in another shade would count as unmarked.
constexpr ColorNumber JauneNote = 0x00FFFF;  // RGB(255, 255, 0)
constexpr ColorNumber BlancNote = 0xFFFFFF;

}  // namespace

NoHono2::NoHono2() : Form(QStringLiteral("NoHono2"), QStringLiteral("Note d'honoraires"), 11880, 8490) {
    build({{Label1, "Label1", QStringLiteral("Actes de soins"), 600, 240, 10575, 255},
           {ListSoins, "ListSoins", QString(), 600, 600, 10575, 1575},
           {Label2, "Label2", QStringLiteral("Actes de prothèses"), 600, 2280, 10575, 255},
           {ListProthese, "ListProthese", QString(), 600, 2640, 10575, 1575},
           {Label3, "Label3", QStringLiteral("Actes ODF"), 480, 4440, 10575, 255},
           {ListODF, "ListODF", QString(), 600, 4680, 10575, 1335},
           {DetailNotHon, "DetailNotHon", QString(), 480, 6120, 285, 225},
           {Label5, "Label5", QStringLiteral("Détaillée"), 840, 6120, 1215, 255},
           {chkFacture, "chkFacture", QString(), 2160, 6120, 255, 255},
           {Label6, "Label6", QStringLiteral("Facture"), 2520, 6120, 1215, 255},
           {soldehono, "soldehono", QString(), 480, 6480, 5865, 285},
           {Label4, "Label4", QStringLiteral("COMMENTAIRE"), 480, 6840, 5775, 255},
           {CommHono, "CommHono", QString(), 480, 7080, 5865, 825},
           {BTN_VISU, "BTN_VISU", QStringLiteral("Visualiser"), 8040, 7080, 1095, 975},
           {btn_imp, "btn_imp", QStringLiteral("Imprimer"), 9480, 7080, 975, 975},
           {btn_sort, "btn_sort", QStringLiteral("Sortie"), 10680, 7080, 975, 975},
           {cmdisualiserDevis, "cmdisualiserDevis", QStringLiteral("Visualiser"), 0, 0, 600, 285},
           {cmdImprimer, "cmdImprimer", QStringLiteral("Imprimer"), 0, 0, 600, 285},
           {cmdRetourHisto, "cmdRetourHisto", QStringLiteral("Sortie"), 0, 0, 600, 285}});
    setBackColor(0xC0C000);  // RGB(0, 192, 192)
    for (Label* l : {Label1, Label2, Label3, Label4}) {
        l->setFontName(QStringLiteral("Arial"));
        l->setFontSize(9.75);
        l->setFontBold(true);
        l->setAlignment(vbCenter);
    }
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6}) {
        l->setBackStyle(0);
        l->setForeColor(0x400000);  // RGB(0, 0, 64)
    }
    soldehono->setBackColor(BlancNote);
    soldehono->setBorderStyle(1);
    soldehono->setAlignment(vbCenter);
    soldehono->setFontName(QStringLiteral("Comic Sans MS"));
    soldehono->setFontSize(9.75);
    soldehono->setFontBold(true);
    CommHono->setMultiLine(true);
    BTN_VISU->setToolTipText(QStringLiteral("Visualiser avant Impression"));
    btn_imp->setToolTipText(QStringLiteral("Imprimer Note d'Honnoraires"));
    btn_sort->setToolTipText(QStringLiteral("Retour Histo"));
    cmdisualiserDevis->setToolTipText(QStringLiteral("Visualiser avant Impression"));
    cmdImprimer->setToolTipText(QStringLiteral("Imprimer Note d'Honnoraires"));
    cmdRetourHisto->setToolTipText(QStringLiteral("Retour Histo"));
    // The hidden buttons are wired below to the same actions as the three visible ones.
    for (Control* c : std::initializer_list<Control*>{cmdisualiserDevis, cmdImprimer, cmdRetourHisto})
        c->setVisible(false);
    for (FlexGrid* g : {ListSoins, ListProthese, ListODF}) {
        g->setCols(8);
        g->setFixedRows(1);
        g->setFixedCols(0);
        g->setRows(2);
        // `g` is captured by value, so each grid passes itself to MarqueLigne.
        connect(g, &Control::click, this, [this, g] { MarqueLigne(g); });
    }
    const auto visualise = [this] { common::ExecuteSansArret([this] { cmdisualiserDevis_Click(); }); };
    const auto imprime = [this] { common::ExecuteSansArret([this] { cmdImprimer_Click(); }); };
    const auto sort = [this] { unload(); };
    connect(BTN_VISU, &Control::click, this, visualise);
    connect(cmdisualiserDevis, &Control::click, this, visualise);
    connect(btn_imp, &Control::click, this, imprime);
    connect(cmdImprimer, &Control::click, this, imprime);
    connect(btn_sort, &Control::click, this, sort);
    connect(cmdRetourHisto, &Control::click, this, sort);
    // The check boxes have no caption of their own, so a click on the label beside one toggles it.
    connect(Label5, &Control::click, this, [this] { DetailNotHon->setValue(DetailNotHon->value() == 0 ? 1 : 0); });
    connect(Label6, &Control::click, this, [this] { chkFacture->setValue(chkFacture->value() == 0 ? 1 : 0); });
}

void NoHono2::onLoad() {
    setPicture(EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\honoraire.jpg"));
}

void NoHono2::onActivate() {
    common::ExecuteSansArret([this] { RemplitGrilles(); });
}

void NoHono2::Ouvre(const std::optional<PeriodeHonoraires>& periode, const QString& libellePatient) {
    NoHono2& f = form<NoHono2>();
    // Must precede show(): the activation that follows reads periode_ in RemplitGrilles. An absent
    // period is passed on as such.
    f.periode_ = periode;
    f.setCaption(QStringLiteral("Note d'honoraire pour : ") + libellePatient);
    f.show(vbModal);
}

void NoHono2::RemplitGrilles() {
    FlexGrid* grilles[3] = {ListSoins, ListProthese, ListODF};
    for (FlexGrid* g : grilles) {
        g->clear();
        // One heading row and one blank row, which stays when the section has no act.
        g->setRows(2);
        g->setFormatString(g == ListODF ? QStringLiteral("^Date |<Soins |^Code Acte |^N°Dent |^Lettre |^Montant € ")
                                        : QStringLiteral("^Date |<Soins |^Code Acte |^N°Dent |^Lettre |^Montant €"));
        // The format string describes six columns. The count is set after it so that columns 6 and
        // 7 exist, and their zero width below keeps them out of sight.
        g->setCols(8);
        const int largeurs[8] = {1350, 3800, 1350, 1350, 1050, 1300, 0, 0};
        for (int c = 0; c < 8; ++c) g->setColWidth(c, largeurs[c]);
    }
    const ActesHonoraires actes = LitActesHonoraires(periode_, common::session().codePraticien);
    // The index pairs each grid with its section: 0 for soins, 1 for prothèses, 2 for ODF.
    // NoteMarquee uses the same order, so the two arrays must stay in step.
    for (int s = 0; s < 3; ++s) {
        FlexGrid* g = grilles[s];
        g->setRedraw(false);
        for (const ActeHonoraires& a : actes.sections[std::size_t(s)])
            g->addItem(a.date + QLatin1Char('\t') + a.libelle + QLatin1Char('\t') + a.code + QLatin1Char('\t') +
                       a.dent + QLatin1Char('\t') + a.lettre + QLatin1Char('\t') + a.montant + QLatin1Char('\t') +
                       a.numLigne + QLatin1Char('\t') + a.famille);
        // The acts were added after the blank row. Three acts give five rows, and removing row 1
        // leaves the heading and the three acts. Without acts there are two rows and nothing is
        // removed.
        if (g->rows() > 2) g->removeItem(1);
        g->setRedraw(true);
    }
    // The total comes from the reading of the acts. Marking lines does not change this caption.
    soldehono->setCaption(LibelleSoldeHonoraires(actes.total, services().now().date()));
}

bool NoHono2::EstMarquee(const FlexGrid& g, int ligne) {
    // Column 0 speaks for the whole row, since MarqueLigne paints columns 0 to 5 together.
    return g.model()->valid(ligne, 0) && g.model()->cell(ligne, 0).back == JauneNote;
}

void NoHono2::MarqueLigne(FlexGrid* g) {
    const int cliquee = g->row();
    // The empty row of a grid without lines holds no act: it takes no mark.
    if (cliquee < 1 || cliquee >= g->rows() || g->textMatrix(cliquee, 6).isEmpty()) return;
    // These lists start at the first act, not at the heading, so index i stands for grid row i +
    // 1. A click on row 3 is passed on as 2, and a returned 2 paints row 3.
    std::vector<QString> lettres, dates;
    for (int r = 1; r < g->rows(); ++r) {
        lettres.push_back(g->textMatrix(r, 4));
        dates.push_back(g->textMatrix(r, 0));
    }
    // One click can affect several rows: the group is worked out from the letters and dates of the
    // whole grid, with the last argument true for the soins grid only.
    for (int i : CalculeGroupeMarque(lettres, dates, cliquee - 1, g == ListSoins)) {
        const int r = i + 1;
        // Each row flips from its own state. In a group where one row is yellow and another white,
        // the click swaps the two colours.
        const ColorNumber couleur = EstMarquee(*g, r) ? BlancNote : JauneNote;
        for (int c = 0; c <= 5; ++c) g->model()->setBack(r, c, couleur);
    }
}

// Rebuilds the acts from the grid cells, without a new reading of the database. With nothing
// marked the three lists are empty, and the note is still returned.
NoteHonoraires NoHono2::NoteMarquee() const {
    NoteHonoraires n;
    const FlexGrid* grilles[3] = {ListSoins, ListProthese, ListODF};
    for (int s = 0; s < 3; ++s) {
        const FlexGrid& g = *grilles[s];
        for (int r = 1; r < g.rows(); ++r) {
            // A blank line number means the placeholder row of an empty grid, the same test as in
            // MarqueLigne.
            if (g.textMatrix(r, 6).isEmpty() || !EstMarquee(g, r)) continue;
            ActeHonoraires a;
            // The column numbers follow the order of the addItem text in RemplitGrilles. A column
            // moved there must be moved here too.
            a.date = g.textMatrix(r, 0);
            a.libelle = g.textMatrix(r, 1);
            a.code = g.textMatrix(r, 2);
            a.dent = g.textMatrix(r, 3);
            a.lettre = g.textMatrix(r, 4);
            a.montant = g.textMatrix(r, 5);
            a.numLigne = g.textMatrix(r, 6);
            a.famille = g.textMatrix(r, 7);
            n.marques[std::size_t(s)].push_back(std::move(a));
        }
    }
    n.detaillee = DetailNotHon->value() == 1;
    n.facture = chkFacture->value() == 1;
    n.commentaire = CommHono->text();
    n.periode = periode_;
    return n;
}

void NoHono2::cmdImprimer_Click() {
    // The window closes only when the call returns true. Otherwise it stays open with its marks
    // and comment, ready for another try.
    if (ImprimeNoteHonoraires(NoteMarquee(), false)) unload();
}

// Same note as for printing, with the preview flag set. The result is ignored and the window stays
// open, so the marked acts can be printed next.
void NoHono2::cmdisualiserDevis_Click() { ImprimeNoteHonoraires(NoteMarquee(), true); }

}  // namespace acts
