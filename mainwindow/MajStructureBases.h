#pragma once
// The schema upgrade that the main window runs at every start, after the version check and before
// the widening of text columns (ElargitColonnes.h). It brings the practice databases to the layout
// this program expects: missing fields, the table ModifPatient, the texts of the four saved
// queries of Actes.mdb, the family payment shares of TabLienFamRg turned from texts into amounts.
// Every change is tried again at each start, after a look at the catalog, so that a database already
// up to date costs one open and a few look-ups. The one change that the data cannot tell was made,
// the balances of the patients who have a planned act recomputed once under the rule that a planned
// act counts nowhere until it is done (common/regles/Historique.h), is remembered by its row in
// MajFaites of Patient.mdb, written in the unit that writes the balances.
//
// For the main window (Histo and Histo2 run the same upgrade):
// - The practice type read from Cabinet is left in the globals TypeCabinetEnCours ("1", "2" or
//   "3"; "1" is written into an empty Cabinet.TypeCabinet) and TypeCabinetModifie (False) of
//   common/programme/Globals.h.
// - The layout for that type (menuOrtho, background picture, totals labels) belongs to the main
//   window. It sets MiseEnPageTypeCabinet before calling MajStructureBases; the upgrade runs it
//   right after reading the type, so that its failure (a missing picture) goes to the start-up's
//   error handling as the rest of the first part of the upgrade does. DispositionPourTypeCabinet
//   gives what the layout shows for a type, in the 1024x768 window or in the 800x600 one.
//   Left empty, MiseEnPageTypeCabinet is skipped and the window lays itself out afterwards from
//   TypeCabinetEnCours.
//
// Failures: the opening of a database, a missing table and a failing write of the practice type
// are raised as platform::db::DbError up to the creation of ModifPatient; from there on a missing
// database, table or query skips its step silently. A table that exists but whose database
// refuses changes shows the step's message under "Erreur" and ends its stage (stage A: the four
// first steps; stage B: the rest). A field that already exists is left as it is.

#include <QString>
#include <functional>
#include <optional>

namespace mainwindow {

// The main window's layout for the practice type, run by MajStructureBases (see above).
extern std::function<void()> MiseEnPageTypeCabinet;

// What the main window shows for a practice type.
struct DispositionTypeCabinet {
    bool masqueMenuOrtho = false;  // the menu "&Orthodontie" is hidden (type "1")
    QString image;                 // the background picture, a Windows path text under CheminProgramme
    // Left positions in twips of Tautres and Todf, and of Tprotheses and Tsoins; none: left as designed.
    std::optional<int> gaucheTautresTodf;
    std::optional<int> gaucheTprothesesTsoins;
};
DispositionTypeCabinet DispositionPourTypeCabinet(const QString& typeCabinet, bool fenetre800x600);

// Runs the upgrade over the program folder's Param.MDB and the databases of CheminFichiers.
void MajStructureBases();

// Removes the super-journals that a crash during a commit over several files left in the data folder
// and the program folder's Fichiers folder, when no journal needs them (platform/db/UnitOfWork.h).
void NettoieSuperJournauxOrphelins();

}  // namespace mainwindow
