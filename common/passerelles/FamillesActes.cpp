#include "common/passerelles/FamillesActes.h"

namespace common {

const QStringList& LibellesFamillesActes() {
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

const QStringList& CodesTroisLettresFamilles() {
    static const QStringList codes{
        QStringLiteral("RAD"), QStringLiteral("EXT"), QStringLiteral("PUL"), QStringLiteral("CA1"),
        QStringLiteral("CA2"), QStringLiteral("CA3"), QStringLiteral("TEN"), QStringLiteral("RHS"),
        QStringLiteral("COI"), QStringLiteral("BRI"), QStringLiteral("PPA"), QStringLiteral("PTH"),
        QStringLiteral("PTB"), QStringLiteral("REP"), QStringLiteral("DIP"), QStringLiteral("DIS"),
        QStringLiteral("DIA"), QStringLiteral("DIO"), QStringLiteral("LIB"), QStringLiteral("ASS")};
    return codes;
}

}  // namespace common
