// The creation of an electronic claim on a practice of 20,000 patients and 500,000 acts, the patient
// holding 40 acts not yet claimed among 1,200: the whole creation (request, the service's answer, the
// letter, the stamps and the claim's records in one unit, the reply kept) under 100 ms beside the
// claims stand-in's own time (it makes the claim: numbers it, refunds it), measured inside the library
// seam and printed apart.
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "bench/PratiqueBanc.h"
#include "claims/creation/CreationFSE.h"
#include "common/donnees/Bases.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "platform/claims/CardFormats.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsLibrary.h"
#include "platform/claims/StandInClaimsService.h"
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

#include <chrono>
#include <cstdio>

using common::EtatChemins;
using common::EtatTypeCabinet;

using platform::Variant;
using platform::db::Database;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr int kPatients = 20000;
constexpr int kActes = 500000;
// Shared by genere(), which leaves the first 40 acts unclaimed, and remetActes(), which restores
// them by number. The two agree as long as acts are numbered from 1 in the order they are
// inserted.
constexpr int kActesFSE = 40;
constexpr long long kPatient = 7;

QString fichier(const char* n) { return testsupport::CabinetNeuf::fichier(QString::fromUtf8(n)); }

// Gives yyyymmdd dates from 2010 to 2023. The day never passes 28, so each combination is a real
// date: i = 13 gives 20230214.
QString date(int i) {
    return QStringLiteral("20%1%2%3")
        .arg(10 + i % 14)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

// Replaces the content of an existing file. The practice's paths use backslashes, hence the
// conversion before Qt opens them. If the file cannot be opened, nothing is written and no error
// is raised.
void ecrit(const QString& chemin, const QByteArray& contenu) {
    QFile f(platform::fs::nativePath(chemin));
    if (f.open(QIODevice::WriteOnly)) f.write(contenu);
}
// Leaves a template already in the practice untouched, so that the creation reads that one rather
// than the reduced text given here.
void ecritSiAbsent(const QString& chemin, const char* contenu) {
    if (!platform::fs::fileExists(chemin)) ecrit(chemin, contenu);
}

// The stand-in behind a stopwatch: the time spent in the library, apart from the creation's own.
class LibrairieChronometree : public platform::claims::ClaimsLibrary {
public:
    explicit LibrairieChronometree(const QString& dossier) : service_(dossier) {}
    // Forwards the call and returns the service's code unchanged, so the creation behaves as it
    // would without the stopwatch. The clock is a steady one, which a change of system time cannot
    // disturb.
    std::int16_t execute(const char* request, char* buffer, std::int32_t size) override {
        const auto debut = std::chrono::steady_clock::now();
        const std::int16_t r = service_.execute(request, buffer, size);
        ns += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - debut).count();
        ++appels;
        return r;
    }
    // Both totals run on from call to call. The benchmark sets them to zero on entry and divides
    // one by the other at the end.
    long long ns = 0;
    long long appels = 0;

private:
    // Built on the same folder as the temporary service in genere() that receives the cards, so
    // the two must keep using the same path.
    platform::claims::StandInClaimsService service_;
};

