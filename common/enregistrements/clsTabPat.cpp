/*
 * Describes the TabPat table to the shared record code, which builds the statements and reads rows
 * from it. The key is the integer Cptid, so the operations come from the integer-key base class.
 */
#include "common/enregistrements/clsTabPat.h"

namespace common {

using enregistrement::Genre;

const enregistrement::Definition& clsTabPat::definition() {
    // Entries run three to a line, so index 8, counting from zero, is the last on the third line:
    // Cptid. Option, PenchargeTp, ResPat, TauxCam and TauxMut are variants: a Null read from the
    // row is kept, and a later SQLUpdate raises an error until a number replaces it. The final " "
    // only puts a second space before WHERE in the update.
    static const enregistrement::Definition d{
        "TabPat",
        {
            {"Adresse1", Genre::Texte},     {"Adresse2", Genre::Texte},     {"AdrPar", Genre::Texte},
            {"AssureSocN", Genre::Texte},   {"AssureSocP", Genre::Texte},   {"Cam", Genre::Texte},
            {"cmu", Genre::Texte},          {"CodePostal", Genre::Texte},   {"Cptid", Genre::Entier},
            {"DateDerLg", Genre::Texte},    {"DateFin", Genre::Texte},      {"DateNais", Genre::Texte},
            {"Email", Genre::Texte},        {"Fax", Genre::Texte},          {"Filler1", Genre::Texte},
            {"Filler2", Genre::Texte},      {"IdMutuelle", Genre::Texte},   {"LettreSS", Genre::Texte},
            {"Medecin", Genre::Texte},      {"MontantHis", Genre::Texte},   {"Mutuelle", Genre::Texte},
            {"NlienFam", Genre::Texte},     {"Nom", Genre::Texte},          {"NomJf", Genre::Texte},
            {"NumeroSS", Genre::Texte},     {"Option", Genre::Variant},     {"PenchargeTp", Genre::Variant},
            {"PlienFam", Genre::Texte},     {"PointAntec", Genre::Entier},  {"PointDevis", Genre::Entier},
            {"PointDevis1", Genre::Entier}, {"PointDevis2", Genre::Entier}, {"PointDevis3", Genre::Entier},
            {"PointDevis4", Genre::Entier}, {"PointDivers", Genre::Entier}, {"PointFamille", Genre::Entier},
            {"PointHisto", Genre::Entier},  {"PointPdb", Genre::Entier},    {"PointPdt", Genre::Entier},
            {"Portable", Genre::Texte},     {"Poste", Genre::Texte},        {"Prenom", Genre::Texte},
            {"Profession", Genre::Texte},   {"RDVNonHonoré", Genre::Texte}, {"ResPat", Genre::Variant},
            {"TauxCam", Genre::Variant},    {"TauxMut", Genre::Variant},    {"Telephone", Genre::Texte},
            {"Telephone1", Genre::Texte},   {"TelephoneP", Genre::Texte},   {"Titre", Genre::Texte},
            {"Ville", Genre::Texte},
        },
        8,
        false,
        " ",
    };
    return d;
}

// A new record has Cptid 0, so a key must be given or set before a select, update or delete can
// target a chosen row.
clsTabPat::clsTabPat() : ClasseACleEntiere(definition()) {}

}  // namespace common
