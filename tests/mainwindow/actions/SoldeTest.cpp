// One rule for the balance: a planned act counts nowhere until it is done. Every way an act line or a
// payment is recorded, changed, marked done or deleted leaves the stored balance equal to a recount of
// the stored lines; opening the patient and recomputing every balance then change nothing, and the
// unpaid list and the reminder letter follow.
#include "ActionsFixture.h"

#include "acts/ActesSoins.h"
#include "acts/honoraires/DatNotHo.h"
#include "acts/honoraires/NoHono2.h"
#include "acts/honoraires/NotesHonoraires.h"
#include "acts/reglements/Reglements.h"
#include "common/documents/EnTeteRelance.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/regles/SoldePatient.h"
#include "followup/CalculStatistiques.h"
#include "followup/Impayes.h"
#include "followup/Journee.h"
#include "tests/acts/reglements/SaisieCheque.h"

#include <functional>
#include <optional>

using mainwindow::HistoBase;

using namespace actionstest;

namespace {

using Solde = Actions;

// The balance recounted from the stored lines, apart from the program's own code: the payments minus
// the acts not planned.
double recompte(long long patient) {
    const auto montant = [](const platform::db::Row& r) {
        return r.text(0).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    double solde = 0;
    Database(fichiers(QStringLiteral("Actes.mdb")))
        .forEachRow(QStringLiteral("select MontantEuros, AFaire from Actes where NumPatient = ?"), {patient},
                    [&](const platform::db::Row& r) {
                        if (!r.value(1).toBool()) solde -= montant(r);
                    });
    Database(fichiers(QStringLiteral("Reglements.mdb")))
        .forEachRow(QStringLiteral("select MontantEuros from Règlements where NumPatient = ?"), {patient},
                    [&](const platform::db::Row& r) { solde += montant(r); });
    return solde;
}

double stocke(long long patient) { return Variant(montantHis(patient)).toDouble(); }

acts::ActeSaisi saisie(long long patient, const char* euros, bool aFaire) {
    acts::ActeSaisi a;
    a.dateSoin = QStringLiteral("15/03/2024");
    a.praticien = QStringLiteral("01");
    a.codeSoin = QStringLiteral("HBJD001");
    a.libelle = QStringLiteral("Détartrage");
    a.codeSS = QStringLiteral("SC");
    a.coefficient = QStringLiteral("1");
    a.montant = common::LitMontant(QString::fromLatin1(euros)).value_or(platform::Currency());
    a.aFaire = aFaire;
    a.patient = testsupport::NumeroPatientTest(patient);
    a.pratEnCours = QStringLiteral("01");
    a.heure = QStringLiteral("100000");
    return a;
}

// The patient's row of the unpaid list (everyone owing at least 1 euro, seen since 2000), or nothing.
std::optional<followup::LigneImpaye> ligneImpayee(long long patient) {
    followup::CriteresImpayes c;
    c.dateDeb = QStringLiteral("20000101");
    c.dateDer = QStringLiteral("20301231");
    c.seuil = 1.0;
    for (const followup::LigneImpaye& l : followup::LitImpayes(c))
        if (l.cptid == QString::number(patient)) return l;
    return std::nullopt;
}

}  // namespace

// Each transition of an act line, for a patient who paid 30: his act recorded, then changed, marked done
// or deleted through the functions the windows call. The stored balance equals the recount right after,
// before anything redraws it; the history's display and the recomputation of every balance agree.
TEST_F(Solde, EveryTransitionOfAnActLeavesTheStoredBalanceAsTheStoredLinesCountIt) {
    using Action = std::function<void(long long patient, long long acte)>;
    const auto change = [](const char* euros, bool aFaire) -> Action {
        return [=](long long p, long long a) {
            const std::optional<acts::ActeStocke> lu = acts::LitActe(a);  // as the line window reads it
            ASSERT_TRUE(acts::EnregistreActe(saisie(p, euros, aFaire), a, lu ? &lu->lue : nullptr).enregistre);
        };
    };
    const Action rien = [](long long, long long) {};
    const Action faitParClicDroit = [](long long p, long long a) {
        common::MarqueActeFait(a, testsupport::NumeroPatientTest(p), true, QStringLiteral("20240315"));
    };
    const Action supprime = [](long long p, long long a) {
        ASSERT_TRUE(common::SupprimeLigneSimple({1, a, QString(), QString()}, testsupport::NumeroPatientTest(p)));
    };
    const struct {
        const char* cas;
        bool prevu;  // the act as first recorded (100,00)
        Action action;
        double solde;
    } cas[] = {
        {"recorded planned", true, rien, 30},
        {"recorded done", false, rien, -70},
        {"a planned act's amount changed", true, change("150", true), 30},
        {"a planned act validated done in the act window", true, change("100", false), -70},
        {"a planned act validated done with another amount", true, change("120", false), -90},
        {"a done act turned back to planned", false, change("100", true), 30},
        {"a done act's amount changed", false, change("130", false), -100},
        {"a planned act marked done by the right click", true, faitParClicDroit, -70},
        {"a done act right-clicked", false, faitParClicDroit, -70},
        {"a planned act deleted", true, supprime, 30},
        {"a done act deleted", false, supprime, 30},
    };
    HistoBase& h = ouvre();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        LignePatient lp;
        lp.nom = QString::fromUtf8(c.cas);
        lp.montantHis = 30;
        const long long p = ajoutePatient(lp);
        Reglement r;
        r.patient = p;
        r.montant = QStringLiteral("30,00");
        ajouteReglement(r);
        const acts::ResultatActe a = acts::EnregistreActe(saisie(p, "100", c.prevu), std::nullopt);
        ASSERT_TRUE(a.enregistre);
        c.action(p, a.numActe);

        EXPECT_DOUBLE_EQ(stocke(p), c.solde);
        EXPECT_DOUBLE_EQ(recompte(p), c.solde);
        changePatient(h, p);
        EXPECT_DOUBLE_EQ(stocke(p), c.solde) << "opening the patient moved his balance";
        EXPECT_EQ(h.txtSolde->text(), common::FormateTotal(platform::Currency::fromDouble(c.solde)));
        common::RecalculeSoldesPatients();
        EXPECT_DOUBLE_EQ(stocke(p), c.solde) << "the recomputation moved his balance";
    }
}

