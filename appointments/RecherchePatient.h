#pragma once
// The patient lookup of the appointment dialogs (add, edit, search): the user types the start of a
// name, or a patient number, in the entry box TxtPatient1 and presses Enter; the line goes into
// the hidden search box TxtPatient and the patients of TabPat that match are listed in Grille1
// ("Nom Patient | Prénom Patient | N° | Date N"). Each dialog connects its own three controls with
// ConnecteRecherchePatient and handles a click on a found patient itself (PatientClique).
//
// The search text holds the typed line with its apostrophes doubled, as the entry box writes it.
// A patient number (digits, blanks around them) looks for that Cptid; any other text is the
// start of a name, compared without regard to letter case, in which "*" and "?" stand for any run
// of characters and any one character; "[" "%" "_" and apostrophes are plain characters. The
// results come by name, then first name.
//
// Failures: LitPatientsRecherche raises platform::db::DbError; RecherchePatient tells the user
// (the database message), leaves the grid with its header alone and restores the pointer.
#include "common/programme/Session.h"

#include <QString>
#include <optional>
#include <vector>

namespace platform::ui {
class FlexGrid;
class TextBox;
}  // namespace platform::ui

namespace appointments {

namespace carnet {

struct PatientTrouve {
    QString Nom, Prenom, Cptid, DateNais;
    std::optional<common::NumeroPatient> numero;  // Cptid read by common::LitNumeroPatient (set by PatientClique)
};

// The LIKE pattern of a name search: apostrophes undoubled, "[" made a plain character, "*" added.
QString MotifNom(const QString& texteRecherche);

// The patients a search text finds, in display order: the patient of that number when the search box
// reads as a patient number (`numero`, common::LitNumeroPatient: " 123 " gives 123; "12,7" and "D12"
// give nothing, and are searched as names), else those whose name begins with it. An empty text finds
// nobody and reads nothing.
std::vector<PatientTrouve> LitPatientsRecherche(const QString& texteRecherche,
                                                std::optional<common::NumeroPatient> numero);

// The lookup: fills the grid from the search box (see above), then gives it the focus. An empty
// text leaves the header row alone with its first two headers empty.
void RecherchePatient(platform::ui::FlexGrid* Grille1, const platform::ui::TextBox& saisie);

// The entry box's rule: when its text ends with a line feed, the line (apostrophes doubled, the
// final carriage return and line feed removed) goes into the search box and the entry box is
// emptied. Returns true when it did so.
bool SaisieRecherchePatient(platform::ui::TextBox* TxtPatient1, platform::ui::TextBox* TxtPatient);

// Wires one dialog's lookup: TxtPatient1 Change → TxtPatient, TxtPatient Change → the lookup in
// Grille1, and sets the grid's empty header and columns.
void ConnecteRecherchePatient(platform::ui::TextBox* TxtPatient1, platform::ui::TextBox* TxtPatient,
                              platform::ui::FlexGrid* Grille1);

// The patient of the grid's current row (texts trimmed); nullopt for the header row, a blank row or
// a row whose number cell is not a number: such a click is ignored.
std::optional<PatientTrouve> PatientClique(const platform::ui::FlexGrid* Grille1);

// TabPat's RDVNonHonoré of a patient is "O" (the patient does not honour appointments); false when
// the patient is not found.
bool PatientNonHonore(qint64 numPatient);

}  // namespace carnet

}  // namespace appointments
