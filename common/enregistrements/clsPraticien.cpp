/*
 * Describes the Praticien table and adds four operations keyed by a text code, since the
 * integer-key base class cannot serve here. Each operation stores a non-empty code in the record,
 * then calls the shared one, which quotes it: WHERE codeprat = '01'. An empty code means the
 * record's current one is used.
 */
#include "common/enregistrements/clsPraticien.h"

namespace common {

using enregistrement::Genre;

const enregistrement::Definition& clsPraticien::definition() {
    // Positions must match the accessor indices in the header, and index 4 is the key.
    // PraticienDésactivé carries the flag that makes an update write 1 or 0; Salarie and Word stay
    // True or False in both statements. The four Variant columns must hold a number before an
    // insert or update, or the operation raises an error.
    static const enregistrement::Definition d{
        "Praticien",
        {
            {"CheminRadio", Genre::Texte},
            {"CheminSauvegarde", Genre::Texte},
            {"choiximage", Genre::Variant},
            {"choiximpr", Genre::Variant},
            {"codeprat", Genre::Texte},
            {"DossierCompta", Genre::Texte},
            {"LatenceFSE", Genre::Variant},
            {"me1", Genre::Texte},
            {"me2", Genre::Texte},
            {"me3", Genre::Texte},
            {"me4", Genre::Texte},
            {"me5", Genre::Texte},
            {"me6", Genre::Texte},
            {"me7", Genre::Texte},
            {"me8", Genre::Texte},
            {"me9", Genre::Texte},
            {"message1", Genre::Texte},
            {"message2", Genre::Texte},
            {"message3", Genre::Texte},
            {"message4", Genre::Texte},
            {"message5", Genre::Texte},
            {"message6", Genre::Texte},
            {"message7", Genre::Texte},
            {"message8", Genre::Texte},
            {"message9", Genre::Texte},
            {"NbLignesHisto", Genre::Variant},
            {"Nom", Genre::Texte},
            {"nor", Genre::Texte},
            {"noradio", Genre::Texte},
            {"noradiopano", Genre::Texte},
            {"nossordre", Genre::Texte},
            {"PasPrat", Genre::Texte},
            {"PasPratStat", Genre::Texte},
            {"pme1", Genre::Texte},
            {"pme2", Genre::Texte},
            {"pme3", Genre::Texte},
            {"pme4", Genre::Texte},
            {"pme5", Genre::Texte},
            {"pme6", Genre::Texte},
            {"pme7", Genre::Texte},
            {"pme8", Genre::Texte},
            {"pme9", Genre::Texte},
            {"pora", Genre::Texte},
            {"pqua", Genre::Texte},
            {"PraticienDésactivé", Genre::Booleen, true},
            {"Prenom", Genre::Texte},
            {"ProduitAss", Genre::Texte},
            {"ptel", Genre::Texte},
            {"Ptnp", Genre::Texte},
            {"qua", Genre::Texte},
            {"qualite", Genre::Texte},
            {"Salari", Genre::Monnaie},
            {"Salarie", Genre::Booleen},
            {"tel", Genre::Texte},
            {"Telephone", Genre::Texte},
            {"Titre", Genre::Texte},
            {"tnp", Genre::Texte},
            {"Word", Genre::Booleen},
        },
        4,
        false,
        "",
    };
    return d;
}

clsPraticien::clsPraticien() : ClasseEnregistrement(definition()) {}

bool clsPraticien::SQLSelect(const QString& strcodeprat) {
    if (!strcodeprat.isEmpty()) CodePrat(strcodeprat);
    return e_.SQLSelect();
}

// The argument, not the stored CodePrat, decides whether codeprat is inserted: with an empty
// argument the column is left out even if the accessor has set it.
bool clsPraticien::SQLInsert(const QString& strcodeprat) {
    if (!strcodeprat.isEmpty()) CodePrat(strcodeprat);
    return e_.SQLInsert(!strcodeprat.isEmpty());
}

// The code selects the row to write and does not rename one: passing "02" on a record loaded as
// "01" writes its values over row "02".
bool clsPraticien::SQLUpdate(const QString& strcodeprat) {
    if (!strcodeprat.isEmpty()) CodePrat(strcodeprat);
    return e_.SQLUpdate();
}

// The values stay in the record after the row is deleted.
bool clsPraticien::SQLDelete(const QString& strcodeprat) {
    if (!strcodeprat.isEmpty()) CodePrat(strcodeprat);
    return e_.SQLDelete();
}

}  // namespace common
