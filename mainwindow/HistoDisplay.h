#pragma once
// The history grid of the main window (HistoGrid): 11 columns, one fixed header row, one row per
// history line of AffichageHisto in history order, coloured by the kind of line and by the colours
// of the practitioner who made it (Couleur of Paramcouleurs.mdb), with the patient's totals.
//
//   0 Date  1 Libellé  2 Code  3 Coeff  4 N° Dent  5 N° Prat  6 Montant(€)  7 N°Ligne (hidden)
//   8 TypeLigne (hidden)  9 L (care-sheet letter)  10 Solde (€) (hidden by the AfficheSolde option)
//
// What needs no window is here as plain routines (sums, texts, colours, the grid filling, the tooth
// filter, the tooth captions, the age rule); the displays AfficheHisto and AfficheHistoComplet work on
// the main window.
#include "common/regles/Historique.h"
#include "common/programme/Session.h"
#include "platform/ui/Colors.h"

#include <QDate>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::ui {
class FlexGrid;
}

namespace mainwindow {

// ---- Colours ----
// One row of Couleur: the colour of each kind of line for one practitioner (nullopt when empty).
struct CouleursHisto {
    std::optional<platform::ui::ColorNumber> RAS, RAP, RASV, RAPV, RAAF, RC, DemandeEntente, RP, RR;
};
// The rows of Couleur by practitioner number (NumPrat read as a whole number; the first row wins).
using TableCouleursHisto = QHash<long long, CouleursHisto>;
TableCouleursHisto LitCouleursHisto();

// Acts of the families 6 to 12 and 14 are prostheses; every other family counts as care.
bool EstFamilleProthese(const QString& codeFamille);
// The background of a line: by its practitioner's row and its kind; nullopt keeps the grid's colours.
std::optional<platform::ui::ColorNumber> CouleurLigneHisto(const common::LigneHisto& ligne,
                                                           const TableCouleursHisto& couleurs);

// ---- Texts and sums ----
// The 11 cells of a line, separated by tabs.
QString TexteLigneHisto(const common::LigneHisto& ligne);

struct LigneGrilleHisto {
    QString texte;
    std::optional<platform::ui::ColorNumber> couleur;
};
struct CalculHisto {
    std::vector<LigneGrilleHisto> lignes;  // the lines shown, in history order
    platform::Currency solde;              // payments minus acts performed (planned acts left out)
    platform::Currency totalReglements;
    platform::Currency totalActes;  // acts performed
    // Category totals of the acts performed (planned acts left out, as from totalActes, of which they
    // are the parts): code "SPR", "TO", any other; "other" stays 0.
    platform::Currency protheses, odf, soins, autres;
    bool lignesOmises = false;  // older lines were left out
};
// Sums every line and keeps the last `nbLignes` for the grid (every line when nbLignes < 0).
CalculHisto CalculeAffichageHisto(const std::vector<common::LigneHisto>& lignes, int nbLignes,
                                  const TableCouleursHisto& couleurs);

// ---- The grid ----
enum class DispositionHisto { Grande, Petite };
// 1024x768 and larger: the large layout; exactly 800 wide or 600 high: the small one (it wins).
DispositionHisto DispositionPourEcran(const QSize& pixels);
// Empties the grid to its header and one blank row, sets the headers, alignments, font and widths.
void PrepareGrilleHisto(platform::ui::FlexGrid& grille, DispositionHisto disposition, bool soldeMasque);
// Appends the lines after the blank row 1, colours them, then drops the blank row when at least one
// line was appended. Returns the number of lines shown.
int RemplitGrilleHisto(platform::ui::FlexGrid& grille, const CalculHisto& calcul);
// The scroll of a display that showed k lines with N = nbLignes; `fichierServicePack` when
// ServicePack2.txt is in the workstation's Fichiers folder, `complet` for the complete display.
void PositionneGrilleHisto(platform::ui::FlexGrid& grille, int k, int nbLignes, bool fichierServicePack, bool complet);

// Keeps the rows whose "N° Dent" cell contains `dent` (plain substring); the grid never loses its
// last data row: an empty row takes its place.
void FiltreGrilleParDent(platform::ui::FlexGrid& grille, const QString& dent);

// ---- Tooth buttons of the act windows (32 captions, index 0 to 31, one leading blank each) ----
QStringList CaptionsDentsPermanentes();
QStringList CaptionsDentsLait();  // the twelve buttons without a deciduous tooth are empty

// ---- Age and birthday ----
struct AgePatient {
    bool dateValide = false;    // a date, and not after today
    int age = 0;                // in whole years, as the header shows it
    bool anniversaire = false;  // today is the birthday (29 February counted on 28 February)
};
AgePatient CalculeAgePatient(const QString& dateNais, const QDate& aujourdhui);
// The patient's age from his birth date, as of the services' clock (none when it is no date or a date
// after today); on his birthday the wish is told once ("Joyeux ANNIVERSAIRE à Nom Prénom"), then marked.
void RetientAgePatient(common::PatientCourant& p, const QString& dateNais);

// ---- Orthodontic state (orthodontic and mixed practices) ----
struct EtatOrtho {
    std::optional<QString> Tsoins;   // cast number (caption and tool tip); "" when no patient row
    bool TsoinsToolTip = false;      // the tool tip takes the caption too
    QString Tautres;                 // start date "dd/mm/yyyy" of request 1, or ""
    std::optional<QString> Todf;     // phase, "Clôturé" or ""; nullopt leaves it
    std::optional<QString> MClotur;  // "Clô&turer" / "Déclô&turer"; nullopt leaves it
    QString Tprotheses;              // planned duration, or ""
};
EtatOrtho LitEtatOrtho(long long numPatient);

// The menu "&Calcul des Soldes Patients": asks "Attention cette procédure peut durée plus d'une
// heure !" / "Etes-vous sur de vouloir continuer ?" (Yes/No, title "Attention"), then recomputes every
// balance under the hourglass. False when the user answered No.
bool CalculSoldePatients();

// ---- The displays of the main window (FenetrePrincipale) ----
// The last lines (NbLignesHistoPrat) of the history in HistoGrid, after the running balances are
// recomputed; the menu item menuHistoComplet appears ("&Histo Complet") when older lines are left
// out. Both displays sum every line and show the totals (txtTotReglements, txtSolde, txtTotActes), the
// category totals or, in an orthodontic or mixed practice, the orthodontic state, and the patient's
// name, age and birthday greeting. They write nothing of the patient's: MontantHis is written by the
// postings and the recomputation of every balance only, so that a balance carried over without its
// lines stays as stored.
void AfficheHisto();
// Every line, with the stored running balances; leaves menuHistoComplet alone and sets HistoComplet.
void AfficheHistoComplet();
// The display on screen: the complete one when HistoComplet is set, else the last lines.
void AfficheHistoEnCours();
// The orthodontic state of the current patient in Tsoins (cast number), Tautres (start date),
// Todf (phase or "Clôturé"), Tprotheses (planned duration), and the caption of MClotur.
void AfficheEtatOrtho();
// The tooth filter: with exactly two characters in txtNumDent, the complete history keeps only the
// lines whose "N° Dent" contains them, and the box is emptied; anything else changes nothing.
void FiltreHistoParDent();

}  // namespace mainwindow