// A planned act of 100,00: the stored balance, the unpaid list and the reminder letter's amount owed are
// the same before and after the patient is opened and after every balance is recomputed; once the act is
// marked done they all show the 100,00 owed, and again the same through an opening and a recomputation.
TEST_F(Solde, APlannedActOwesNothingAnywhereUntilItIsDone) {
    HistoBase& h = ouvre();
    const acts::ResultatActe a = acts::EnregistreActe(saisie(patient, "100", true), std::nullopt);
    ASSERT_TRUE(a.enregistre);
    const auto montantRelance = [&] {
        return common::LitEnTeteRelance(1, testsupport::NumeroPatientTest(patient), QDate(2024, 3, 15))
            .cellules.value(27);
    };
    const auto partout = [&](const char* etape, const char* solde, bool impaye, const char* relance) {
        SCOPED_TRACE(etape);
        EXPECT_EQ(montantHis(patient), QString::fromLatin1(solde));
        const auto ligne = ligneImpayee(patient);
        EXPECT_EQ(ligne.has_value(), impaye);
        if (ligne) EXPECT_EQ(ligne->solde, QString::fromLatin1(solde));
        EXPECT_EQ(montantRelance(), QString::fromLatin1(relance));
    };
    const auto ouvertureEtRecalcul = [&](const char* solde, bool impaye, const char* relance) {
        changePatient(h, patient);
        partout("opened", solde, impaye, relance);
        common::RecalculeSoldesPatients();
        partout("recomputed", solde, impaye, relance);
    };

    partout("recorded planned", "0", false, "0,00");
    ouvertureEtRecalcul("0", false, "0,00");

    ASSERT_TRUE(choisit(h, a.numActe, 1));
    emit h.HistoGrid->mouseUp(platform::ui::vbRightButton, 0, 0, 0);
    partout("marked done", "-100", true, "100,00");
    ouvertureEtRecalcul("-100", true, "100,00");
}

