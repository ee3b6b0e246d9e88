// The family view ("Règl." then "Famille") opened on a member of a family, not its head, in a program
// where the patient area comes first on the link line and its own family list is in use too.
#include "tests/acts/reglements/PaymentsFixture.h"

#include "acts/reglements/FFamille.h"
#include "acts/reglements/LGREG.h"
#include "patient/Liens.h"

using acts::FFamille;
using acts::LGREG;

using namespace paymentstest;
using namespace platform::ui;

namespace {

class FamilleDUnMembre : public Paiements {
protected:
    long long chef = 0;
    long long soeur = 0;
    void SetUp() override {
        Paiements::SetUp();
        // DURAND Jean heads the family; Paul (the patient shown) and Léa are his members.
        chef = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Jean"));
        soeur = ajoutePatient(QStringLiteral("DURAND"), QStringLiteral("Léa"));
        fixeSolde(chef, QStringLiteral("-40"));
        fixeSolde(soeur, QStringLiteral("-15"));
        lie(patient, chef, QStringLiteral("DURAND"), QStringLiteral("Paul"));
        lie(soeur, chef, QStringLiteral("DURAND"), QStringLiteral("Léa"));
    }
};

TEST_F(FamilleDUnMembre, TheFamilyViewOfAMemberListsTheHeadThenHisMembers) {
    // The patient record's family list, read in the same program.
    const std::vector<patient::LigneFamille> liste = patient::LitListeFamille(testsupport::NumeroPatientTest(patient));
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0].numero, QString::number(chef));

    mainwindow::HistoBase& hb = ouvre();
    services.expectModal(QStringLiteral("LGREG"), [&](Form& f) {
        auto& g = static_cast<LGREG&>(f);
        EXPECT_EQ(g.Label3->caption(), QStringLiteral("Famille"));
        services.expectModal(QStringLiteral("FFamille"), [&](Form& ff) {
            auto& fam = static_cast<FFamille&>(ff);
            ASSERT_EQ(fam.Famille->rows(), 4);
            EXPECT_EQ(fam.Famille->textMatrix(1, 1), QString::number(chef));
            EXPECT_EQ(fam.Famille->textMatrix(1, 3), QStringLiteral("40"));
            QStringList membres;
            for (int r = 2; r < fam.Famille->rows(); ++r) membres << fam.Famille->textMatrix(r, 1);
            membres.sort();
            QStringList attendus{QString::number(patient), QString::number(soeur)};
            attendus.sort();
            EXPECT_EQ(membres, attendus);
            fam.btn_annul->click();
        });
        g.cmdFamilles->click();
        g.BTN_annul->click();
    });
    hb.Btn_Reglement->click();
}

}  // namespace
