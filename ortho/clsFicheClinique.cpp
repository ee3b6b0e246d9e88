/*
 * Describes the clinical examination table to the record base class: its name, its columns with
 * their kinds, and the place of its key. The constructor passes this description on, and the
 * accessors declared in the header reach their column by its position in the list.
 */
#include "ortho/clsFicheClinique.h"

namespace ortho {

using common::enregistrement::Genre;

// Built at the first call, then shared by all records. The order of the list is a contract with
// the indexes given to the MVX_ macros: Amygdal is 0, Antecedent 1, and so on. A column inserted,
// removed or moved here shifts those after it, so the header's indexes have to change with it. The
// 40 after the list is the position of NumPatient, the one whole-number column, and must follow it
// too.
const common::enregistrement::Definition& clsFicheClinique::definition() {
    static const common::enregistrement::Definition d{
        "FicheClinique",
        {
            {"Amygdal", Genre::Texte},
            {"Antecedent", Genre::Texte},
            {"ATM", Genre::Texte},
            {"Bruxisme", Genre::Texte},
            {"Deglution", Genre::Texte},
            {"EtatActuel", Genre::Texte},
            {"EtatDent", Genre::Texte},
            {"EtatParo", Genre::Texte},
            {"ExamSagittal", Genre::Texte},
            {"ExamTransversal", Genre::Texte},
            {"ExamVertical", Genre::Texte},
            {"FreinIns", Genre::Texte},
            {"FreinVol", Genre::Texte},
            {"InfoAmygdal", Genre::Texte},
            {"InfoATM", Genre::Texte},
            {"InfoBruxisme", Genre::Texte},
            {"InfoDeglution", Genre::Texte},
            {"InfoEtatDent", Genre::Texte},
            {"InfoEtatParo", Genre::Texte},
            {"InfoFreinIns", Genre::Texte},
            {"InfoFreinVol", Genre::Texte},
            {"InfoInterposLang", Genre::Texte},
            {"InfoInterposLevre", Genre::Texte},
            {"InfoLangMob", Genre::Texte},
            {"InfoLangPos", Genre::Texte},
            {"InfoLangVol", Genre::Texte},
            {"InfoMastication", Genre::Texte},
            {"InfoOnychophagie", Genre::Texte},
            {"InfoPhonation", Genre::Texte},
            {"InfoSuccion", Genre::Texte},
            {"InfoTonus", Genre::Texte},
            {"InfoTrajet", Genre::Texte},
            {"InfoVegetation", Genre::Texte},
            {"InfoVentilation", Genre::Texte},
            {"InterposLang", Genre::Texte},
            {"InterposLevre", Genre::Texte},
            {"LangMob", Genre::Texte},
            {"LangPos", Genre::Texte},
            {"LangVol", Genre::Texte},
            {"Mastication", Genre::Texte},
            {"NumPatient", Genre::Entier},
            {"Onychophagie", Genre::Texte},
            {"Phonation", Genre::Texte},
            {"Succion", Genre::Texte},
            {"Tonus", Genre::Texte},
            {"Trajet", Genre::Texte},
            {"Vegetation", Genre::Texte},
            {"Ventilation", Genre::Texte},
        },
        40,
        false,
        "",
    };
    return d;
}

// The description is a static that lasts until the program ends, so the reference handed to the
// base stays valid while the record is in use.
clsFicheClinique::clsFicheClinique() : ClasseACleEntiere(definition()) {}

}  // namespace ortho
