// The claim states of a transmission on a practice of 20,000 patients, 500,000 acts, 20,000 claims,
// 100,000 receipts and payments:
// - a state reply of 1,000 of the practitioner's claims, 200 of them paid directly and posted
//   (receipt, payment, balance, reminder, claim row), written in one unit: under 1 s.
// The claims service answers from memory at once, so that the figures are this program's own.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "claims/transmission/MajEtatFSE.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsLibrary.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/Cabinet.h"
#include "tests/support/Lignes.h"
#include "tests/support/Scenario.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace Bases = common::Bases;
using common::EtatChemins;

using platform::db::Database;

namespace {

constexpr int kPatients = 20000;
constexpr int kActes = 500000;
constexpr int kFse = 20000;
constexpr int kRecettes = 100000;
// numeroReponse maps indexes 0 to 999 to claims 1 to 1999, so kReponse can be at most kFse / 2 for
// each answered claim to exist.
constexpr int kReponse = 1000;  // claims in the state reply
// Must not exceed kReponse, since the paid claims are the first ones of the reply.
constexpr int kPostees = 200;   // of which paid directly

// Answers each call with the same prepared text, whatever command it is given, so no time goes to
// a real service.
class ReponseFixe : public platform::claims::ClaimsLibrary {
public:
    // Filled by the benchmark before its loop; empty until then.
    QByteArray reponse;
    std::int16_t execute(const char*, char* buffer, std::int32_t size) override {
        // The terminator needs a byte of its own, so a reply of exactly `size` bytes is refused
        // too. The buffer is then left untouched and 3 is returned.
        if (reponse.size() >= size) return 3;
        std::memcpy(buffer, reponse.constData(), std::size_t(reponse.size()));
        buffer[reponse.size()] = '\0';
        return 0;
    }
};
// Global because both the benchmark, which fills the reply, and main, which registers its address,
// need the same object.
ReponseFixe g_bibliotheque;

// Claims 1 to kFse, practitioner 01 for the odd ones; the reply's claims are the first kReponse odd
// numbers, the first kPostees of them paid directly.
QString numeroReponse(int i) { return QString::number(2 * i + 1); }

// Needs the new practice and EtatChemins.CheminXml to be in place, as it writes rows and then a
// request file under that folder.
void genere() {
    banc::ajoutePatientsNumerotes(kPatients, QStringLiteral("-30,00"));
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 1; i <= kActes; ++i) {
        testsupport::Acte& a = actes[i - 1];
        a.numero = i;
        // Days stop at 28, so each month gives a valid date: act 1 is dated 20230202 and act 12 is
        // dated 20230113.
        a.date = QStringLiteral("2023%1%2")
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // Patients run from 1 to kPatients: act 1 goes to patient 2, act 20,000 to patient 1. Each
        // patient gets 25 acts.
        a.patient = 1 + i % kPatients;
        a.valide = true;
    }
    testsupport::ajouteActes(actes);
    // The takings and their payments, line for line.
    std::vector<testsupport::LigneRecette> recettes(kRecettes);
    std::vector<testsupport::Reglement> reglements(kRecettes);
    for (int i = 1; i <= kRecettes; ++i) {
        // The same spread as for the acts gives each patient five receipts. The payment below must
        // use the same patient and the same number i to stay paired with its receipt.
        recettes[i - 1] = {i, QStringLiteral("20230101"), 1 + i % kPatients, QStringLiteral("20,00")};
        testsupport::Reglement& r = reglements[i - 1];
        r.date = QStringLiteral("20230101");
        r.patient = 1 + i % kPatients;
        r.ligneRecette = i;
    }
    testsupport::ajouteRecettes(recettes);
    testsupport::ajouteReglements(reglements);
    std::vector<testsupport::LigneFseEnvoyee> fses;
    for (int i = 1; i <= kFse; ++i) {
        testsupport::LigneFseEnvoyee f;
        f.numero = QString::number(i);
        f.prat = i % 2 ? QStringLiteral("01") : QStringLiteral("02");
        // With as many claims as patients, each claim has a patient of its own, so the 200 paid
        // claims concern 200 different patients.
        f.patient = QString::number(1 + i % kPatients);
        f.nom = QStringLiteral("PATIENT");
        f.etat = QStringLiteral("EXP");
        f.tiersPayant = QStringLiteral("2");
        f.reglementCmu = QString();
        fses.push_back(f);
    }
    testsupport::ajouteFsesEnvoyees(fses);
    testsupport::LigneTeletrans reglage;
    reglage.numFact = QStringLiteral("781234567");
    // The same code is passed to MajEtat_FSE in the benchmark; change both together.
    reglage.codeWeb = QStringLiteral("WEB01");
    reglage.compteCmu = QStringLiteral("03");
    testsupport::ajouteTeletrans({reglage});
    // The request model has empty fields. The file is closed when this function returns, so its
    // content is on disk before the benchmark starts.
    QFile modele(platform::fs::nativePath(EtatChemins.CheminXml + QStringLiteral("\\consulter_FSE.xml")));
    if (modele.open(QIODevice::WriteOnly))
        modele.write(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Requete><Fonction>ConsulterFSE</Fonction>"
            "<IdNat/><DateDebut/><DateFin/><MdpHisto/></Requete>");
}