// Prepares what a claim needs: the patients and acts, the key letter's value, the transmission
// settings, the request template, the card images and the cards in the reader. The paths must be
// set beforehand, as main does.
void genere() {
    banc::ajoutePatientsNumerotes(kPatients, Variant::null(), [](testsupport::LignePatient& p, int) {
        p.numeroSS = QStringLiteral("170017512345678");
    });
    std::vector<testsupport::Acte> actes(kActes);
    for (int i = 0; i < kActes; ++i) {
        // The first 1,200 acts go to patient 7 and the others are spread over the rest. Act 20,006
        // would give 1 + 6 = 7 and is moved to patient 8, so the history stays at 1,200 acts.
        const long long patient = i < 1200                        ? kPatient
                                  : 1 + i % kPatients == kPatient ? kPatient + 1
                                                                  : 1 + i % kPatients;
        // Acts 0 to 39 are the only unclaimed ones in the whole practice, and they all belong to
        // the measured patient.
        const bool claimed = !(patient == kPatient && i < kActesFSE);
        testsupport::Acte& a = actes[i];
        a.patient = patient;
        a.date = date(i);
        a.libelle = QStringLiteral("Soin");
        // Coefficient, amount and code agree with the key letter set below: SC at 2.41 times 12 is
        // 28.92. Changing one of them means changing the others.
        a.coefficient = QStringLiteral("12");
        a.montant = QStringLiteral("28,92");
        a.dent = QString::number(11 + i % 8);
        a.soin = QStringLiteral("SC12");
        a.valide = claimed;
        a.lettre = claimed ? QStringLiteral("A") : QString();
    }
    testsupport::ajouteActes(actes);
    // The key letter's value, as a practice sets it before its first claim.
    {
        platform::db::Database codes(common::Bases::CodeSecuSociale());
        testsupport::enScenario(
            [&] { codes.execute(QStringLiteral("update CodesSS set Montant = 2.41 where Code = 'SC'")); });
    }
    // The billing number F01 is also the one in the practitioner card's situation below, so the
    // settings and the card name the same situation.
    testsupport::LigneTeletrans reglage;
    reglage.numFact = QStringLiteral("F01");
    testsupport::ajouteTeletrans({reglage});
    // The templates and card images the creation reads (the shipped ones where the practice has them).
    ecritSiAbsent(EtatChemins.CheminXml + QStringLiteral("\\creer_FSE.xml"),
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Requete><Fonction>CreerFSE</Fonction><IdLecteur/>"
                  "<StPS><TypeCarte/><TypeIdentNat/><IdentNat/><CodeCivil/><Nom/><Prenom/></StPS><StVitale/>"
                  "<StMutuelle><IdentMutuelle/></StMutuelle><TiersPayant>1</TiersPayant><CodeAccordEP/><DatePresc/>"
                  "<DateDemandeEP/><StFse/></Requete>\n");
    platform::claims::PractitionerCard ps;
    ps.identNat = QStringLiteral("10001234567");
    ps.nom = QStringLiteral("MARTIN");
    ps.prenom = QStringLiteral("Claire");
    ps.situations = {{QStringLiteral("F01")}};
    // Wraps a card document in a reply with code 0, the form in which card images are kept on
    // disk. The bytes are written in Latin-1 to agree with the encoding declared in the header.
    auto enveloppe = [](const XmlDocument& carte) {
        XmlDocument r;
        r.loadXml(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Reponse><Code>0</Code><Libelle/>"
                           "</Reponse>"));
        r.documentElement().appendCopy(carte.documentElement());
        return r.toBytes(platform::xml::Encoding::Latin1);
    };
    // The 01 in the file name is the practitioner number that main makes current and that the
    // benchmark passes to CreeFSE.
    ecrit(EtatChemins.CheminXml + QStringLiteral("\\PS01.xml"),
          enveloppe(platform::claims::practitionerCardDocument(ps)));
    platform::claims::VitaleCard cv;
    // The same number as the one given to the patients above, so the card and the patient's record
    // agree.
    cv.numImmat = QStringLiteral("170017512345678");
    cv.caisseGest = QStringLiteral("011");
    cv.centreGest = QStringLiteral("0101");
    cv.beneficiaries = {{QStringLiteral("PATIENT7"), QStringLiteral("Jean"), QStringLiteral("19700101")}};
    // Stored under the path derived from the patient's number, from which the benchmark loads it
    // again to find the beneficiaries.
    ecrit(common::CheminImageCarte(QString::number(kPatient)), enveloppe(platform::claims::vitaleCardDocument(cv)));
    // The cards in the stand-in's reader: the service makes the claims itself, in secured mode.
    platform::claims::StandInClaimsService service(
        platform::claims::StandInClaimsService::folderFor(EtatChemins.CheminDonnees));
    // Both cards go into the same reader, L1, with the same content as the images on disk.
    service.insertVitaleCard(QStringLiteral("L1"), platform::claims::vitaleCardDocument(cv));
    service.insertPractitionerCard(QStringLiteral("L1"), platform::claims::practitionerCardDocument(ps));
}

// The claim's acts back to unclaimed, its records gone (not timed).
void remetActes() {
    // Clears both marks a claim leaves on an act, the validation and the letter. Without this the
    // second iteration would find no unclaimed act left.
    testsupport::enScenario([&] {
        Database(fichier("Actes.mdb"))
            .execute(QStringLiteral("update Actes set Validé = False, retienlettress = '' where NumActe <= ?"),
                     {kActesFSE});
    });
    Database fse(fichier("FSE.mdb"));
    // The three deletions share one transaction, so the claim's records disappear together.
    fse.inWriteTransaction([&] {
        testsupport::enScenario([&] { fse.execute(QStringLiteral("delete from histo")); });
        testsupport::enScenario([&] { fse.execute(QStringLiteral("delete from detail")); });
        testsupport::enScenario([&] { fse.execute(QStringLiteral("delete from ActesFSE")); });
    });
    // Comes last: filled any earlier, the history would be read from acts still marked as claimed.
    common::RemplitAffichageHisto();
}

