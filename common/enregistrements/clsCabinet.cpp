/*
 * Describes the practice table and passes the four statements on to e_, which does the work on the
 * row. The accessors, the column list and the statements share one set of values. The list order
 * must match the indexes in the header, and the text adr1, at position 0, is the key that insert,
 * update and delete set first when they are given one.
 */
#include "common/enregistrements/clsCabinet.h"

namespace common {

using enregistrement::Genre;

const enregistrement::Definition& clsCabinet::definition() {
    // Built once, on first use, and shared by every clsCabinet. Inserting a column shifts all
    // those after it: TypeCabinet is bound to 48 in the header because 48 columns precede it, so a
    // column added before it needs that index and the following ones raised.
    static const enregistrement::Definition d{
        "Cabinet",
        {
            {"adr1", Genre::Texte},
            {"adr2", Genre::Texte},
            {"adr3", Genre::Texte},
            {"Adresse1", Genre::Texte},
            {"Adresse2", Genre::Texte},
            {"ChoixPratRecettes", Genre::Variant},
            {"ChoixSauve", Genre::Variant},
            {"codecabinet", Genre::Texte},
            {"comptid", Genre::Entier},
            {"Comptrecet", Genre::Entier},
            {"Cond", Genre::Variant},
            {"Condfss", Genre::Variant},
            {"cpostal", Genre::Texte},
            {"expa", Genre::Variant},
            {"LignePD", Genre::Variant},
            {"LignePL", Genre::Variant},
            {"LignePPth", Genre::Variant},
            {"LignePSS", Genre::Variant},
            {"MargeBD", Genre::Variant},
            {"MargeBL", Genre::Variant},
            {"MargeBPth", Genre::Variant},
            {"MargeBSS", Genre::Variant},
            {"MargeHD", Genre::Variant},
            {"MargeHL", Genre::Variant},
            {"MargeHPth", Genre::Variant},
            {"MargeHSS", Genre::Variant},
            {"norm", Genre::Variant},
            {"NormFss", Genre::Variant},
            {"Padr1", Genre::Texte},
            {"padr2", Genre::Texte},
            {"PasGene", Genre::Texte},
            {"pcp", Genre::Texte},
            {"Polynesie", Genre::Booleen, true},
            {"prai", Genre::Texte},
            {"ptel", Genre::Texte},
            {"Pvil", Genre::Texte},
            {"rai", Genre::Texte},
            {"raisonsociale", Genre::Texte},
            {"retienpatient", Genre::Texte},
            {"retienpratencours", Genre::Texte},
            {"tailleCondense", Genre::Variant},
            {"tailleCondenseFSS", Genre::Variant},
            {"tailleExpanse", Genre::Variant},
            {"taillenormal", Genre::Variant},
            {"taillenormalFSS", Genre::Variant},
            {"tel", Genre::Texte},
            {"telephone1", Genre::Texte},
            {"ville", Genre::Texte},
            {"TypeCabinet", Genre::Texte},
        },
        0,
        true,
        " ",
    };
    return d;
}

clsCabinet::clsCabinet() : ClasseEnregistrement(definition()) {}

bool clsCabinet::SQLSelect() { return e_.SQLSelect(); }

// The flag given to e_ tells whether a key text came with the call. An empty argument leaves adr1
// as it stands and still runs the insert, with false.
bool clsCabinet::SQLInsert(const QString& stradr1) {
    if (!stradr1.isEmpty()) adr1(stradr1);
    return e_.SQLInsert(!stradr1.isEmpty());
}

// The argument overwrites adr1 before the statement runs, so the row is looked up by the new text.
// With an empty argument the adr1 already held is used.
bool clsCabinet::SQLUpdate(const QString& stradr1) {
    if (!stradr1.isEmpty()) adr1(stradr1);
    return e_.SQLUpdate();
}

bool clsCabinet::SQLDelete(const QString& stradr1) {
    if (!stradr1.isEmpty()) adr1(stradr1);
    return e_.SQLDelete();
}

}  // namespace common
