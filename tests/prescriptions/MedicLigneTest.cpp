// The drug file opened from the prescription line ("Médic." and its picture button): choose fills the
// line that opened it and hides the drug file, which shows the same list at its next opening; a
// drug saved in the editor with its contra-indications left empty shows none on the line.
#include "PrescriptionsFixture.h"
#include "prescriptions/EcritMed.h"
#include "prescriptions/Medic.h"

using prescriptions::EcritMed;
using prescriptions::LgMedic;
using prescriptions::Medic;

using namespace presctest;
using namespace platform::ui;

namespace {

using MedicDepuisLaLigne = Prescriptions;

// Screenshots of the windows when MOLVEX_SCREENS names a folder.
void ecranLigne(QWidget& w, const char* nom) {
    const QString dossier = qEnvironmentVariable("MOLVEX_SCREENS");
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    w.grab().save(dossier + QLatin1Char('/') + QString::fromLatin1(nom) + QStringLiteral(".png"));
}

void choisitDansLeFichier(Medic& m, const QString& nom) {
    for (int r = 1; r < m.ListeMedicament->rows(); ++r)
        if (m.ListeMedicament->textMatrix(r, 0) == nom) {
            m.ListeMedicament->setRow(r);
            emit m.btn_go->click();
            return;
        }
    ADD_FAILURE() << "no drug " << nom.toStdString();
    emit m.btn_sort->click();
}

}  // namespace

TEST_F(MedicDepuisLaLigne, ChooseFillsTheLineThatOpenedItAndTheNextOpeningShowsTheSameList) {
    nouvelleLigne([&](LgMedic& w) {
        EXPECT_TRUE(w.btn_medic->enabled());
        EXPECT_TRUE(w.cmdMedic->enabled());
        services.expectModal(QStringLiteral("Medic"), [&](Form& f) {
            auto& m = static_cast<Medic&>(f);
            EXPECT_TRUE(m.btn_go->enabled());
            ASSERT_TRUE(m.ListeFamilles->setText(QStringLiteral("Antibiotiques")));
            choisitDansLeFichier(m, QStringLiteral("AMOXICILLINE 1 g"));
            EXPECT_FALSE(m.isVisible());
        });
        w.btn_medic->click();
        EXPECT_EQ(w.txtNumMedic->text(), "13");
        EXPECT_EQ(w.LMnom->text(), "AMOXICILLINE 1 g");
        EXPECT_EQ(w.LMposologie->text(), "1 cp matin et soir");
        EXPECT_EQ(w.lmcontre_indic->caption(), "Allergie à la penicilline");
        EXPECT_EQ(w.lmindication->caption(), "Infection");
        EXPECT_EQ(w.LmConditionnement->text(), "Boîte de 12");
        EXPECT_EQ(w.LmContenance->text(), "1 g");
        // "Médic." again: the same filtered list; a drug without dosage row empties the dosage fields.
        services.expectModal(QStringLiteral("Medic"), [&](Form& f) {
            auto& m = static_cast<Medic&>(f);
            EXPECT_EQ(m.ListeFamilles->text(), "Antibiotiques");
            EXPECT_EQ(m.ListeMedicament->textMatrix(m.ListeMedicament->row(), 0), "AMOXICILLINE 1 g");
            EXPECT_EQ(m.ListeMedicament->rows(), 3);
            choisitDansLeFichier(m, QStringLiteral("Érythromycine"));
        });
        w.cmdMedic->click();
        EXPECT_EQ(w.txtNumMedic->text(), "14");
        for (const QString& t : {w.LMposologie->text(), w.lmcontre_indic->caption(), w.lmindication->caption(),
                                 w.LmConditionnement->text(), w.LmContenance->text()})
            EXPECT_EQ(t, "");
        w.btn_anul->click();
    });
    EXPECT_EQ(nombrePrescriptions(), 0);
}

TEST_F(MedicDepuisLaLigne, ADrugSavedWithoutContraIndicationsShowsNoneOnTheLineAndSavesNone) {
    nouvelleLigne([&](LgMedic& w) {
        services.expectModal(QStringLiteral("Medic"), [&](Form& f) {
            auto& m = static_cast<Medic&>(f);
            services.expectModal(QStringLiteral("EcritMed"), [&](Form& e) {
                auto& ed = static_cast<EcritMed&>(e);
                ed.EMnom->setText(QStringLiteral("Bain de bouche d'été"));
                ed.EMposologie->setText(QStringLiteral("3 fois par jour"));
                emit ed.btn_go->click();
            });
            emit m.btn_ajout->click();
            choisitDansLeFichier(m, QStringLiteral("Bain de bouche d'été"));
        });
        w.btn_medic->click();
        EXPECT_EQ(w.txtNumMedic->text(), "16") << "the largest number plus 1";
        for (Label* l : {w.lmcontre_indic, w.lmcontre_indic2, w.lmcontre_indic3, w.lmcontre_indic4})
            EXPECT_EQ(l->caption(), "");
        ecranLigne(w, "LgMedic-depuis-Medic");
        w.BTN_OK->click();  // the patient's penicillin allergy meets no contra-indication: no warning
    });
    ASSERT_EQ(nombrePrescriptions(), 1);
    EXPECT_EQ(prescription(dernierePrescription()).at("Libellé"), "Bain de bouche d'été");
    EXPECT_EQ(prescription(dernierePrescription()).at("contreindic"), "");
}
