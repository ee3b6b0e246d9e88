// The history refresh that the areas ask through FenetrePrincipaleInterface: the table is rebuilt and
// the grid shows the line an area has just written.
#include "ActionsFixture.h"

using mainwindow::HistoBase;

using namespace actionstest;

TEST_F(Actions, TheHistoryRefreshShowsALineWrittenSinceTheLastDisplay) {
    HistoBase& h = ouvre();
    ajouteCommentaire(patient, QStringLiteral("20240301"), QStringLiteral("090000"),
                      QStringLiteral("Contrôle à 6 mois"));
    EXPECT_FALSE(colonne(h, 1).contains(QStringLiteral("Contrôle à 6 mois")));
    common::FenetrePrincipaleInterface& principale = h;
    principale.RafraichitHisto();
    EXPECT_TRUE(colonne(h, 1).contains(QStringLiteral("Contrôle à 6 mois")));
}
