// The claims stand-in's own time, the figure that the claims operations' benchmarks stand beside:
// - creating a 40-prestation claim while the service holds 1,000 claims of the practitioner;
// - answering a state request that lists 1,000 sent claims;
// - sending 50 waiting claims in one batch.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "platform/claims/CardFormats.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/claims/StandInClaimsService.h"
#include "schema/Practice.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace platform::claims;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

const QString kData = QStringLiteral("C:\\Molvex");
// These two identifiers tie the requests together: claims are created, sent and listed under the
// same kIdNat, so a different value in one request would miss the claims of the others.
const QString kIdNat = QStringLiteral("10001234567");
const QString kIdFac = QStringLiteral("781234567");

// Builds a creation request from the practice's XML template, then adds the billing number, the
// card's data and the asked number of prestations. The template is read from the data folder, so
// schema::createPractice must have run; the benchmarks ensure it by calling service() first.
XmlDocument creation(int prestations) {
    XmlDocument req;
    req.load(kData + QStringLiteral("\\Xml\\creer_FSE.xml"));
    req.setTextOf(QStringLiteral("//IdLecteur"), QStringLiteral("L1"));
    req.setTextOf(QStringLiteral("//IdentNat"), kIdNat);
    req.setTextOf(QStringLiteral("//TiersPayant"), QStringLiteral("2"));  // the insurers pay: states come back
    XmlNode situation = req.selectSingleNode(QStringLiteral("//StPS")).appendElement(QStringLiteral("StSituation"));
    situation.appendElement(QStringLiteral("NumIdentFact"), kIdFac);
    VitaleCard card;
    card.numImmat = QStringLiteral("185057512345678");
    card.caisseGest = QStringLiteral("011");
    card.beneficiaries = {{QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("19850512")}};
    // The card is turned into a document of its own and the needed nodes are copied across. Copies
    // are required, as image is destroyed on return while req lives on.
    XmlDocument image = vitaleCardDocument(card);
    XmlNode vitale = req.selectSingleNode(QStringLiteral("//StVitale"));
    vitale.appendCopy(image.selectSingleNode(QStringLiteral("//StBenefZone")));
    for (const char* n : {"TypeCarte", "TypeImmat", "NumImmat", "CodeRegime", "CaisseGest", "CentreGest", "CodeGest"})
        vitale.appendCopy(image.selectSingleNode(QStringLiteral("//") + QLatin1String(n)));
    XmlNode fse = req.selectSingleNode(QStringLiteral("//StFse"));
    // The prestations are identical, so the count alone sets the size of the request: 2 for the
    // claims that fill the service, 40 for the creation that is timed.
    for (int i = 0; i < prestations; ++i) {
        XmlNode p = fse.appendElement(QStringLiteral("StPrestation"));
        const char* children[][2] = {{"SoumisEP", "N"},      {"DateExecution", "202401100000"},
                                     {"LieuExecution", "0"}, {"Code", "SC"},
                                     {"Montant", "2000"},    {"IdentAppareil", ""},
                                     {"QualifDepense", ""},  {"Coefficient", "1200"},
                                     {"Quantite", "1"},      {"DentTraitee", "11"},
                                     {"CodeJustifTM", "0"}};
        for (const auto& c : children) p.appendElement(QLatin1String(c[0]), QLatin1String(c[1]));
    }
    return req;
}