// A done act of 40,00, a planned one of 100,00 and 10,00 paid, each recorded through the function its
// window calls: the fee note of the period, the journal of acts and receipts, the statistics of every act,
// the history's totals and the balance count the done act alone, before the patient is opened, once he
// is, and after every balance is recomputed.
TEST_F(Solde, APlannedActCountsInNoFeeNoteJournalStatisticOrTotal) {
    HistoBase& h = ouvre();
    LignePatient lp;
    lp.nom = QStringLiteral("LEROY");
    const long long p = ajoutePatient(lp);
    ASSERT_TRUE(acts::EnregistreActe(saisie(p, "40", false), std::nullopt).enregistre);
    ASSERT_TRUE(acts::EnregistreActe(saisie(p, "100", true), std::nullopt).enregistre);
    acts::EnregistreReglement(saisieCheque(QStringLiteral("10")),
                              {testsupport::NumeroPatientTest(p), QStringLiteral("LEROY"), QStringLiteral("Jean")});

    const QString debut = QStringLiteral("20240101"), fin = QStringLiteral("20241231");
    // The amount of the acts a figure counts, and how many it counts (where it counts them).
    struct Chiffres {
        platform::Currency montant;
        std::optional<long long> actes;
    };
    const auto journee = [&] { return followup::LitJournee({debut, fin, std::nullopt, QString()}); };
    const struct {
        const char* quoi;
        std::function<Chiffres()> lit;
    } lectures[] = {
        {"the journal of acts",
         [&] {
             const followup::Journee j = journee();
             return Chiffres{j.totalActes, j.nombreActes()};
         }},
        {"the journal's key letter SC",
         [&] {
             for (const followup::LettreJournee& l : journee().lettres)
                 if (l.lettre == QLatin1String("SC")) return Chiffres{l.montant, l.quantite};
             return Chiffres{};
         }},
        {"the statistics of every act (Tout)",
         [&] {
             followup::CriteresStatistiques c;
             c.debut = debut;
             c.fin = fin;
             c.validesSeuls = false;
             const followup::ResultatStatistiques s = followup::CalculeStatistiques(c);
             return Chiffres{s.types[4].montant, s.types[4].nombre};  // "Total Global"
         }},
        {"the fee note of the period",
         [&] {
             common::RemplitAffichageHisto(testsupport::NumeroPatientTest(p));
             const acts::ActesHonoraires n = acts::LitActesHonoraires(acts::PeriodeHonoraires{debut, fin}, "01");
             long long lignes = 0;
             for (const auto& section : n.sections) lignes += static_cast<long long>(section.size());
             return Chiffres{n.total, lignes};
         }},
        {"the history's categories",
         [&] {
             common::RemplitAffichageHisto(testsupport::NumeroPatientTest(p));
             const auto c = mainwindow::CalculeAffichageHisto(common::CalculeSoldesEtLitHisto(), -1, {});
             EXPECT_EQ(c.totalActes, c.soins + c.protheses + c.odf + c.autres) << "the categories are its parts";
             return Chiffres{c.soins + c.protheses + c.odf + c.autres, std::nullopt};
         }},
    };
    const auto partout = [&](const char* etape) {
        SCOPED_TRACE(etape);
        for (const auto& l : lectures) {
            SCOPED_TRACE(l.quoi);
            const Chiffres c = l.lit();
            EXPECT_EQ(c.montant, platform::Currency::fromUnits(40));
            if (c.actes) EXPECT_EQ(*c.actes, 1);
        }
        EXPECT_EQ(journee().totalReglements, platform::Currency::fromUnits(10));
        EXPECT_EQ(montantHis(p), QStringLiteral("-30"));
    };
    // What the main window shows of him, and the fee note it opens for the period ("Non").
    const auto fenetres = [&] {
        changePatient(h, p);
        EXPECT_EQ(h.txtSolde->text(), QStringLiteral("-30,00"));
        EXPECT_EQ(h.txtTotActes->text(), QStringLiteral("40,00"));
        EXPECT_EQ(h.Tsoins->caption(), QStringLiteral("40,00"));
        EXPECT_EQ(h.Tprotheses->caption(), QStringLiteral("0,00"));
        EXPECT_EQ(h.Todf->caption(), QStringLiteral("0,00"));
        services.expectMsgBox(QStringLiteral("Uniquement les actes validés ?"), platform::ui::vbNo);
        services.expectModal(QStringLiteral("DatNotHo"), [](platform::ui::Form& f) {
            auto& d = static_cast<acts::DatNotHo&>(f);
            d.DDebutPer->setText(QStringLiteral("01/01/2024"));
            d.DFinPer->setText(QStringLiteral("31/12/2024"));
            d.BTN_OK->click();
        });
        services.expectModal(QStringLiteral("NoHono2"), [](platform::ui::Form& f) {
            auto& n = static_cast<acts::NoHono2&>(f);
            EXPECT_EQ(n.soldehono->caption(), QStringLiteral("Solde au 15/03/2024 40,00 €"));
            EXPECT_EQ(n.ListSoins->rows(), 2);  // the heading and the done act
            n.btn_sort->click();
        });
        h.Btn_nOTEhONO->click();
    };

    partout("recorded");
    fenetres();
    partout("opened");
    common::RecalculeSoldesPatients();
    partout("recomputed");
    fenetres();
}

