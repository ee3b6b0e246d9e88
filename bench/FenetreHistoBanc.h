#pragma once
// A bare window carrying the main window's history members (the grid, the totals, the header boxes),
// on which the benchmarks run the history displays through the same routines as the main window.
#include "tests/support/Cabinet.h"
#include "common/programme/Changements.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/regles/Historique.h"
#include "mainwindow/ControlesHisto.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

namespace banc {

class FenetreHisto : public platform::ui::Form, public common::FenetrePrincipaleInterface, public mainwindow::ControlesHisto {
public:
    FenetreHisto() : Form(QStringLiteral("Histo"), QStringLiteral("Histo"), 15000, 9000) {
        build({{NumPatientEnCours, "NumPatientEnCours", "", 0, 0, 600, 285},
               {PratEnCours, "PratEnCours", "01", 700, 0, 600, 285},
               {txtNomPatient, "txtNomPatient", "", 1400, 0, 1500, 285},
               {txtPrenomPatient, "txtPrenomPatient", "", 3000, 0, 1500, 285},
               {txtAgePatient, "txtAgePatient", "", 4600, 0, 600, 285},
               {Anniv, "Anniv", "", 5300, 0, 600, 285},
               {lblPatient, "lblPatient", "", 5300, 300, 600, 285},
               {lblPraticienEnCours, "lblPraticienEnCours", "", 6000, 0, 3000, 285},
               {HistoGrid, "HistoGrid", "", 0, 400, 12000, 6000},
               {txtSolde, "txtSolde", "", 0, 6500, 1200, 285},
               {txtTotActes, "txtTotActes", "", 1300, 6500, 1200, 285},
               {txtTotReglements, "txtTotReglements", "", 2600, 6500, 1200, 285},
               {Tsoins, "Tsoins", "", 0, 7000, 1200, 285},
               {Tprotheses, "Tprotheses", "", 1300, 7000, 1200, 285},
               {Todf, "Todf", "", 2600, 7000, 1200, 285},
               {Tautres, "Tautres", "", 3900, 7000, 1200, 285},
               {txtNumDent, "txtNumDent", "", 5200, 7000, 600, 285}});
        buildMenus({{menuHistoComplet, "menuHistoComplet", "&Histo Complet", 0}, {MClotur, "MClotur", "Clô&turer", 0}});
        testsupport::RelieSession(NumPatientEnCours, PratEnCours, txtAgePatient);
    }
    // The history rebuilt, then drawn, as the main window does both.
    static void refait() {
        common::RemplitAffichageHisto();
        mainwindow::AfficheHisto();
    }

private:
    // What the main window does when a write announces a change of the current patient's history.
    common::ObservateurChangements suit_{[](common::Changement c) {
        if (c == common::Changement::Historique) refait();
        if (c == common::Changement::LignesHisto) mainwindow::AfficheHisto();
    }};
};

}  // namespace banc
