/*
 * Describes the Feuille table to the shared record code, which does all the SQL work from this
 * description. The constructor hands the definition to the integer-key base class, whose
 * operations take an optional Id. SQLSelect(12), for example, ends in "FROM Feuille WHERE Id = 12
 * " and fills the values by column name.
 */
#include "common/enregistrements/clsFeuille.h"

namespace common {

using enregistrement::Genre;

const enregistrement::Definition& clsFeuille::definition() {
    // Built on the first call and kept until the program ends, as the records hold a pointer to
    // it. The order is a contract with the accessors in the header, which use fixed positions: a
    // column inserted in the middle shifts all those after it, and the key index 42 (Id, counting
    // from zero) must move too. The date columns are Texte, so they are written as quoted text and
    // no date check happens here.
    static const enregistrement::Definition d{
        "Feuille",
        {
            {"AAMandEndo", Genre::Texte},
            {"AAMandExo", Genre::Texte},
            {"AAMandInfra", Genre::Texte},
            {"AAMandPro", Genre::Texte},
            {"AAMandRetro", Genre::Texte},
            {"AAMaxEndo", Genre::Texte},
            {"AAMaxExo", Genre::Texte},
            {"AAMaxPro", Genre::Texte},
            {"AAMaxRetro", Genre::Texte},
            {"AAMaxSupra", Genre::Texte},
            {"ABMandEndo", Genre::Texte},
            {"ABMandExo", Genre::Texte},
            {"ABMandHyper", Genre::Texte},
            {"ABMandPro", Genre::Texte},
            {"ABMandRetro", Genre::Texte},
            {"ABMaxEndo", Genre::Texte},
            {"ABMaxExo", Genre::Texte},
            {"ABMaxHypo", Genre::Texte},
            {"ABMaxPro", Genre::Texte},
            {"ABMaxRetro", Genre::Texte},
            {"Agnesie", Genre::Texte},
            {"Autres", Genre::Texte},
            {"AutreSituation", Genre::Texte},
            {"ClassDentaireCanineI", Genre::Texte},
            {"ClassDentaireCanineII", Genre::Texte},
            {"ClassDentaireCanineIII", Genre::Texte},
            {"ClassDentaireMolaireI", Genre::Texte},
            {"ClassDentaireMolaireII", Genre::Texte},
            {"ClassDentaireMolaireIII", Genre::Texte},
            {"Commentaires", Genre::Texte},
            {"ContentionNumAnnee", Genre::Texte},
            {"CotationActes", Genre::Texte},
            {"DateDoc", Genre::Texte},
            {"DateAccident", Genre::Texte},
            {"DateCessation", Genre::Texte},
            {"DateDebutTraitement", Genre::Texte},
            {"DateProposition", Genre::Texte},
            {"DentInclSurnum", Genre::Texte},
            {"DysDentaire", Genre::Texte},
            {"DysMaxilaire", Genre::Texte},
            {"EstModifiable", Genre::Texte},
            {"FacteursFonctionnels", Genre::Texte},
            {"Id", Genre::Entier},
            {"Malposition", Genre::Texte},
            {"NumDemande", Genre::Entier},
            {"NumGroupe", Genre::Entier},
            {"NumPatient", Genre::Entier},
            {"NumPrat", Genre::Texte},
            {"OccluInvAnt", Genre::Texte},
            {"OccluInvD", Genre::Texte},
            {"OccluInvG", Genre::Texte},
            {"Pension", Genre::Texte},
            {"PensionneGuerre", Genre::Texte},
            {"PlanTraitement", Genre::Texte},
            {"RefNatOpposable", Genre::Texte},
            {"RemiseDevis", Genre::Texte},
            {"Situation", Genre::Texte},
            {"SuiteNumSemestre", Genre::Texte},
            {"TraitOrtho", Genre::Texte},
        },
        42,
        false,
        "",
    };
    return d;
}

// Calling definition() before the base exists is sound because it is static and touches no member.
// A new record starts with Id 0 and empty texts.
clsFeuille::clsFeuille() : ClasseACleEntiere(definition()) {}

}  // namespace common
