/*
 * Supplies the fixed list of labels for the families of acts, as one shared list that callers read
 * by reference.
 */
#include "common/FamillesActes.h"

// The list has 20 labels, from index 0 ("Radios") to index 19 ("Assimilation"). Inserting or
// moving one shifts the index of those after it, which matters to any code that keeps a position.
const QStringList& LibellesFamillesActes() {
    // Built once, at the first call; the reference returned stays valid until the program ends.
    static const QStringList noms{QStringLiteral("Radios"),
                                  QStringLiteral("Extractions"),
                                  QStringLiteral("Pulpectomies"),
                                  QStringLiteral("Cavités 1 Face"),
                                  QStringLiteral("Cavités 2 Faces"),
                                  QStringLiteral("Cavités 3 Faces"),
                                  QStringLiteral("Tenons"),
                                  QStringLiteral("Richmonds"),
                                  QStringLiteral("Coiffes"),
                                  QStringLiteral("Bridges"),
                                  QStringLiteral("Protheses Partielles"),
                                  QStringLiteral("Protheses Totales Haut"),
                                  QStringLiteral("Protheses Totales Bas"),
                                  QStringLiteral("Reparations"),
                                  QStringLiteral("Divers Protheses"),
                                  QStringLiteral("Divers Soins"),
                                  QStringLiteral("Divers Autres"),
                                  QStringLiteral("Divers Orthodontie"),
                                  QStringLiteral("Libre"),
                                  QStringLiteral("Assimilation")};
    return noms;
}
