#pragma once
// The printout of one day: the practitioner's appointments of the day (every chair) against the slots
// of the configuration of the current chair, one printed row per pair of slots, the first half of the
// day's slots on the left and the rest on the right. The rows are staged in memory, each printout its
// own, so that two workstations (or two programs on one data folder) never mix their days.
#include "appointments/RendezVous.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::print {
struct ReportDefinition;
struct ReportData;
}  // namespace platform::print

namespace appointments {

namespace carnet {

struct LigneImpression {
    QString Heure, NomPatient, PrenomPatient, HeurePM, NomPatientPM, PrenomPatientPM;
    bool operator==(const LigneImpression&) const = default;
};

// The rows of the day: slots from `debut` to `fin` every `intervalle` minutes, appointments placed on
// the slots their steps meet (a later one overwrites an earlier one), then the ditto mark
// "''  ''  ''  ''" for a name equal to the one above in its column. No rows for an interval of 0.
std::vector<LigneImpression> CalculeImpressionJour(int intervalle, const QTime& debut, const QTime& fin,
                                                   const std::vector<RendezVous>& rdvs);

// The practitioner's appointments of a day, every chair, in the order they were added.
std::vector<RendezVous> LitRendezVousJour(const QDate& jour, const QString& numPraticien);
// The first configuration row of the practitioner and chair; nullopt when there is none.
std::optional<Configuration> LitConfigurationFauteuil(const QString& numPraticien, int fauteuil);

// The day as printed: "mercredi 16 décembre 2026".
QString TexteJourImprime(const QDate& jour);

// The word-processor route: fills <programme>\Documents\ImpCarnetRDV.doc (names and descriptions cut
// to 27 characters; the table ends with the last row, the practitioner at "NomDocteur", the day at
// "DateJourImprimé"), saves it as <programme>\Word\ImpCarnetRDV<date><time>.doc and prints it. A template
// that lost one of its bookmarks (SignetsImpressionJour) is refused before anything is written.
// Returns the saved document's path; an empty text with *erreur (French) when it could not.
QString ImprimeJourWord(const std::vector<LigneImpression>& lignes, const QString& nomDocteur, const QDate& jour,
                        QString* erreur);
QStringList SignetsImpressionJour();

// The report route: the report "Impression Carnet Rendez-Vous" and its rows.
platform::print::ReportDefinition DefinitionImpressionJour(const QString& nomDocteur, const QDate& jour);
platform::print::ReportData DonneesImpressionJour(const std::vector<LigneImpression>& lignes);

// True for a practitioner's "Word" flag as the book reads it ("Vrai", "True", "-1", "1").
bool RouteWord(const QString& pratWordRDV);

}  // namespace carnet

}  // namespace appointments
