#pragma once
// What a new practice holds from its first day so that it can chart, quote and bill before anyone has
// written a code: a starter act catalogue for practitioner 1 (the common acts of a French dental practice,
// with their key letters and coefficients and no fee of their own, so that an act is billed at its
// coefficient times its key letter's value until the practice sets a fee), the chart rules that draw each
// act of it on the chart in its three views, the national key letters without values (a value the
// practice has not set is never used: the windows that need one say where to set it), and practitioner 1
// working with the word processor (his box "Le Praticien possède Word 97 au minimum" ticked).
//
// Only the installer ships these, and only into databases it creates: a practice that exists is never
// touched. A practitioner created later gets practitioner 1's catalogue and rules copied.
#include "schema/Schema.h"

#include <QString>
#include <vector>

namespace schema {

struct StarterAct {
    const char* code;
    const char* label;      // Libelle (at most 30 characters)
    const char* fullLabel;  // complet2, as fee notes and quotes print it
    const char* keyLetter;  // codess; "" for an act outside the nomenclature
    const char* coefficient;
    int family;             // famindex, 0 "Radios" to 19
    const char* material;   // Matiere, "" for none
    const char* drawing;    // the chart's kind of drawing (TypeActe); nullptr: listed, not drawn
};

// The starter catalogue, in the order of the families.
const std::vector<StarterAct>& starterActs();

// The colour each view draws the starter acts in (red + 256 x green + 65536 x blue): the performed acts
// in blue, the initial state in green, the treatment plan in dark red.
inline constexpr long long kStarterColourActs = 16711680;
inline constexpr long long kStarterColourInitialState = 32768;
inline constexpr long long kStarterColourPlan = 192;

// The national key letters, in the order of the key-letter window (the letters the statistics count
// first, then the orthodontic letter).
const QStringList& nationalKeyLetters();

// The definitions of Fisoin.mdb, paramplanbouche.mdb, CodeSecuSociale.mdb and Param.mdb with the starter
// rows added or completed (other databases are returned as they are).
DatabaseDef withStarterRows(DatabaseDef def);

}  // namespace schema
