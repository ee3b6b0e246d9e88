#pragma once
// The folder settings of the workstation: the one row of table Chemin in "C:\CheminMolvex.mdb"
// (LeChemin: the program folder; CheminBase: the data root of the practice). Both programs read it
// at start.
#include <QString>
#include <optional>

namespace common {

// "C:\CheminMolvex.mdb".
QString FichierChemins();

struct ReglageChemins {
    QString LeChemin;    // program folder of the workstation
    QString CheminBase;  // data root of the practice
};

// The first row of Chemin; nullopt when the table has no row. Raises the database layer's error when
// the settings database cannot be read.
std::optional<ReglageChemins> LitChemins();

}  // namespace common
