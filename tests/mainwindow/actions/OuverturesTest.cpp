// The main window's openers of new lines and documents (act, comment, prescription line, payment,
// prescription sheet, quote) open nothing, and tell it, while no patient is open: none, a number that
// no patient has, or a patient deleted on another workstation since he became current.
#include "ActionsFixture.h"

#include "acts/LgActe.h"

using acts::LgActe;
using mainwindow::HistoBase;

namespace {

using namespace actionstest;
using namespace platform::ui;

class Ouvertures : public Actions {};

TEST_F(Ouvertures, NoLineOrDocumentOpensWithoutAPatient) {
    HistoBase& h = ouvre();
    // With the patient, the act window opens.
    services.expectModal(QStringLiteral("LgActe"), [](Form& f) { static_cast<LgActe&>(f).cmdAnnuler_Click(); });
    h.Btn_Acte->click();

    const struct {
        const char* cas;
        std::optional<long long> numero;
        bool sansPatients;
    } cas[] = {{"none", std::nullopt, false},
               {"nobody has it", patient + 40, false},
               {"deleted on another workstation", patient, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        if (c.numero) h.ChangePatientEnCours(testsupport::NumeroPatientTest(*c.numero));
        if (c.sansPatients) executeSql(QStringLiteral("Patient.mdb"), QStringLiteral("delete from TabPat"));
        if (!c.numero) h.OubliePatientEnCours();
        for (Control* bouton : std::initializer_list<Control*>{h.Btn_Acte, h.Btn_Commentaire, h.Btn_medic,
                                                               h.Btn_Reglement, h.Btn_Ordo, h.Btn_Devis}) {
            SCOPED_TRACE(bouton->name().toStdString());
            // Deleted elsewhere: the first refusal says so and lets him go; no patient is open after it.
            services.expectMsgBox(c.sansPatients && common::session().patient.present()
                                      ? QStringLiteral("Le patient n° %1 n'existe plus : il a été supprimé sur un "
                                                       "autre poste.")
                                            .arg(patient)
                                      : QStringLiteral("Il n'y a de patient sélectionné !"));
            bouton->click();
            EXPECT_TRUE(services.verify());
            EXPECT_FALSE(common::session().patient.present());
        }
    }
    const std::pair<const char*, const char*> tables[] = {{"Actes.mdb", "Actes"},
                                                          {"Commentaires.mdb", "Commentaires"},
                                                          {"Reglements.mdb", "Règlements"},
                                                          {"Devis.mdb", "Devis"}};
    for (const auto& [base, table] : tables)
        EXPECT_EQ(compte(QString::fromUtf8(base), QStringLiteral("select count(*) from ") + QString::fromUtf8(table)),
                  0)
            << table;
}

}  // namespace
