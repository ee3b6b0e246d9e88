/*
 * Holds the act families in one constant table and serves each of its columns as a list of
 * strings. The three lists keep the table's order, so one index designates the same family in each
 * of them.
 */
#include "common/passerelles/FamillesActes.h"

namespace common {

namespace {

struct Famille {
    const char* code;
    const char* libelle;
    const char* accentue;
};

// The position is the family number: index 10 is "PPA", "Protheses Partielles". Inserting or
// moving a row renumbers the families after it.
constexpr Famille kFamilles[] = {
    {"RAD", "Radios", "Radios"},
    {"EXT", "Extractions", "Extractions"},
    {"PUL", "Pulpectomies", "Pulpectomies"},
    {"CA1", "Cavités 1 Face", "Cavités 1 Face"},
    {"CA2", "Cavités 2 Faces", "Cavités 2 Faces"},
    {"CA3", "Cavités 3 Faces", "Cavités 3 Faces"},
    {"TEN", "Tenons", "Tenons"},
    {"RHS", "Richmonds", "Richmonds"},
    {"COI", "Coiffes", "Coiffes"},
    {"BRI", "Bridges", "Bridges"},
    {"PPA", "Protheses Partielles", "Prothèses Partielles"},
    {"PTH", "Protheses Totales Haut", "Prothèses Totales Haut"},
    {"PTB", "Protheses Totales Bas", "Prothèses Totales Bas"},
    {"REP", "Reparations", "Réparations"},
    {"DIP", "Divers Protheses", "Divers Prothèses"},
    {"DIS", "Divers Soins", "Divers Soins"},
    {"DIA", "Divers Autres", "Divers Autres"},
    {"DIO", "Divers Orthodontie", "Divers Orthodontie"},
    {"LIB", "Libre", "Libre"},
    {"ASS", "Assimilation", "Assimilation"},
};

// Takes a pointer to a member of Famille, so one loop serves the three columns. The text is
// decoded as UTF-8 because of the accents.
template <class Champ>
QStringList colonne(Champ champ) {
    QStringList l;
    for (const Famille& f : kFamilles) l << QString::fromUtf8(f.*champ);
    return l;
}

}  // namespace

// Built at the first call and kept until the program ends, so callers may hold the reference.
const QStringList& LibellesFamillesActes() {
    static const QStringList noms = colonne(&Famille::libelle);
    return noms;
}

const QStringList& LibellesAccentuesFamillesActes() {
    static const QStringList noms = colonne(&Famille::accentue);
    return noms;
}

const QStringList& CodesTroisLettresFamilles() {
    static const QStringList codes = colonne(&Famille::code);
    return codes;
}

}  // namespace common
