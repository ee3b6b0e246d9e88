// The claims menu's automatic payments item, in both layouts.
#include "DemarrageFixture.h"

#include "claims/ListingReglementsAuto.h"

#include <map>

using claims::ListingReglementsAuto;
using common::HistoComplet;
using mainwindow::HistoBase;

using namespace demarragetest;
using namespace platform::ui;

namespace {

class MenuReglementsAuto : public DemarrageMolvex {};

TEST_F(MenuReglementsAuto, OpensTheAutomaticPaymentsListingInBothLayouts) {
    for (const QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->LesReglementsAuto->enabled()) << ecran.width();
        QString praticien;
        services.expectModal(QStringLiteral("ListingRèglementsAuto"), [&](Form& f) {
            praticien = static_cast<ListingReglementsAuto&>(f).cmbChoixPrat->text();
            f.unload();
        });
        emit h->LesReglementsAuto->click();
        EXPECT_EQ(praticien, h->PratEnCours->text()) << ecran.width();
        registre->endProgram();
    }
}

// A double click on a payment makes its patient current and shows the history as the main window
// shows it: complete while the complete history is on, its last lines otherwise.
TEST_F(MenuReglementsAuto, DoubleClickShowsThePatientsHistoryAsTheMainWindowShowsIt) {
    execute(QStringLiteral("Patient.mdb"),
            QStringLiteral("insert into TabPat (Cptid, Nom, Prenom, DateNais, MontantHis) values "
                           "(57, 'DURAND', 'Luc', '15/06/1980', 0)"));
    for (int i = 1; i <= 20; ++i)
        execute(QStringLiteral("Actes.mdb"),
                QStringLiteral("insert into Actes (DateActe, Heure, Libellé, CodeSecu, Coefficient, MontantFrancs, "
                               "MontantEuros, NumPatient, NumPraticien, Codefamille, CodeSoin, Validé, AFaire) "
                               "values (?, '100000', ?, 'SC', '1', '0', '20', 57, '01', '1', 'HBJD001', 0, 0)"),
                {QStringLiteral("202401%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Acte %1").arg(i)});
    execute(QStringLiteral("Recette.mdb"),
            QStringLiteral("insert into TabRecet (Rdate, RNoPat, MontantEuro, Rcodepraticien, Rlibelle, RNomPat, "
                           "RPrenomPat) values ('20260310', 57, '30', '01', 'automatique', 'DURAND', 'Luc')"));
    HistoBase* h = demarre();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->PratEnCours->text(), "01");
    std::map<bool, int> lignes;
    for (const bool complet : {true, false}) {
        if (HistoComplet != complet) h->menuHistoCompletClick();
        services.expectModal(QStringLiteral("ListingRèglementsAuto"), [&](Form& f) {
            auto& w = static_cast<ListingReglementsAuto&>(f);
            ASSERT_EQ(w.ListingReglements->textMatrix(1, 4), "57");
            w.ListingReglements->setRow(1);
            emit w.ListingReglements->dblClick();
        });
        emit h->LesReglementsAuto->click();
        EXPECT_EQ(h->NumPatientEnCours->text(), "57");
        EXPECT_EQ(HistoComplet, complet);
        EXPECT_FALSE(registre->isLoaded<ListingReglementsAuto>());
        lignes[complet] = h->HistoGrid->rows() - h->HistoGrid->fixedRows();
        h->NumPatientEnCours->setText(QStringLiteral("0"));
    }
    EXPECT_EQ(lignes[true], 20);
    EXPECT_LT(lignes[false], 20);
}

}  // namespace
