#pragma once
// The day's absent patients (appointments not marked present) and the letters about an appointment:
// the absent listing through its template, the absence letter (printed) and the cancellation letter
// (left open for the user). Nothing here writes to a database.
#include "common/programme/Session.h"
#include "common/regles/CodePraticien.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace appointments {

namespace carnet {

// The practitioner of the listing: "Tous" (every practitioner) or a number ("01" is 1); nullopt
// for a text that is neither.
struct ChoixPraticien {
    bool tous = false;
    long long numero = 0;
};
std::optional<ChoixPraticien> LitChoixPraticien(const QString& texte);

// The absent appointments of a day, every chair: the seven cells of a listing row (practitioner as a
// number, name, first name, patient number, start "hh:mm", end "hh:mm", telephone), by start time,
// or for "Tous" by practitioner number, then start time.
std::vector<QStringList> LitAbsents(const ChoixPraticien& praticien, const QDate& jour);

// The practitioner codes of Param.mdb, in stored order.
QStringList LitCodesPraticiens();

// Fills <données>\Fichiers\LISTINGABSENT.doc with the rows (the table ends with the last one), writes
// the day text at "noprat", prints it, and saves it as <programme>\Word\ListingABS<date><time>.doc. Returns the saved path; empty with
// *erreur (French) when it could not.
QString ImprimeListingAbsents(const std::vector<QStringList>& lignes, const QString& jour, QString* erreur);
// The bookmarks the listing writes through: a template that lost one is refused before anything is placed.
QStringList SignetsListingAbsents();

// The letters. The heading (<programme>\Fichiers\ModèleOrtho.doc) is filled from cell "Début":
// letterhead lines 1 to 10 of the practitioner, the day text, cells 12 to 15 kept, the patient's
// title, names and address (7 cells), the practitioner's title and names, the practice's town,
// today's date; a missing row gives empty cells. It is saved as <programme>\Documents\ModèleOrtho1.doc,
// and the letter template takes its 27 heading cells from that document.
enum class Lettre { Absence, Annulation };
// The 27 heading cells, as the letter writes them.
QStringList CalculeEnTeteLettre(std::optional<common::CodePraticien> praticien,
                                std::optional<common::NumeroPatient> patient, const QString& jour,
                                const QDate& aujourdhui);
// Writes the letter: absence, printed and closed, saved under "\Word\Absence"; cancellation, saved
// under "\Word\Annul" and shown; the patient composed on his lines where the letter lays him out so
// (common::ComposeDestinataire). A letter template or master without its bookmarks (SignetsLettreRDV, the
// addressee's all or none: common::OuvreEnTeteVerifie) is refused before anything is written into it. Returns the saved path; empty with *erreur when it could not.
QStringList SignetsLettreRDV();
QString EditeLettreRDV(Lettre lettre, std::optional<common::CodePraticien> praticien,
                       std::optional<common::NumeroPatient> patient, const QString& jour, QString* erreur);

}  // namespace carnet

}  // namespace appointments
