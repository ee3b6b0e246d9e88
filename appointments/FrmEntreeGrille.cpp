// FrmEntree: the week and day grids drawn from the stored appointments, and the selection on them.
#include "appointments/FrmEntree.h"

#include "appointments/Etat.h"

#include "common/donnees/ErreurBase.h"
#include "common/programme/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"

#include <QLocale>
#include <QFontMetrics>
#include <QSet>
#include <QTableView>

namespace appointments {

using common::EtatChemins;
using common::ExecuteSansArret;

using namespace platform::ui;
using carnet::Configuration;

namespace {

// The day view shows one selection: that of the grid last selected in; the other grid keeps its own
// selection unshown.
void MontreSelectionJour(FlexGrid* active, FlexGrid* autre) {
    active->setHighLight(flexHighlightAlways);
    autre->setHighLight(flexHighlightNever);
}

// Besides being a colour, this value is a mark: ErazeGrilleRDV leaves the colours of a cell alone
// when its background is exactly kGris. Anything else painted in this grey would keep its colours
// through an erase too.
constexpr ColorNumber kGris = 0xA0A0A0;       // RGB(160, 160, 160): out of hours and time labels
constexpr ColorNumber kGrisClair = 0xF0F0F0;  // RGB(240, 240, 240): text of the time labels
constexpr ColorNumber kBlanc = 0xFFFFFF;
// Red is the low byte in these colour numbers, so 0x0000FF is red, not blue.
constexpr ColorNumber kRouge = 0x0000FF;

// Day and month names are spelled in French whatever the locale of the machine.
QLocale francais() { return QLocale(QLocale::French, QLocale::France); }

}  // namespace

// ---------------------------------------------------------------- week grid

void FrmEntree::Trace() {
    // The week grid is rebuilt from nothing in a fixed order: size, time columns, day headers,
    // grey rows, appointments, and last the selection read again on the result. Redraw is held off
    // until the blocks are in place, so the half-built grid is not painted.
    if (!demarre) return;
    setScreenMousePointer(vbHourglass);
    FlexGridModel* m = GrilleRDV->model();
    GrilleRDV->setRedraw(false);
    m->clear();
    // The stored blocks name cells of the grid just cleared. Left in the list, they would write
    // old names into the new week at the next text layout.
    OublieBlocs(GrilleRDV);
    const int R = carnet::NbLignes(config);
    // One column per shown day plus a time column at each end: with 5 days shown C is 7, the days
    // take columns 1 to 5 and the times columns 0 and 6. Row 0 is the header and row R - 1 the
    // closing row.
    const int C = config.NbJoursAffiches + 2;
    GrilleRDV->setRows(R);
    GrilleRDV->setCols(C);
    for (int c : {0, C - 1}) {
        m->setAlign(0, c, flexAlignCenterCenter);
        m->setBack(0, c, kGris);
        m->setFore(0, c, kGrisClair);
        m->setText(0, c, QStringLiteral("Heure"));
    }
    AfficheDate();
    for (int r = 1; r < R; ++r) {
        // Row labels count from the morning start in steps of the interval. AfficheRDV places
        // blocks, and CalculeSelection turns rows back into hours, from the same two values, so a
        // change to config needs a new Trace before rows are read as times again.
        const QString t = carnet::LibelleLigne(config.HeureMatinDebut, config.IntervalleMinutes, r);
        for (int c : {0, C - 1}) {
            m->setAlign(r, c, flexAlignCenterCenter);
            m->setBack(r, c, kGris);
            m->setFore(r, c, kGrisClair);
            m->setText(r, c, t);
        }
    }
    // Both lunch bounds are included, and the band crosses the day columns only. If the second row
    // comes before the first, nothing is greyed.
    for (int r = carnet::LigneDejeuner1(config); r <= carnet::LigneDejeuner2(config); ++r)
        for (int c = 1; c <= config.NbJoursAffiches && c < C - 1; ++c) m->setBack(r, c, kGris);
    JourSemaineCourant[0] = carnet::Jour(jourEnCours());
    for (int d = 1; d <= 7; ++d) {
        const int k = carnet::ColonneJour(config, d);
        // A weekday that is not shown has no column above 0. The upper test keeps the grey off the
        // right-hand time column.
        if (k <= 0 || k >= C - 1) continue;
        for (int r : carnet::LignesGrisees(config, config.JoursGrises[std::size_t(d - 1)])) m->setBack(r, k, kGris);
    }
    // The blocks come after the grey: a patient marked present gets the day's colour as
    // background, which greying afterwards would cover.
    AfficheRDV();
    placeBande();
    GrilleRDV->setRedraw(true);
    termineTrace();
    setScreenMousePointer(vbDefault);
}

// Runs the selection handler by hand, because redrawing does not move the selection and yet the
// day, the stored appointments or the configuration under it may have changed. The appointment in
// hand, the menus and the status bar are brought up to date this way.
void FrmEntree::termineTrace() {
    // The user's selection stays as it was: what lies under it in the week drawn is found again.
    // A selection the new grid no longer holds goes back to the first cell.
    if (!VueSemaine) return;
    GrilleRDV_SelChange();
}

// The date of a header comes from the weekday number, not from the column. With Wednesday hidden,
// Thursday moves one column to the left but is still Monday plus 3 days.
void FrmEntree::AfficheDate() {
    const QDate jour = jourEnCours();
    JourSemaineCourant[0] = carnet::Jour(jour);
    const QDate lundi = carnet::LundiDe(jour);
    FlexGridModel* m = GrilleRDV->model();
    for (int w = 1; w <= 7; ++w) {
        const int c = carnet::ColonneJour(config, w);
        if (c <= 0 || c >= GrilleRDV->cols() - 1) continue;
        m->setBack(0, c, carnet::CouleurJour(w));
        m->setFore(0, c, kBlanc);
        m->setAlign(0, c, flexAlignCenterCenter);
        m->setText(0, c, francais().toString(lundi.addDays(w - 1), QStringLiteral("dddd dd MMM")));
    }
    StatusBar1->setPanelText(4, francais().toString(jour, QStringLiteral("dd MMM yyyy")));
}

void FrmEntree::ErazeGrilleRDV() {
    OublieBlocs(GrilleRDV);
    FlexGridModel* m = GrilleRDV->model();
    // The bounds leave out row 0, the closing row and the two time columns, so headers and labels
    // survive and only the bookable area is emptied.
    for (int c = 1; c <= GrilleRDV->cols() - 2; ++c)
        for (int r = 1; r <= GrilleRDV->rows() - 2; ++r) {
            m->setText(r, c, QString());
            if (m->cell(r, c).back != kGris) {
                m->setBack(r, c, -1);
                m->setFore(r, c, -1);
            }
            m->setPicture(r, c, QImage());
        }
}

void FrmEntree::AfficheRDV() {
    // A single read covers Monday to Sunday for the practitioner and the chair in force.
    // Appointments on weekdays that are not shown are read as well, then dropped below for want of
    // a column.
    const QDate lundi = carnet::LundiDe(jourEnCours());
    const auto rdvs = carnet::LitRendezVous(lundi, lundi.addDays(6), NumPraticienRDV, config.FauteuilEnCours.toInt());
    for (const carnet::RendezVous& r : rdvs) {
        const int a = carnet::Jour(r.Date1);
        const int col = carnet::ColonneJour(config, a);
        if (col <= 0) continue;
        // This ends up on the column of the last block drawn. When Trace then reads the selection
        // again, CalculeSelection sets it to the selected day's column, the one
        // ChercheRDVSelection needs.
        ColonneJourTrace = col;
        AfficheFourchette(GrilleRDV, r.Date1, col,
                          carnet::PremiereLigne(config.HeureMatinDebut, config.IntervalleMinutes, r.HeureDebut),
                          carnet::DerniereLigne(config.HeureMatinDebut, config.IntervalleMinutes, r.HeureFin), a, r);
    }
}

// Gives the picture for one part of a block on a given weekday. A file read once is kept for the
// life of the process, so replacing it on disk shows only after a restart. A file that cannot be
// read gives a null image, is logged once and is tried again at the next drawing.
QImage FrmEntree::piece(const QString& morceau, int jour) {
    static QHash<QString, QImage> cache;  // sans remise : the program's picture files, as read
    QSet<QString>& signales = EtatDuCarnet.PiecesSignalees;
    const QString fichier = carnet::FichierPiece(EtatChemins.CheminProgramme, morceau, jour);
    if (auto it = cache.find(fichier); it != cache.end()) return *it;
    QImage img(platform::fs::nativePath(fichier));
    if (img.isNull()) {
        if (!signales.contains(fichier)) {
            signales.insert(fichier);
            qWarning("Image de rendez-vous introuvable : %s", qUtf8Printable(fichier));
        }
        return img;  // not cached: a picture installed meanwhile shows at the next redraw
    }
    cache.insert(fichier, img);
    return img;
}

void FrmEntree::AfficheFourchette(FlexGrid* g, const QDate& jourBloc, int colonne, int premiere, int derniere, int jour,
                                  const carnet::RendezVous& rdv) {
    // The last argument is the index of the closing row, the limit given for the block's rows. An
    // empty result means the appointment has no row in this grid: it leaves no cell changed and no
    // entry in blocs.
    const auto pieces = carnet::PiecesBloc(premiere, derniere, g->rows() - 1);
    if (pieces.empty()) return;
    FlexGridModel* m = g->model();
    for (const carnet::Piece& p : pieces) {
        // Pictures go in before the text, since RepartitTexte measures the room left beside the
        // picture of the first row.
        m->cellRef(p.ligne, colonne).pictureAlign = 1;
        m->setPicture(p.ligne, colonne, piece(p.morceau, jour));
    }
    const int premiereDessinee = pieces.front().ligne;
    Bloc b{g, colonne, {}, carnet::TexteBloc(rdv.Nom, rdv.Prenom, rdv.Description), false};
    for (const carnet::Piece& p : pieces) b.lignes.push_back(p.ligne);
    if (rdv.Present) {
        for (const carnet::Piece& p : pieces) {
            m->setBack(p.ligne, colonne, carnet::CouleurJour(jour));
            m->setFore(p.ligne, colonne, kBlanc);
        }
    } else {
        // Lateness is judged from the time label of the first row drawn, not from HeureDebut, so
        // column 0 must be filled before any block is drawn. A patient marked present does not get
        // this test and is not shown as late.
        b.enRetard = carnet::EnRetard(jourBloc, m->text(premiereDessinee, 0), services().now());
    }
    // The block is kept so that its text can be laid out again at another width. From here on b
    // has been moved from, so the layout works on the stored copy.
    blocs.push_back(std::move(b));
    RepartitTexte(blocs.back());
}

void FrmEntree::RepartitTexte(const Bloc& b) {
    // The text over the block's rows when one row is too narrow for it; a late appointment's text is
    // red wherever it lies. Until the window is on screen its columns have no width of their own: the
    // text stays whole on the first row, and is laid out when the window shows.
    FlexGridModel* m = b.grille->model();
    // Every row is checked before the first write, so a block that no longer fits its grid changes
    // nothing instead of being half written.
    for (int r : b.lignes)
        if (!m->valid(r, b.colonne)) return;  // a grid laid out anew since
    QTableView* v = b.grille->view();
    const QFontMetrics fm(v->font());
    // The room the view leaves to the text of a row, the block's picture and the margins aside.
    const int largeur = b.grille->textRoom(b.lignes.front(), b.colonne);
    const QStringList textes =
        isVisible() ? carnet::RepartitTexteBloc(b.texte, int(b.lignes.size()), largeur,
                                                [&](const QString& t) { return fm.horizontalAdvance(t); })
                    : QStringList{b.texte};
    // Rows the text does not reach are emptied, not skipped. If a narrow column spread a name over
    // 3 rows and the wider one needs a single row, rows 2 and 3 would otherwise keep the old
    // fragments. For a late block those rows also lose the red.
    for (std::size_t k = 0; k < b.lignes.size(); ++k) {
        const bool porte = k < std::size_t(textes.size());
        m->setText(b.lignes[k], b.colonne, porte ? textes[qsizetype(k)] : QString());
        if (b.enRetard) m->setFore(b.lignes[k], b.colonne, porte ? kRouge : -1);
    }
}

// To be called whenever a grid is cleared or laid out again. The validity test in RepartitTexte
// catches only cells that have ceased to exist; an old block whose cells still exist would be
// written over the new contents.
void FrmEntree::OublieBlocs(FlexGrid* g) {
    std::erase_if(blocs, [g](const Bloc& b) { return b.grille == g; });
}

// ---------------------------------------------------------------- chair day view

void FrmEntree::TraceGrilleChaise(FlexGrid* g, const Configuration& c) {
    FlexGridModel* m = g->model();
    m->clear();
    OublieBlocs(g);
    g->setCols(2);
    // The rows span the whole day, lunch included, from morning start to afternoon end. The
    // division is done in double so that MaxInt receives the fraction: 650 minutes by 30 gives
    // 21.67, where whole numbers would already have given 21. The 2 added are the header and the
    // closing row.
    g->setRows(
        int(carnet::MaxInt(double(carnet::Minutes(c.HeureMatinDebut, c.HeureApresMidiFin)) / c.IntervalleMinutes)) + 2);
    m->setAlign(0, 0, flexAlignCenterCenter);
    m->setText(0, 0, QStringLiteral("Heure"));
    for (int r = 1; r < g->rows(); ++r) {
        m->setAlign(r, 0, flexAlignCenterCenter);
        m->setText(r, 0, carnet::LibelleLigne(c.HeureMatinDebut, c.IntervalleMinutes, r));
    }
}

QString FrmEntree::EnTeteJour() const {
    return francais().toString(jourEnCours(), QStringLiteral("dddd dd MMMM")) + QString(7, QLatin1Char(' '));
}

// The chair must stay the last thing written in the header, because ChargeConfigChaise reads it
// back from there. An empty chair leaves the header empty, which that method takes as having no
// configuration to load.
void FrmEntree::AfficheDate2Et3(const QString& gauche, const QString& droite) {
    const QString jour = EnTeteJour();
    GrilleRDV02->model()->setAlign(0, 1, flexAlignCenterCenter);
    GrilleRDV02->model()->setText(0, 1, gauche.isEmpty() ? QString() : jour + QStringLiteral("Fauteuil ") + gauche);
    GrilleRDV03->model()->setAlign(0, 1, flexAlignCenterCenter);
    GrilleRDV03->model()->setText(0, 1, droite.isEmpty() ? QString() : jour + QStringLiteral("Fauteuil ") + droite);
    StatusBar1->setPanelText(4, francais().toString(jourEnCours(), QStringLiteral("dd MMM yyyy")));
}

void FrmEntree::AfficheRDV_2(const Configuration& c, FlexGrid* g) {
    // Rows are computed from c, the configuration the grid was laid out with, and not from the one
    // in force: the two chairs side by side may have different hours and intervals.
    const QDate jour = jourEnCours();
    for (const carnet::RendezVous& r : carnet::LitRendezVous(jour, jour, NumPraticienRDV, c.FauteuilEnCours.toInt()))
        AfficheFourchette(g, r.Date1, 1, carnet::PremiereLigne(c.HeureMatinDebut, c.IntervalleMinutes, r.HeureDebut),
                          carnet::DerniereLigne(c.HeureMatinDebut, c.IntervalleMinutes, r.HeureFin),
                          carnet::Jour(r.Date1), r);
}

void FrmEntree::AffichageParJour(int position) {
    setScreenMousePointer(vbHourglass);
    GrilleRDV02->setVisible(false);
    GrilleRDV03->setVisible(false);
    const auto configs = carnet::LitConfigsPraticien(NumPraticienRDV);
    const int n = int(configs.size());
    if (n >= 1) {
        // Two chairs keep their places, 0 on the left and 1 on the right, whichever is ticked.
        // With more, the ticked one goes left and the next one right, wrapping at the end: of 3
        // chairs, position 2 gives 2 and 0. The clamp covers a menu index beyond the stored
        // configurations.
        int premier = n == 2 ? 0 : qBound(0, position, n - 1);
        int second = n == 2 ? 1 : (premier < n - 1 ? premier + 1 : 0);
        const Configuration& gauche = configs[std::size_t(premier)].config;
        TraceGrilleChaise(GrilleRDV02, gauche);
        if (n == 1) {
            // One chair: it alone, on the left; the right grid stays empty.
            GrilleRDV03->model()->clear();
            OublieBlocs(GrilleRDV03);
            // Two rows are a header and a closing row with nothing between them. The selection
            // code takes a grid of fewer than 3 rows as having no slot to select.
            GrilleRDV03->setRows(2);
            GrilleRDV03->setCols(2);
            AfficheDate2Et3(gauche.FauteuilEnCours, QString());
            AfficheRDV_2(gauche, GrilleRDV02);
        } else {
            const Configuration& droite = configs[std::size_t(second)].config;
            TraceGrilleChaise(GrilleRDV03, droite);
            AfficheDate2Et3(gauche.FauteuilEnCours, droite.FauteuilEnCours);
            AfficheRDV_2(gauche, GrilleRDV02);
            AfficheRDV_2(droite, GrilleRDV03);
        }
    }
    GrilleRDV02->setVisible(true);
    GrilleRDV03->setVisible(true);
    setScreenMousePointer(vbDefault);
}

// ---------------------------------------------------------------- selection

int FrmEntree::PremiereLigneSelection(const FlexGrid* g) { return std::min(g->row(), g->rowSel()); }
// row() is where the selection was started and rowSel() where it ended, so an upward drag reverses
// them: from row 8 up to row 5 the first row is 5 and the last 8. The columns work the same way.
int FrmEntree::DerniereLigneSelection(const FlexGrid* g) { return std::max(g->row(), g->rowSel()); }
int FrmEntree::PremiereColonneSelection(const FlexGrid* g) { return std::min(g->col(), g->colSel()); }
int FrmEntree::DerniereColonneSelection(const FlexGrid* g) { return std::max(g->col(), g->colSel()); }

// Turns the rows in SelectionGrille into hours counted from the morning start. In the week view it
// also makes the day of the selected column the current one, so it has to run before
// ChercheRDVSelection, which reads the appointments of the current day.
void FrmEntree::CalculeSelection() {
    std::tie(selection_.HeureDebut, selection_.HeureFin) = carnet::HeuresSelection(
        config.HeureMatinDebut, config.IntervalleMinutes, SelectionGrille[0], SelectionGrille[1]);
    JourSemaineCourant[0] = carnet::Jour(jourEnCours());
    if (!VueSemaine) return;
    if (const auto jour = carnet::JourDeColonne(jourEnCours(), config, SelectionGrille[2])) {
        ColonneJourTrace = SelectionGrille[2];
        setJourEnCours(*jour);
    }
}

// The same for the afternoon grid, whose row 1 stands for HeureApresMidiDebut. The current day is
// left alone, as a day grid shows a single day.
void FrmEntree::CalculeSelectionApresMidi() {
    std::tie(selection_.HeureDebut, selection_.HeureFin) = carnet::HeuresSelection(
        config.HeureApresMidiDebut, config.IntervalleMinutes, SelectionGrille[0], SelectionGrille[1]);
}

// Replaces the selected range by the appointment found under it, or by a free slot when there is
// none. It takes the range from the hours in selection_, so CalculeSelection or
// CalculeSelectionApresMidi must have run first.
void FrmEntree::ChercheRDVSelection() {
    std::vector<carnet::RendezVous> rdvs;
    try {
        const QDate jour = jourEnCours();
        rdvs = carnet::LitRendezVous(jour, jour, NumPraticienRDV, config.FauteuilEnCours.toInt());
    } catch (const platform::db::DbError& e) {
        // Told once; the slot is then taken as empty.
        common::AfficheErreurBase(e);
        rdvs.clear();
    }
    // Cut to whole minutes, for the search as well as for the equality test that ends the moves
    // below.
    const QTime S = QTime(selection_.HeureDebut.hour(), selection_.HeureDebut.minute());
    const QTime E = QTime(selection_.HeureFin.hour(), selection_.HeureFin.minute());
    const int i = carnet::RDVSousSelection(rdvs, S, E);
    const carnet::RendezVous* rdv = i >= 0 ? &rdvs[std::size_t(i)] : nullptr;
    if (!rdv) {
        OublieRDVSelection();
        return;
    }
    menusSelection = carnet::CalculeMenus(rdv, etat.ConfigPraticienTrouvee);
    appliqueMenusSelection();
    // A local copy, because the moves at the end run GrilleRDV_SelChange again and that replaces
    // selection_ while this method is still at work.
    const carnet::RendezVous r = *rdv;
    selection_ = r;
    // This is where the repeated calls stop. For an appointment from 09:00 to 10:00 with only its
    // 09:30 row clicked, the first pass stretches the selection over both rows; the pass that
    // follows finds the same hours on both sides and returns here.
    if (r.HeureDebut == S && r.HeureFin == E) return;
    if (!VueSemaine) return;  // the day grids never move their selection
    const int premiere = carnet::PremiereLigne(config.HeureMatinDebut, config.IntervalleMinutes, r.HeureDebut);
    const int derniere = carnet::DerniereLigne(config.HeureMatinDebut, config.IntervalleMinutes, r.HeureFin);
    // Reaching beyond the grid, or onto its closing row, which no selection may hold: the
    // selection stays as made.
    if (premiere < 1 || derniere > GrilleRDV->rows() - 2) return;
    // Onto the whole appointment; each move runs the selection rules again.
    GrilleRDV->setColSel(ColonneJourTrace);
    GrilleRDV->setRow(premiere);
    GrilleRDV->setRowSel(derniere);
}

void FrmEntree::OublieRDVSelection() {
    // The hours already in selection_ carry over into the free slot, so they must be those of the
    // range before this is called.
    menusSelection = carnet::CalculeMenus(nullptr, etat.ConfigPraticienTrouvee);
    appliqueMenusSelection();
    // An empty slot proposes the patient handed over by Molvex, while one is pending, and never the
    // patient of the appointment selected before.
    selection_ = carnet::SelectionLibre(jourEnCours(), selection_.HeureDebut, selection_.HeureFin, NumPraticienRDV,
                                        config.FauteuilEnCours.toInt(), passationEnAttente_);
}

// Comes after ChercheRDVSelection: when an appointment was found, the hours shown are its own and
// not those of the cells selected. The letter command is enabled here and not in
// appliqueMenusSelection, so new menu rules need both calls.
void FrmEntree::AfficheSelection() {
    const carnet::RendezVous& s = selection_;
    StatusBar1->setPanelText(3, carnet::TextePanneau3(s.HeureDebut, s.HeureFin));
    StatusBar1->setPanelText(4, francais().toString(jourEnCours(), QStringLiteral("dd MMM yyyy")));
    StatusBar1->setPanelText(1, carnet::TextePanneau1(s.Nom, s.Prenom, s.Description));
    mnuLettre->setEnabled(menusSelection.lettre);
}

void FrmEntree::resetSelection(FlexGrid* g) {
    g->setCol(1);
    g->setRow(1);
    g->setColSel(1);
    g->setRowSel(1);
    // Read and processed here as well as in the handler, so that the hours, the appointment and
    // the status bar match the first cell even if it was already selected and nothing moved.
    SelectionGrille = {PremiereLigneSelection(g), DerniereLigneSelection(g), PremiereColonneSelection(g),
                       DerniereColonneSelection(g)};
    CalculeSelection();
    ChercheRDVSelection();
    AfficheSelection();
}

void FrmEntree::GrilleRDV_SelChange() {
    if (!VueSemaine || !demarre) return;
    FlexGrid* g = GrilleRDV;
    SelectionGrille = {PremiereLigneSelection(g), DerniereLigneSelection(g), PremiereColonneSelection(g),
                       DerniereColonneSelection(g)};
    // These are copies, so the tests below still judge the selection as the user made it even
    // though the calls they lead to rewrite SelectionGrille.
    const auto [haut, bas, gauche, droite] = SelectionGrille;
    if (gauche != droite) {
        // The selection is put right before the message appears, so the book behind the open box
        // is already on a valid cell.
        resetSelection(g);
        msgBox(QStringLiteral("Vous ne pouvez pas sélectionner plusieurs colonnes !"), vbOKOnly,
               QStringLiteral("Erreur de sélection !"));
        return;
    }
    if (haut == 0 || gauche == 0 || gauche == g->cols() - 1) {
        resetSelection(g);
        return;
    }
    if (bas == g->rows() - 1) {
        // The closing row cannot be booked: the selection is pulled up one row (the anchor too
        // when it lies on that row).
        if (g->row() == g->rows() - 1) {
            // The far end is noted before the anchor moves and put back afterwards, which keeps a
            // range dragged upward. In a grid of 24 rows, a drag from row 23 to row 20 becomes 22
            // to 20. An end on row 22 or 23 is not put back.
            const int fin = g->rowSel();
            g->setRow(g->rows() - 2);
            if (fin < g->rows() - 2) g->setRowSel(fin);
        } else
            g->setRowSel(g->rowSel() - 1);
        return;  // the move ran the rules on the new selection
    }
    ExecuteSansArret([this] {
        CalculeSelection();
        // Has to sit between its neighbours: CalculeSelection supplies the day and the hours of
        // the range, and ChercheRDVSelection may then replace those hours with the appointment's.
        horaire_ = carnet::HoraireProf(config, carnet::Jour(jourEnCours()), selection_.HeureDebut, selection_.HeureFin);
        ChercheRDVSelection();
        AfficheSelection();
    });
}

void FrmEntree::GrilleRDV_Click() {
    const carnet::RendezVous& s = selection_;
    if (!s.Nom.isEmpty())
        GrilleRDV->setToolTipText(carnet::InfoBulleRDV(s.HeureDebut, s.HeureFin, s.Nom, s.Prenom, s.Description));
}

// ---------------------------------------------------------------- morning and afternoon day view

std::optional<Configuration> FrmEntree::configJour() const {
    const auto configs = carnet::LitConfigsPraticien(NumPraticienRDV);
    // The first stored configuration lays out the half-day grids. The layout and the placing of
    // the blocks both ask for it here, with the same fallback, so that row labels and blocks
    // agree.
    if (configs.empty()) return std::nullopt;
    return configs.front().config;
}

namespace {
// Lays out a grid for one half-day, with row 1 starting at debut. It does not clear the grid: the
// caller must have done so and dropped its blocks.
void traceDemiJournee(FlexGrid* g, const QTime& debut, const QTime& fin, int intervalle) {
    g->setCols(2);
    g->setRows(int(carnet::MaxInt(double(carnet::Minutes(debut, fin)) / intervalle)) + 2);
    FlexGridModel* m = g->model();
    m->setAlign(0, 0, flexAlignCenterCenter);
    m->setText(0, 0, QStringLiteral("Heure"));
    for (int r = 1; r < g->rows(); ++r) {
        m->setAlign(r, 0, flexAlignCenterCenter);
        m->setText(r, 0, carnet::LibelleLigne(debut, intervalle, r));
    }
}
}  // namespace

void FrmEntree::TraceGrille2Et3Jour() {
    setScreenMousePointer(vbHourglass);
    GrilleRDV02->model()->clear();
    GrilleRDV03->model()->clear();
    OublieBlocs(GrilleRDV02);
    OublieBlocs(GrilleRDV03);
    // A practitioner without a configuration of his own gets the grids of the configuration in
    // force, as his appointments are placed with it.
    const Configuration c = configJour().value_or(config);
    traceDemiJournee(GrilleRDV02, c.HeureMatinDebut, c.HeureMatinFin, c.IntervalleMinutes);
    traceDemiJournee(GrilleRDV03, c.HeureApresMidiDebut, c.HeureApresMidiFin, c.IntervalleMinutes);
    setScreenMousePointer(vbDefault);
}

void FrmEntree::AfficheDate2_3() {
    const QString jour = EnTeteJour();
    GrilleRDV02->model()->setAlign(0, 1, flexAlignCenterCenter);
    GrilleRDV02->model()->setText(0, 1, jour + QStringLiteral("Matin"));
    GrilleRDV03->model()->setAlign(0, 1, flexAlignCenterCenter);
    GrilleRDV03->model()->setText(0, 1, jour + QStringLiteral("Après-midi"));
    StatusBar1->setPanelText(4, francais().toString(jourEnCours(), QStringLiteral("dd MMM yyyy")));
}

void FrmEntree::AfficheRDVJourMatin() { afficheRDVDemiJournee(GrilleRDV02, &Configuration::HeureMatinDebut); }

void FrmEntree::AfficheRDVJourApresMidi() { afficheRDVDemiJournee(GrilleRDV03, &Configuration::HeureApresMidiDebut); }

// The member pointer names the hour that row 1 of this grid stands for and must match the one it
// was laid out from. Nothing is filtered by time here: appointments of the other half-day are
// offered too, and AfficheFourchette draws none that has no row in the grid.
void FrmEntree::afficheRDVDemiJournee(FlexGrid* g, QTime Configuration::*debut) {
    // Every chair's appointments of the day, placed from the half-day's first row; a practitioner
    // without a configuration of his own places them with the configuration in force.
    const Configuration c = configJour().value_or(config);
    const QDate jour = jourEnCours();
    for (const carnet::RendezVous& r : carnet::LitRendezVous(jour, jour, NumPraticienRDV, carnet::kTousFauteuils))
        AfficheFourchette(g, r.Date1, 1, carnet::PremiereLigne(c.*debut, c.IntervalleMinutes, r.HeureDebut),
                          carnet::DerniereLigne(c.*debut, c.IntervalleMinutes, r.HeureFin), carnet::Jour(r.Date1), r);
}

void FrmEntree::AffichageJournee() {
    GrilleRDV->setVisible(false);
    GrilleRDV02->model()->clear();
    GrilleRDV03->model()->clear();
    OublieBlocs(GrilleRDV02);
    OublieBlocs(GrilleRDV03);
    GrilleRDV02->setVisible(true);
    GrilleRDV03->setVisible(true);
    Frame4->setVisible(true);
    for (Control* b : {static_cast<Control*>(BtnPrecedent2), static_cast<Control*>(BtnSuivant2),
                       static_cast<Control*>(BtnAujourdhui2)})
        b->setVisible(true);
    Frame1->setVisible(false);
    for (Control* b :
         {static_cast<Control*>(BtnPrecedent), static_cast<Control*>(BtnSuivant), static_cast<Control*>(BtnAujourdhui)})
        b->setVisible(false);
    // Whether the chair menu is visible decides the kind of day view: hidden gives morning and
    // afternoon, visible gives one grid per chair. RecalculeSelectionJour, TraiteSelectionJour and
    // ChargeConfigChaise make the same test, so its visibility must be settled before this point.
    if (!menuFaut->visible()) {
        TraceGrille2Et3Jour();
        AfficheDate2_3();
        AfficheRDVJourMatin();
        AfficheRDVJourApresMidi();
    } else {
        for (int k = 0; k < mnuFauteuil.count(); ++k)
            if (mnuFauteuil(k) && mnuFauteuil(k)->checked()) {
                AffichageParJour(k);
                break;
            }
    }
    placeBande();
    // Comes last because it depends on the finished grids: their row counts, and in chair mode the
    // header from which the chair is read.
    RecalculeSelectionJour();
}

void FrmEntree::RecalculeSelectionJour() {
    // Whatever brought the day view (the view switched, another day, another practitioner, a redraw),
    // the appointment in hand is the one under the selection on the day shown, never one of the view
    // left: the patient menu, the status bar and the dialogs follow.
    FlexGrid* g = grilleJour ? grilleJour : GrilleRDV02;
    MontreSelectionJour(g, g == GrilleRDV02 ? GrilleRDV03 : GrilleRDV02);
    if (g->rows() < 3) {
        OublieRDVSelection();
        AfficheSelection();
        return;
    }
    // The selection left from an earlier layout may lie outside the new one, so the rows used are
    // clamped while the grid's own selection stays put. In a grid of 10 rows the last bookable one
    // is 8: a selection of rows 11 to 12 is treated as row 8, and one on the header as row 1.
    const int dernier = g->rows() - 2;
    const int haut = qBound(1, PremiereLigneSelection(g), dernier);
    SelectionGrille[0] = haut;
    SelectionGrille[1] = qBound(haut, DerniereLigneSelection(g), dernier);
    ExecuteSansArret([this, g] {
        // The chair's configuration must be in force first, since the hours are counted from its
        // morning start and interval and the appointment is looked up for its chair.
        if (menuFaut->visible()) ChargeConfigChaise(g);
        TraiteSelectionJour(g);
    });
}

void FrmEntree::TraiteSelectionJour(FlexGrid* g) {
    // In chair mode both grids begin at the morning start. Only the right-hand grid of the
    // half-day view begins in the afternoon.
    if (g == GrilleRDV02 || menuFaut->visible())
        CalculeSelection();
    else
        CalculeSelectionApresMidi();
    ChercheRDVSelection();
    AfficheSelection();
}

void FrmEntree::RedessineVue() {
    if (!demarre) return;
    if (VueSemaine) {
        GrilleRDV->setVisible(false);
        Trace();
        GrilleRDV->setVisible(true);
    } else {
        GrilleRDV02->setVisible(false);
        GrilleRDV03->setVisible(false);
        AffichageJournee();
        GrilleRDV02->setVisible(true);
        GrilleRDV03->setVisible(true);
    }
}

void FrmEntree::BtnJour_Click() {
    if (!demarre) return;
    VueSemaine = false;
    setJourEnCours(services().now().date());
    // -1 means that neither grid's chair has been loaded. It is set before the drawing, which
    // loads the chair of the grid holding the selection.
    RechargerConfigJour = -1;
    AffichageJournee();
}

void FrmEntree::BtnSemaine_Click() {
    if (!demarre) return;
    setScreenMousePointer(vbHourglass);
    VueSemaine = true;
    GrilleRDV02->setVisible(false);
    GrilleRDV03->setVisible(false);
    GrilleRDV->setVisible(true);
    Frame1->setVisible(true);
    for (Control* b :
         {static_cast<Control*>(BtnPrecedent), static_cast<Control*>(BtnSuivant), static_cast<Control*>(BtnAujourdhui)})
        b->setVisible(true);
    Frame4->setVisible(false);
    for (Control* b : {static_cast<Control*>(BtnPrecedent2), static_cast<Control*>(BtnSuivant2),
                       static_cast<Control*>(BtnAujourdhui2)})
        b->setVisible(false);
    // Back with the practitioner's default configuration.
    for (int k = 0; k < mnuDocteur.count(); ++k)
        if (mnuDocteur(k) && mnuDocteur(k)->checked()) {
            // Chair mode may have left one chair's configuration in config, and the week must not
            // be drawn with it.
            mnuDocteur_Click(k);
            break;
        }
    setScreenMousePointer(vbDefault);
}

void FrmEntree::BtnSuivant2_Click() {
    // Steps by calendar day: weekdays hidden in the week grid are still visited here.
    setJourEnCours(jourEnCours().addDays(1));
    AffichageJournee();
}

void FrmEntree::BtnPrecedent2_Click() {
    setJourEnCours(jourEnCours().addDays(-1));
    AffichageJournee();
}

void FrmEntree::BtnAujourdhui2_Click() {
    setJourEnCours(services().now().date());
    AffichageJournee();
}

// ---------------------------------------------------------------- day grids' selection

void FrmEntree::GrilleJour_SelChange(FlexGrid* g) {
    if (VueSemaine || !demarre || g->rows() < 3) return;
    SelectionGrille[0] = PremiereLigneSelection(g);
    SelectionGrille[1] = DerniereLigneSelection(g);
    // Remembered so that a later redraw or change of day works on the selection of this grid and
    // not on that of the other.
    grilleJour = g;
    MontreSelectionJour(g, g == GrilleRDV02 ? GrilleRDV03 : GrilleRDV02);
    if (g == GrilleRDV02 && g->row() == 1) return;
    if (SelectionGrille[1] == g->rows() - 1) {
        // The closing row cannot be booked: pulled up one row (the anchor too when it lies there).
        if (g->row() == g->rows() - 1) {
            const int fin = g->rowSel();
            g->setRow(g->rows() - 2);
            if (fin < g->rows() - 2) g->setRowSel(fin);
        } else if (g->rowSel() != 0) {
            g->setRowSel(g->rowSel() - 1);
        }
        AfficheSelection();
        return;
    }
    ExecuteSansArret([this, g] { TraiteSelectionJour(g); });
}

void FrmEntree::ChargeConfigChaise(FlexGrid* g) {
    // 0 stands for the left grid and 1 for the right. RechargerConfigJour holds the side already
    // handled, so further clicks in the same grid do not read the database again.
    const int valeur = g == GrilleRDV02 ? 0 : 1;
    if (!menuFaut->visible() || RechargerConfigJour == valeur) return;
    // The grid's chair is the last character of its header.
    const QString entete = g->model()->text(0, 1);
    if (!entete.isEmpty()) {
        const int fauteuil = entete.right(1).toInt();
        for (const carnet::ConfigEnregistree& e : carnet::LitConfigsPraticien(NumPraticienRDV))
            if (e.Fauteuil == fauteuil) {
                // Loaded into a copy, so that a configuration that fails to load or cannot be used
                // leaves the one in force untouched.
                Configuration c = config;
                if (carnet::ChargeConfiguration(e.NomConfig, fauteuil, NumPraticienRDV, c) &&
                    carnet::ConfigurationUtilisable(c))
                    config = c;
                break;
            }
    }
    // Set even when no configuration was taken over, so a chair without a usable one is not looked
    // up again at each click.
    RechargerConfigJour = valeur;
}

void FrmEntree::GrilleJour_MouseUp(FlexGrid* g, int button) {
    // Done before the menu opens, because its commands take the interval and the chair from the
    // configuration in force.
    ChargeConfigChaise(g);
    if (button == 2) mnupatient->popup();
}

}  // namespace appointments
