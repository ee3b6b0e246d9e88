#pragma once
// The history tests over the shared practice (tests/support): its row writers, a practice per test,
// and the stand-in main window whose tooth filter runs the history's filter.
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/PracticeTest.h"

#include <gtest/gtest.h>

namespace histotest {

using platform::Variant;
using platform::db::Database;
using testsupport::Acte;
using testsupport::ajouteActe;
using testsupport::ajouteCommentaire;
using testsupport::ajoutePatient;
using testsupport::ajoutePrescription;
using testsupport::ajouteReglement;
using testsupport::Reglement;

inline QString fichiers(const QString& nom) { return testsupport::CabinetNeuf::fichier(nom); }

using testsupport::montantHis;

using Practice = testsupport::PracticeTest;

// The stand-in main window; a change of txtNumDent runs the tooth filter, as on the main window.
class FenetreHistoTest : public testsupport::FenetrePrincipaleTest {
public:
    FenetreHistoTest() {
        connect(txtNumDent, &platform::ui::TextBox::change, this, [] { mainwindow::FiltreHistoParDent(); });
    }
    // The real refresh when a write says the history changed, or the patient does: the history rebuilt
    // and shown again.
    void ChangePatientEnCours(common::NumeroPatient numero) override {
        testsupport::FenetrePrincipaleTest::ChangePatientEnCours(numero);
        refait();
    }

private:
    static void refait() {
        common::RemplitAffichageHisto();
        mainwindow::AfficheHistoEnCours();
    }
    common::ObservateurChangements refonte_{[](common::Changement c) {
        if (c == common::Changement::Historique) refait();
    }};
};

// A practice with scripted services, a registry and the stand-in window as FenetrePrincipale.
class WindowPractice : public testsupport::WindowPracticeTest<FenetreHistoTest> {
protected:
    void SetUp() override {
        WindowPracticeTest::SetUp();
        common::EtatPraticien.NbLignesHistoPrat = 13;
        common::EtatFenetre.HistoComplet = false;
    }
    // The texts of one grid column, rows 1 to the end.
    QStringList colonne(int c) const {
        QStringList r;
        for (int i = 1; i < f->HistoGrid->rows(); ++i) r << f->HistoGrid->textMatrix(i, c);
        return r;
    }
};

}  // namespace histotest
