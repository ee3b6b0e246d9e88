/*
 * Describes the annex record's table to the record base class and gives access to the treatment
 * plan by line number. The named accessors of the header use fixed positions, while the numbered
 * ones build the column's name and search the description for it. Both routes therefore depend on
 * the same list of columns.
 */
#include "ortho/clsFichePatientAnnexe.h"

#include <stdexcept>

namespace ortho {

using common::enregistrement::Genre;

const common::enregistrement::Definition& clsFichePatientAnnexe::definition() {
    static const common::enregistrement::Definition d{
        "FichePatientAnnexe",
        {
            {"Appareil1", Genre::Texte},
            {"Appareil10", Genre::Texte},
            {"Appareil11", Genre::Texte},
            {"Appareil12", Genre::Texte},
            {"Appareil13", Genre::Texte},
            {"Appareil14", Genre::Texte},
            {"Appareil15", Genre::Texte},
            {"Appareil16", Genre::Texte},
            {"Appareil17", Genre::Texte},
            {"Appareil18", Genre::Texte},
            {"Appareil19", Genre::Texte},
            {"Appareil2", Genre::Texte},
            {"Appareil20", Genre::Texte},
            {"Appareil21", Genre::Texte},
            {"Appareil22", Genre::Texte},
            {"Appareil23", Genre::Texte},
            {"Appareil24", Genre::Texte},
            {"Appareil25", Genre::Texte},
            {"Appareil26", Genre::Texte},
            {"Appareil3", Genre::Texte},
            {"Appareil4", Genre::Texte},
            {"Appareil5", Genre::Texte},
            {"Appareil6", Genre::Texte},
            {"Appareil7", Genre::Texte},
            {"Appareil8", Genre::Texte},
            {"Appareil9", Genre::Texte},
            {"BilanDentaire", Genre::Texte},
            {"CroissMoins", Genre::Texte},
            {"CroissPlus", Genre::Texte},
            {"DDMMoins", Genre::Texte},
            {"DDMPlus", Genre::Texte},
            {"Diagnostic", Genre::Texte},
            {"DureeTraite", Genre::Texte},
            {"ExtMoins", Genre::Texte},
            {"ExtPlus", Genre::Texte},
            {"NumPatient", Genre::Entier},
            {"PlanTraite1", Genre::Texte},
            {"PlanTraite10", Genre::Texte},
            {"PlanTraite11", Genre::Texte},
            {"PlanTraite12", Genre::Texte},
            {"PlanTraite13", Genre::Texte},
            {"PlanTraite14", Genre::Texte},
            {"PlanTraite15", Genre::Texte},
            {"PlanTraite16", Genre::Texte},
            {"PlanTraite17", Genre::Texte},
            {"PlanTraite18", Genre::Texte},
            {"PlanTraite19", Genre::Texte},
            {"PlanTraite2", Genre::Texte},
            {"PlanTraite20", Genre::Texte},
            {"PlanTraite21", Genre::Texte},
            {"PlanTraite22", Genre::Texte},
            {"PlanTraite23", Genre::Texte},
            {"PlanTraite24", Genre::Texte},
            {"PlanTraite25", Genre::Texte},
            {"PlanTraite26", Genre::Texte},
            {"PlanTraite3", Genre::Texte},
            {"PlanTraite4", Genre::Texte},
            {"PlanTraite5", Genre::Texte},
            {"PlanTraite6", Genre::Texte},
            {"PlanTraite7", Genre::Texte},
            {"PlanTraite8", Genre::Texte},
            {"PlanTraite9", Genre::Texte},
            {"RepiMoins", Genre::Texte},
            {"RepiPlus", Genre::Texte},
            {"SpeeMoins", Genre::Texte},
            {"SpeePlus", Genre::Texte},
        },
        35,
        false,
        "",
    };
    return d;
}

clsFichePatientAnnexe::clsFichePatientAnnexe() : ClasseACleEntiere(definition()) {}

// Finds the column by name because the text order rules out a simple offset from n: Appareil1 is
// at 0, Appareil2 at 11 and Appareil3 at 19. For "PlanTraite" and 10 it looks for "PlanTraite10"
// and returns 37.
int clsFichePatientAnnexe::indexColonne(const char* famille, int n) {
    const QString nom = QString::fromUtf8(famille) + QString::number(n);
    const auto& colonnes = definition().colonnes;
    // The whole name is compared, so "Appareil1" does not stop at "Appareil10".
    for (size_t i = 0; i < colonnes.size(); ++i)
        if (nom == QLatin1String(colonnes[i].nom)) return static_cast<int>(i);
    // Reached when n is outside 1 to 26, for instance 0 or 27, or when the family is unknown. The
    // exception keeps a wrong line number from touching another column.
    throw std::out_of_range("plan line");
}

// These four work on the values held by the record in memory. Each call searches the column list
// again, and a line number outside the plan throws std::out_of_range from indexColonne.
QString clsFichePatientAnnexe::PlanTraite(int n) const { return e_.valeur(indexColonne("PlanTraite", n)).texte; }
void clsFichePatientAnnexe::PlanTraite(int n, const QString& v) { e_.valeur(indexColonne("PlanTraite", n)).texte = v; }
QString clsFichePatientAnnexe::Appareil(int n) const { return e_.valeur(indexColonne("Appareil", n)).texte; }
// Line n of the appliances goes with line n of the plan; the two are stored separately, so a
// caller that moves a line has to move both.
void clsFichePatientAnnexe::Appareil(int n, const QString& v) { e_.valeur(indexColonne("Appareil", n)).texte = v; }

}  // namespace ortho
