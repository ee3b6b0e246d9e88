// The main window follows what the data side announces (common/programme/Changements.h): no area asks it
// for a refresh. Each write of the current patient's history says what it changed, once, after its
// commit, and the history, totals and balance are then what a fresh opening of the patient shows.
#include "ActionsFixture.h"

#include "acts/ActesSoins.h"
#include "acts/Commentaires.h"
#include "acts/reglements/Reglements.h"
#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/programme/PatientOuvert.h"
#include "tests/support/NumeroPatient.h"

#include <functional>
#include <stdexcept>
#include <string>

using mainwindow::HistoBase;

using namespace actionstest;

namespace {

// What the main window shows of the current patient: every cell of the history grid, the three figures
// and the category totals.
QStringList ecranHisto(HistoBase& h) {
    QStringList e;
    for (int r = 0; r < h.HistoGrid->rows(); ++r) {
        QStringList cellules;
        for (int c = 0; c < h.HistoGrid->cols(); ++c) cellules << h.HistoGrid->textMatrix(r, c);
        e << cellules.join(QLatin1Char('|'));
    }
    e << h.txtTotActes->text() << h.txtTotReglements->text() << h.txtSolde->text();
    for (platform::ui::Label* l : {h.Tsoins, h.Tprotheses, h.Todf, h.Tautres}) e << l->caption();
    return e;
}

}  // namespace

TEST_F(Actions, TheHistoryFollowsWhatIsAnnouncedForTheCurrentPatientOnly) {
    HistoBase& h = ouvre();
    const long long autre = ajoutePatient(QStringLiteral("MARTIN"), QStringLiteral("Zoé"));
    ajouteCommentaire(patient, QStringLiteral("20240301"), QStringLiteral("090000"),
                      QStringLiteral("Contrôle à 6 mois"));
    EXPECT_FALSE(colonne(h, 1).contains(QStringLiteral("Contrôle à 6 mois")));
    // Another patient's change goes nowhere.
    common::AnnonceChangement(testsupport::NumeroPatientTest(autre), common::Changement::Historique);
    EXPECT_FALSE(colonne(h, 1).contains(QStringLiteral("Contrôle à 6 mois")));
    common::AnnonceChangement(testsupport::NumeroPatientTest(patient), common::Changement::Historique);
    EXPECT_TRUE(colonne(h, 1).contains(QStringLiteral("Contrôle à 6 mois")));
}

// Each write of the history, made without the main window being asked anything: one announcement of the
// current patient's history, and the main window then shows what a fresh opening shows.
TEST_F(Actions, EachWriteOfTheHistoryIsAnnouncedOnceAndShowsAsAFreshOpening) {
    testsupport::ajouteActe(acte(QStringLiteral("45,50"), QStringLiteral("20240110")));
    const long long commentaire =
        ajouteCommentaire(patient, QStringLiteral("20240115"), QStringLiteral("090000"), QStringLiteral("Radio"));
    HistoBase& h = ouvre();
    const common::NumeroPatient numero = testsupport::NumeroPatientTest(patient);
    struct Cas {
        const char* quoi;
        std::function<void()> ecrit;
    };
    const Cas cas[] = {
        {"un acte",
         [&] {
             acts::ActeSaisi a;
             a.dateSoin = QStringLiteral("12/03/2024");
             a.praticien = QStringLiteral("01");
             a.pratEnCours = QStringLiteral("01");
             a.libelle = QStringLiteral("Détartrage");
             a.montant = platform::Currency::fromDouble(80);
             a.patient = numero;
             a.heure = QStringLiteral("100000");
             ASSERT_TRUE(acts::EnregistreActe(a, std::nullopt, nullptr).enregistre);
         }},
        {"un règlement",
         [&] {
             acts::SaisieReglement s;
             s.dateSoin = QStringLiteral("13/03/2024");
             s.compte = QStringLiteral("01");
             s.praticien = QStringLiteral("01");
             s.libelle = QStringLiteral("Chèque");
             s.montant = platform::Currency::fromDouble(30);
             s.mode = 1;
             acts::EnregistreReglement(s, {numero, QStringLiteral("DURAND"), QStringLiteral("Paul")});
         }},
        {"un commentaire",
         [&] {
             acts::EnregistreNouveauCommentaire(
                 {QStringLiteral("14/03/2024"), QStringLiteral("01"), QString(), QStringLiteral("Revoir")}, numero);
         }},
        {"la suppression d'une ligne de l'historique",
         [&] {
             ASSERT_TRUE(choisit(h, commentaire, 2));
             supprime(h);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        testsupport::CompteChangements annonces;
        const std::string avant = ecranHisto(h).join(QLatin1Char('\n')).toStdString();
        c.ecrit();
        EXPECT_EQ(annonces.redessins + annonces.rafraichissements, 1);
        const std::string vu = ecranHisto(h).join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(vu, avant);
        h.RendPatientEnCours(numero, common::VarianteIndicateurs::Complete);
        EXPECT_EQ(vu, ecranHisto(h).join(QLatin1Char('\n')).toStdString());
    }
}

// Said while a unit of work for a patient is open, a change waits for the unit: made once it is
// committed or left, dropped when an error ends it; the same change said twice in one unit is made once.
TEST_F(Actions, AChangeSaidInsideAUnitIsMadeOnceTheUnitEndsAndNotWhenAnErrorEndsIt) {
    testsupport::RendPatientCourant(patient);
    const common::NumeroPatient numero = testsupport::NumeroPatientTest(patient);
    testsupport::CompteChangements annonces;
    {
        common::UnitePatient u({common::Bases::Commentaires()}, numero);
        common::AnnonceChangement(numero, common::Changement::LignesHisto);
        common::AnnonceChangement(numero, common::Changement::LignesHisto);
        EXPECT_EQ(annonces.redessins, 0);
        u.commit();
        EXPECT_EQ(annonces.redessins, 1);
    }
    {
        common::UnitePatient u({common::Bases::Commentaires()}, numero);
        common::AnnonceChangement(numero, common::Changement::Historique);
    }
    EXPECT_EQ(annonces.rafraichissements, 1) << "a unit left uncommitted: the refusal's change is made";
    EXPECT_THROW(
        {
            common::UnitePatient u({common::Bases::Commentaires()}, numero);
            common::AnnonceChangement(numero, common::Changement::Historique);
            throw std::runtime_error("échec");
        },
        std::runtime_error);
    EXPECT_EQ(annonces.rafraichissements, 1) << "a unit ended by an error: nothing it said stands";
    common::AnnonceChangement(numero, common::Changement::Historique);
    EXPECT_EQ(annonces.rafraichissements, 2) << "outside any unit: at once";
}