// Common ground of the three benchmarks: the constructor makes the practice and fills the service,
// and send is the batch request used both there and in BM_EnvoiCinquanteFSE.
class Service {
public:
    // The order matters: practice, then context, then reader, then claims, then their sending. The
    // requests are given no folder, so the context must be set before the first one, and the
    // reader L1 must be known since the requests name it.
    Service() {
        schema::createPractice({});
        ClaimsContext ctx;
        ctx.cheminDonnees = kData;
        ctx.cheminXml = kData + QStringLiteral("\\Xml");
        ctx.cheminFichiers = kData + QStringLiteral("\\Fichiers");
        setClaimsContext(ctx);
        StandInClaimsService service(StandInClaimsService::folderFor(kData));
        service.addReader(QStringLiteral("L1"));
        // 1,000 claims sent, then the state requests see them all.
        const XmlDocument one = creation(2);
        // One document is built and submitted 1,000 times. The replies are not looked at here; a
        // shortfall shows up in BM_EtatsMilleFSE, which counts the claims listed.
        for (int i = 0; i < 1000; ++i) executeRequest(one, 1000000);
        send();
        service.setClockOffset(5);  // their returns have come back
    }
    // Static because it uses no member, so a benchmark can call it without holding the Service.
    static ClaimsReply send() {
        return executeTemplate(QStringLiteral("envoyer_FSE.xml"),
                               {{QStringLiteral("//IdLecteur"), QStringLiteral("L1")},
                                {QStringLiteral("//IdNat"), kIdNat},
                                {QStringLiteral("//IdFac"), kIdFac}},
                               1000000);
    }
};

// Built at the first call and kept for the whole program, so the 1,000 claims are made once
// whichever benchmark runs first. A global object would be built before main had set up
// EnvironnementBanc.
Service& service() {
    static Service s;
    return s;
}

void BM_CreationQuarantePrestations(benchmark::State& state) {
    // Called before the loop for its set-up alone, so that the filling is not timed, and before
    // creation, which needs the template on disk.
    service();
    const XmlDocument req = creation(40);
    for (auto _ : state) {
        // Each run leaves its claim in the service, so 20 runs add 20 claims to the 1,000. The
        // number of runs is fixed to keep that growth small.
        const ClaimsReply r = executeRequest(req, 1000000);
        if (r.code() != QLatin1String("0")) state.SkipWithError("création refusée");
    }
}
BENCHMARK(BM_CreationQuarantePrestations)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EtatsMilleFSE(benchmark::State& state) {
    service();
    for (auto _ : state) {
        // The dates span a century so that the period excludes no claim, whatever the clock says.
        // The check is for at least 1,000, as the other benchmarks add claims of their own.
        const ClaimsReply r = executeTemplate(QStringLiteral("consulter_FSE.xml"),
                                              {{QStringLiteral("//IdNat"), kIdNat},
                                               {QStringLiteral("//DateDebut"), QStringLiteral("20000101")},
                                               {QStringLiteral("//DateFin"), QStringLiteral("20991231")},
                                               {QStringLiteral("//MdpHisto"), QString()}},
                                              1000000);
        if (r.document.selectNodes(QStringLiteral("//Fse")).size() < 1000) state.SkipWithError("réponse incomplète");
    }
}
BENCHMARK(BM_EtatsMilleFSE)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EnvoiCinquanteFSE(benchmark::State& state) {
    service();
    const XmlDocument one = creation(2);
    for (auto _ : state) {
        // Sending empties the waiting list, so each run needs 50 new claims; they are created with
        // the timer stopped and only the batch is measured.
        state.PauseTiming();
        for (int i = 0; i < 50; ++i) executeRequest(one, 1000000);
        state.ResumeTiming();
        if (Service::send().code() != QLatin1String("0")) state.SkipWithError("envoi refusé");
    }
}
BENCHMARK(BM_EnvoiCinquanteFSE)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Must come first: the service is built inside the first benchmark and its C:\Molvex paths
    // need the environment in place.
    EnvironnementBanc env(argc, argv);
    benchmark::Initialize(&argc, argv);
    MesuresBanc mesures;
    benchmark::RunSpecifiedBenchmarks(&mesures);
    std::printf("\nService de télétransmission (bouchon), 1 000 FSE gardées pour le praticien :\n");
    // Each figure is found by a part of the benchmark's name and read before Shutdown.
    std::printf("  création d'une FSE de 40 prestations : %.1f ms\n", mesures.ms("CreationQuarante"));
    std::printf("  réponse d'états de 1 000 FSE          : %.1f ms\n", mesures.ms("EtatsMille"));
    std::printf("  envoi de 50 FSE en un lot            : %.1f ms\n", mesures.ms("EnvoiCinquante"));
    benchmark::Shutdown();
    return 0;
}