QByteArray reponseEtats() {
    QString s = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Reponse><Code>0</Code><Libelle>ok"
        "</Libelle>");
    // Index 199 is claim 399, the last one marked PAY; index 200 is claim 401, the first marked
    // VER.
    for (int i = 0; i < kReponse; ++i)
        s += QStringLiteral(
                 "<Fse><NumFacture>%1</NumFacture><EtatFSE>%2</EtatFSE><NumLot>12</NumLot><DateLot>"
                 "20240314</DateLot><CodeRejet/><LibelleRejet/><MontantRembourse>3000</MontantRembourse>"
                 "<MontantRemboursable>3000</MontantRemboursable></Fse>")
                 .arg(numeroReponse(i), i < kPostees ? QStringLiteral("PAY") : QStringLiteral("VER"));
    // Latin-1 bytes match the encoding declared in the XML header.
    return (s + QStringLiteral("</Reponse>")).toLatin1();
}

// Count from the latest iteration, kept outside the benchmark so that main can print it.
int g_postees = 0;

void BM_StateReplyWith200Postings(benchmark::State& state) {
    g_bibliotheque.reponse = reponseEtats();
    Database fse(Bases::FSE());
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the 'oui' marks outside the timed part, so that each iteration starts with claims
        // not yet marked as settled and has the same 200 to post.
        testsupport::enScenario(
            [&] { fse.execute(QStringLiteral("update histo set ReglementCMU = '' where ReglementCMU = 'oui'")); });
        state.ResumeTiming();
        // The lot date in the reply, 20240314, lies between the two dates given here.
        const claims::ResultatEtatsFSE r = claims::MajEtat_FSE("20240215", "20240315", "10001234567", "WEB01");
        if (!r.complet) state.SkipWithError("state update failed");
        g_postees = r.bilan.reglements;
    }
    // Checks the last iteration: a count other than 200 means the time measured is not that of the
    // announced work.
    if (g_postees != kPostees) state.SkipWithError("not every payment posted");
}

// Repeats the update for at least two seconds, to average out the variation between single runs.
// main looks the result up by "StateReply", so a new name must keep that text.
BENCHMARK(BM_StateReplyWith200Postings)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);
    // The fixed clock agrees with the end date given to MajEtat_FSE, whatever day the program
    // runs.
    banc.services.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));

    QElapsedTimer t;
    t.start();
    testsupport::CabinetNeuf cabinet;
    // Must come before genere, which writes the request model under this path.
    EtatChemins.CheminXml = EtatChemins.CheminDonnees + QStringLiteral("\\Xml");
    genere();
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    auto& fenetre = platform::ui::form<testsupport::FenetrePrincipaleTest>();
    common::FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QStringLiteral("7"));
    // Practitioner 01 owns the odd claims, those of the reply. The claims context below gives the
    // same value.
    fenetre.PratEnCours->setText(QStringLiteral("01"));
    platform::claims::ClaimsContext ctx;
    ctx.cheminDonnees = EtatChemins.CheminDonnees;
    ctx.cheminXml = EtatChemins.CheminXml;
    ctx.cheminFichiers = EtatChemins.CheminFichiers;
    ctx.pratEnCours = [] { return QStringLiteral("01"); };
    platform::claims::setClaimsContext(ctx);
    // The prepared library must be registered before the benchmarks run, as the update is meant to
    // get its reply from it.
    platform::claims::setClaimsLibrary(&g_bibliotheque);

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double etats = reporter.ms("StateReply");
    benchmark::Shutdown();

    std::printf("\npractice of %d patients, %d acts, %d claims, %d receipts and payments\n", kPatients, kActes, kFse,
                kRecettes);
    // No line is printed without a measured time, for instance when a command-line filter leaves
    // the benchmark out.
    if (etats > 0)
        std::printf("state reply of %d claims with %d postings, one unit: %.1f ms (bound 1000 ms: %s)\n", kReponse,
                    g_postees, etats, etats < 1000 ? "met" : "MISSED");
    // The global pointers are cleared while the objects they refer to still exist; `banc`, which
    // holds the services, is destroyed only when main returns.
    platform::claims::setClaimsLibrary(nullptr);
    platform::claims::setClaimsContext({});
    common::FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