// A balance carried over from before the lines (-99, the history holding one act of 10,00): opening the
// patient shows the balance of his lines and leaves the stored one as it was; the recomputation of every
// balance alone rewrites it from the lines.
TEST_F(Solde, ABalanceCarriedOverStaysAsStoredWhenThePatientIsOpened) {
    HistoBase& h = ouvre();
    LignePatient lp;
    lp.nom = QStringLiteral("REPORT");
    lp.montantHis = -99;
    const long long p = ajoutePatient(lp);
    Acte a;
    a.patient = p;
    a.montant = QStringLiteral("10,00");
    ajouteActe(a);
    for (int fois = 0; fois < 2; ++fois) {
        changePatient(h, p);
        EXPECT_EQ(h.txtSolde->text(), QStringLiteral("-10,00"));
        EXPECT_EQ(montantHis(p), QStringLiteral("-99"));
        changePatient(h, patient);
    }
    common::RecalculeSoldesPatients();
    EXPECT_EQ(montantHis(p), QStringLiteral("-10"));
}

// Each route of a payment, for a patient who owes 100,00 with his reminder level at 2 before each step: a
// payment recorded, changed and deleted from the history, through the functions the windows call, all
// posted by the one posting. The stored balance equals the recount right after; the reminder level goes
// back to 0 whenever the balance is then 0 or more (a deletion that leaves it so too) and stays while he
// still owes.
TEST_F(Solde, EveryRouteOfAPaymentPostsTheBalanceAndItsReminderAlike) {
    ouvre();
    ASSERT_TRUE(acts::EnregistreActe(saisie(patient, "100", false), std::nullopt).enregistre);
    executeSql(QStringLiteral("RelancesKorsa.mdb"),
               QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, 2)"), {patient});
    const acts::PatientReglement p{testsupport::NumeroPatientTest(patient), QStringLiteral("DURAND"),
                                   QStringLiteral("Paul")};
    long long premier = 0, second = 0;
    const struct {
        const char* cas;
        std::function<void()> action;
        double solde;
        long long relance;
    } etapes[] = {
        {"a part paid",
         [&] { premier = acts::EnregistreReglement(saisieCheque(QStringLiteral("40")), p).numReglement; }, -60, 2},
        {"the payment changed to the whole",
         [&] {
             const acts::ReglementAModifier lu = acts::LitReglementAModifier(premier);  // as the window reads it
             ASSERT_TRUE(
                 acts::ModifReglement(premier, saisieCheque(QStringLiteral("100")), p, nullptr, nullptr, &lu.lue));
         },
         0, 0},
        {"more paid than owed",
         [&] { second = acts::EnregistreReglement(saisieCheque(QStringLiteral("20")), p).numReglement; }, 20, 0},
        {"the extra payment deleted", [&] { ASSERT_TRUE(common::SupprimeReglement(second, *p.numero)); }, 0, 0},
        {"the whole payment deleted", [&] { ASSERT_TRUE(common::SupprimeReglement(premier, *p.numero)); }, -100, 2},
    };
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.cas);
        executeSql(QStringLiteral("RelancesKorsa.mdb"), QStringLiteral("update Relances set NumRelance = 2"));
        e.action();
        EXPECT_DOUBLE_EQ(stocke(patient), e.solde);
        EXPECT_DOUBLE_EQ(recompte(patient), e.solde);
        EXPECT_EQ(compte(QStringLiteral("RelancesKorsa.mdb"), QStringLiteral("select NumRelance from Relances")),
                  e.relance);
    }
}
