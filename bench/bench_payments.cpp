// Payments on a practice of 5,000 patients, 50,000 acts and 50,000 payments (receipts), one patient
// holding 2,000 history lines (1,600 acts, 400 payments), one family of 10 (a head and 9 members):
// - recording a payment with the history redrawn from the stored lines under 50 ms;
// - a family payment over the 10 members, with the history rebuilt and redrawn, under 100 ms.
// The displays run on a bare window carrying the main window's history members, offscreen.
#include "tests/support/Cabinet.h"
#include "acts/reglements/Reglements.h"
#include "bench/Banc.h"
#include "bench/FenetreHistoBanc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "mainwindow/HistoDisplay.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/acts/reglements/SaisieCheque.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

using common::EtatChemins;
using common::EtatPraticien;
using common::EtatTypeCabinet;
using common::FenetrePrincipale;

using platform::db::Database;

namespace {

constexpr int kPatients = 5000;
constexpr int kActes = 50000;
constexpr int kReglements = 50000;
constexpr long long kPatientHisto = 7;
constexpr long long kChef = 100;  // the family: 100 and its members 101 to 109

using banc::FenetreHisto;

QString montant(int i) { return QStringLiteral("%1,%2").arg(10 + i % 90).arg(i % 100, 2, 10, QLatin1Char('0')); }
QString date(int i) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}
long long autrePatient(int i) { return 200 + i % (kPatients - 200); }

void genere() {
    schema::createPractice(schema::PracticeSetup{});
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    banc::ajoutePatientsNumerotes(kPatients, -500);
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        testsupport::Acte& a = actes[i];
        a.patient = i < 1600 ? kPatientHisto : autrePatient(i);
        a.date = date(i);
        a.libelle = QStringLiteral("Soin");
        a.montant = montant(i);
        a.dent = QStringLiteral("11");
    }
    testsupport::ajouteActes(actes);
    // Each payment with its line of the takings.
    std::vector<testsupport::Reglement> reglements(kReglements);
    std::vector<testsupport::LigneRecette> recettes(kReglements);
    for (int i = 0; i < kReglements; ++i) {
        const long long patient = i < 400 ? kPatientHisto : autrePatient(i);
        testsupport::Reglement& r = reglements[i];
        r.patient = patient;
        r.date = date(i);
        r.heure = QStringLiteral("110000");
        r.montant = montant(i * 7);
        r.ligneRecette = i + 1;
        testsupport::LigneRecette& t = recettes[i];
        t.numero = i + 1;
        t.date = date(i);
        t.patient = patient;
        t.montant = montant(i * 7);
        t.codeEdite = QStringLiteral(" ");
    }
    testsupport::ajouteReglements(reglements);
    testsupport::ajouteRecettes(recettes);
    std::vector<testsupport::LigneLienFamille> famille;
    for (long long m = kChef + 1; m < kChef + 10; ++m)
        famille.push_back({m, kChef, QStringLiteral("PATIENT100"), QStringLiteral("Jean"),
                           QStringLiteral("PATIENT%1").arg(m), QStringLiteral("Jean")});
    testsupport::ajouteLiensFamille(famille);
}

acts::SaisieReglement saisie(const QString& euros) { return saisieCheque(euros); }

double g_reglementMs = 0, g_familleMs = 0;
int g_lignes = 0;

void BM_PaymentWithHistoryRedraw(benchmark::State& state) {
    testsupport::RendPatientCourant(kPatientHisto);
    common::RemplitAffichageHisto();
    const acts::PatientReglement p{testsupport::NumeroPatientTest(kPatientHisto), QStringLiteral("PATIENT7"),
                                   QStringLiteral("Jean")};
    for (auto _ : state) {
        // The payment announces its history row, and the main window shows the history table, which holds
        // the payment's row as the payment row does, again with its totals and balance.
        acts::EnregistreReglement(saisie(QStringLiteral("10")), p);
    }
    g_lignes = int(common::LitAffichageHisto().size());
}

void BM_FamilyPaymentOverTenMembers(benchmark::State& state) {
    testsupport::RendPatientCourant(kChef);
    const acts::PatientReglement p{testsupport::NumeroPatientTest(kChef), QStringLiteral("PATIENT100"),
                                   QStringLiteral("Jean")};
    std::vector<acts::PartFamille> parts;
    for (long long m = kChef; m < kChef + 10; ++m)
        parts.push_back({testsupport::NumeroPatientTest(m), platform::Currency::fromUnits(5)});
    for (auto _ : state) {
        // The family's rows announced, the main window rebuilds the current patient's history and shows it.
        acts::EnregistreReglementFamille(saisie(QStringLiteral("50")), p, testsupport::NumeroPatientTest(kChef), parts);
    }
}

BENCHMARK(BM_PaymentWithHistoryRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FamilyPaymentOverTenMembers)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    platform::ui::ScriptedServices& services = banc.services;
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));

    QElapsedTimer t;
    t.start();
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    FenetreHisto& fenetre = platform::ui::form<FenetreHisto>();
    FenetrePrincipale = &fenetre;
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    EtatPraticien.NbLignesHistoPrat = 13;

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_familleMs = reporter.ms("Family");
    g_reglementMs = reporter.ms("PaymentWithHistoryRedraw");
    benchmark::Shutdown();

    std::printf("\npatient history of %d lines (at the end), practice of %d patients, %d acts, %d payments\n", g_lignes,
                kPatients, kActes, kReglements);
    if (g_reglementMs > 0)
        std::printf("payment + history redraw: %.1f ms (bound 50 ms: %s)\n", g_reglementMs,
                    g_reglementMs < 50 ? "met" : "MISSED");
    if (g_familleMs > 0)
        std::printf("family payment over 10 members + history rebuild and redraw: %.1f ms (bound 100 ms: %s)\n",
                    g_familleMs, g_familleMs < 100 ? "met" : "MISSED");
    FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