// Set by main to its own local object before the benchmarks run. The benchmark uses it without a
// null check.
LibrairieChronometree* g_librairie = nullptr;
double g_serviceMs = 0;
// Adds up over all the runs of the benchmark and is not reset, so a failure in a short first run
// still marks the later ones as failed.
int g_echecs = 0;

// Creates the same claim again in each iteration. The card is read once before the loop, so
// loading it is not part of the figure.
void BM_CreateA40ActClaim(benchmark::State& state) {
    XmlDocument carte;
    carte.load(common::CheminImageCarte(QString::number(kPatient)));
    const QList<XmlNode> beneficiaires = carte.selectNodes(QStringLiteral("//StBenefZone"));
    // The library may call this function several times with different iteration counts. Starting
    // from zero keeps the average to the latest run.
    g_librairie->ns = 0;
    g_librairie->appels = 0;
    for (auto _ : state) {
        // The reset is kept out of the measured time and runs before each creation, the first
        // included.
        state.PauseTiming();
        remetActes();
        state.ResumeTiming();
        if (claims::CreeFSE(testsupport::NumeroPatientTest(kPatient), QStringLiteral("01"), beneficiaires, true) != 0)
            ++g_echecs;
    }
    // Mean time of one library call in milliseconds: 60,000,000 ns over 3 calls is 60 / 3 = 20 ms.
    // The subtraction in main treats it as the share of one creation, which holds for one call per
    // creation. With no call it is 0.
    g_serviceMs = g_librairie->appels ? g_librairie->ns / 1e6 / double(g_librairie->appels) : 0;
    if (g_echecs) state.SkipWithError("a creation failed");
}

BENCHMARK(BM_CreateA40ActClaim)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc banc(argc, argv);

    QElapsedTimer t;
    t.start();
    testsupport::CabinetNeuf cabinet;
    // Derived from the data folder, so it comes after the practice is created, and before
    // genere(), which writes the template and the practitioner's card image there.
    EtatChemins.CheminXml = EtatChemins.CheminDonnees + QStringLiteral("\\Xml");
    platform::claims::ClaimsContext contexte;
    contexte.cheminDonnees = EtatChemins.CheminDonnees;
    contexte.cheminXml = EtatChemins.CheminXml;
    contexte.cheminFichiers = EtatChemins.CheminFichiers;
    contexte.pratEnCours = [] { return QStringLiteral("01"); };
    // The claims layer gets its folders and current practitioner from this context, installed
    // before genere() builds any card or service.
    platform::claims::setClaimsContext(contexte);
    genere();
    banc.donneesChargees();
    LibrairieChronometree librairie(platform::claims::StandInClaimsService::folderFor(EtatChemins.CheminDonnees));
    g_librairie = &librairie;
    // The stopwatch goes in after the data is generated. The library is passed by address, so it
    // is withdrawn at the end of main, while the object still exists.
    platform::claims::setClaimsLibrary(&librairie);
    std::printf("practice generated in %.1f s\n", t.elapsed() / 1000.0);

    auto& fenetre = platform::ui::form<testsupport::FenetrePrincipaleTest>();
    // The creation finds the current patient and practitioner through this window, so it is
    // published and filled before the benchmark starts.
    common::FenetrePrincipale = &fenetre;
    fenetre.NumPatientEnCours->setText(QString::number(kPatient));
    fenetre.PratEnCours->setText(QStringLiteral("01"));
    EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");

    benchmark::Initialize(&argc, argv);
    MesuresBanc reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A part of the benchmark function's name, to be changed along with it.
    const double creation = reporter.ms("40ActClaim");
    benchmark::Shutdown();

    std::printf("\npractice of %d patients and %d acts; the patient's claim takes %d acts of his 1,200\n", kPatients,
                kActes, kActesFSE);
    if (creation > 0) {
        const double propre = creation - g_serviceMs;
        std::printf("creation of a %d-act claim: %.1f ms in all, of which the claims stand-in %.1f ms\n", kActesFSE,
                    creation, g_serviceMs);
        std::printf("creation without the stand-in's time: %.1f ms (bound 100 ms: %s)\n", propre,
                    propre < 100 ? "met" : "MISSED");
    }
    platform::claims::setClaimsLibrary(nullptr);
    common::FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return 0;
}
