#pragma once
// The appointment book's rules that need no window: weekdays, slot rounding, the configuration in
// force, grid rows, working hours and the pieces of an appointment block.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <vector>

namespace appointments {

namespace carnet {

// Weekday of a date, 1 Monday to 7 Sunday, whatever the system's language.
int Jour(const QDate& date);
// French day name of a weekday 1..7 ("lundi"...); "" for any other number.
QString NomJour(int jour);
// True when one of the seven entries equals the weekday.
bool Dans(int jour, const std::array<int, 7>& liste);
// The weekday colour as a grid colour number (red in the low byte); 0 for any other number.
int CouleurJour(int jour);
// Colour word of the block pictures of a weekday ("Bleu"...); "" for any other number.
QString MotCouleur(int jour);
// A positive value rounded up, zero or a negative one rounded down.
double MaxInt(double x);

// The configuration in force: one Config row.
struct Configuration {
    QString NomConfig;
    QString FauteuilEnCours = QStringLiteral("0");
    int IntervalleMinutes = 15;
    QTime HeureMatinDebut{8, 0}, HeureMatinFin{12, 0}, HeureApresMidiDebut{14, 0}, HeureApresMidiFin{19, 0};
    int NbJoursAffiches = 6;
    std::array<int, 7> JoursAffiches{1, 2, 3, 4, 5, 6, 0};
    std::array<int, 7> JoursGrises{0, 0, 0, 0, 0, 2, 0};
    int JourRepos = 0;
};

// The factory values of a new practice ("Défaut").
Configuration ConfigurationUsine();
// A configuration the book can draw with: at least one weekday shown, an interval of 5 to 60
// minutes, valid hours in order (morning start before its end, not after the afternoon start,
// afternoon start before its end).
bool ConfigurationUtilisable(const Configuration& c);
// The message shown when no usable configuration could be loaded.
QString MessageAucuneConfiguration();

// Whole minutes from a to b (negative when b lies before a).
int Minutes(const QTime& a, const QTime& b);
// First and last grid rows of a range against a start time and an interval.
int PremiereLigne(const QTime& debutGrille, int intervalle, const QTime& debut);
int DerniereLigne(const QTime& debutGrille, int intervalle, const QTime& fin);

// Row counts: whole day, morning, afternoon (each with its header row and end-of-span row).
int NbLignes(const Configuration& c);
int NbLignes02(const Configuration& c);
int NbLignes03(const Configuration& c);
// Lunch rows L1..L2 (none when L1 > L2).
int LigneDejeuner1(const Configuration& c);
int LigneDejeuner2(const Configuration& c);
// Time label of grid row r (from 1).
QString LibelleLigne(const QTime& debutGrille, int intervalle, int ligne);

// Rows of a week-grid column greyed by its day code (1 morning, 2 afternoon, 3 whole day).
std::vector<int> LignesGrisees(const Configuration& c, int code);
// Week-grid column of a weekday: 1 plus the shown weekdays before it; 0 when it is not shown.
int ColonneJour(const Configuration& c, int jour);

// The hours a range of the grid lies in. An appointment is stored as in working hours (its
// Professionnel mark) or not; a range across both asks which before it is booked.
enum class Horaire { ExtraProfessionnel, Professionnel, AChevalSurLesDeux };
// The hours of the range debut..fin of weekday `jour`; a day not shown lies outside working hours.
Horaire HoraireProf(const Configuration& c, int jour, const QTime& debut, const QTime& fin);

// One piece of an appointment block: its row and its picture piece ("Top", "Mid", "Low", "Dbl").
struct Piece {
    int ligne;
    QString morceau;
    bool operator==(const Piece&) const = default;
};
// The pieces of a block from row F to row L in a grid whose last row is G. Row G is always left
// empty; a block that keeps one row only gets that row ("Dbl" inside, "Mid" when cut); L above F:
// nothing.
std::vector<Piece> PiecesBloc(int premiere, int derniere, int derniereGrille);
// "  NOM Prénom  [desc]" (no brackets for a blank description).
QString TexteBloc(const QString& nom, const QString& prenom, const QString& description);
// A block's text laid over its `nbLignes` rows when one row `largeur` wide is too short for it: as
// many words as fit on each row, the rest on the last one (which shows what fits). A compound name
// goes on over the next row after one of its hyphens ("MONTGOLFIER-" then "DESCHAMPS"), as the
// line-breaking rules allow; a word or part wider than a row is cut where the row is full and goes on
// over the next. `mesure` gives a text's width. The first row keeps the text's leading blanks, the
// others start with two blanks.
QStringList RepartitTexteBloc(const QString& texte, int nbLignes, int largeur,
                              const std::function<int(const QString&)>& mesure);
// Late: the block's day is today and the time now ("hh:mm") is past its first row's label.
bool EnRetard(const QDate& jourBloc, const QString& libellePremiereLigne, const QDateTime& maintenant);
// File of a piece: "<programme>\Images\<piece><couleur>.bmp".
QString FichierPiece(const QString& cheminProgramme, const QString& morceau, int jour);

// Column widths of a week grid `largeurGrille` twips wide with `nbColonnes` columns: the day columns
// share the width less 300 twips, each time column is half a day column; halves round to even.
// Narrower than 300 twips: all zero.
std::vector<int> LargeursSemaine(int largeurGrille, int nbColonnes);
// Column widths of a day grid: the time column a sixth, the appointment column five sixths.
std::array<int, 2> LargeursJour(int largeurGrille);

// Monday of the week of a date.
QDate LundiDe(const QDate& date);
// First shown day not before the date (the date itself when the configuration shows none).
QDate PremierJourAffiche(const QDate& date, const Configuration& c);

}  // namespace carnet

}  // namespace appointments
