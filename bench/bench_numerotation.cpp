// Numbering by max()+1 from 8 and 12 workstations at once, back to back, each a process of its own on
// one database file: every numbering (its write lock, the largest number read, the row added, the
// commit) must be done within 1 s, and none refused after the 5 s wait.
//   bench_numerotation                      runs the benchmark
//   bench_numerotation --poste <file> <n>   one workstation: n numberings, then one line per
//                                           numbering ("<microseconds>" or "refus") on stdout
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"

#include "bench/Banc.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using platform::db::DbError;

using platform::db::Database;
using platform::db::DbError;
using platform::db::JetType;

namespace {

// A pass of 8 workstations asks for 1,200 numbers and one of 12 for 1,800; the count reaches each
// child process on its command line.
constexpr int kNumerotations = 150;  // per workstation

// Runs in a child process and answers through stdout, which BM_Numerotation parses: the word
// "refus" and the unit of the figures must stay the same on both sides.
int poste(const QString& fichier, int n) {
    Database db(fichier);
    QElapsedTimer t;
    for (int i = 0; i < n; ++i) {
        // Restarted for each numbering, so the figure holds the wait for the other workstations'
        // locks as well as the work itself.
        t.start();
        try {
            // The numbering and its row are what is measured: written as the program writes them.
            db.inWriteTransaction([&] {
                // The read and the insert share one write transaction: apart, two workstations
                // could read the same largest number and both add the one after it.
                const long long numero = db.nextNumber(QStringLiteral("Lignes"), QStringLiteral("Numero"));
                db.execute(QStringLiteral("INSERT INTO Lignes (Numero) VALUES (?)"), {numero});
            });
            // Whole microseconds: 12,345,678 ns is printed as 12345, which the parent turns into
            // 12.345 ms.
            std::printf("%lld\n", static_cast<long long>(t.nsecsElapsed() / 1000));
        } catch (const DbError&) {
            // A refused numbering is not tried again; the loop goes on to the next one.
            std::printf("refus\n");
        }
    }
    std::fflush(stdout);
    return 0;
}

// Both are set by main before the benchmarks run, since a benchmark function receives nothing but
// its State.
QString g_fichier;
QString g_programme;

struct Resultat {
    double maxMs = 0, moyenneMs = 0, p99Ms = 0;
    int refus = 0, numeros = 0, doublons = 0;
};
// Indexed by the number of workstations, 12 at most, hence 13 slots; a larger Arg needs a longer
// vector. A slot whose benchmark did not run keeps its zeros.
std::vector<Resultat> g_resultats(13);

void BM_Numerotation(benchmark::State& state) {
    const int postes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        {
            // Emptied in a block of its own, so that this handle is gone before releaseAll and
            // before the children start.
            Database db(g_fichier);
            db.execute(QStringLiteral("DELETE FROM Lignes"));
        }
        Database::releaseAll();
        std::vector<std::unique_ptr<QProcess>> p;
        for (int i = 0; i < postes; ++i) {
            p.push_back(std::make_unique<QProcess>());
            // start() does not wait for the child's work, so the workstations compete for the
            // file; waiting inside this loop would run them one after the other.
            p.back()->start(g_programme, {QStringLiteral("--poste"), g_fichier, QString::number(kNumerotations)});
        }
        std::vector<double> attentes;
        Resultat r;
        for (auto& q : p) {
            q->waitForFinished(300000);
            // A failed workstation is told on stderr, and the lines it did write still count
            // below.
            if (q->exitStatus() != QProcess::NormalExit || q->exitCode() != 0)
                std::fprintf(stderr, "poste en échec (%d) : %s\n", q->exitCode(),
                             q->readAllStandardError().constData());
            for (const QByteArray& l : q->readAllStandardOutput().split('\n')) {
                // The newline that ends the last line leaves an empty piece after the split.
                if (l.isEmpty()) continue;
                if (l == "refus")
                    ++r.refus;
                else
                    attentes.push_back(l.toLongLong() / 1000.0);
            }
        }
        // Once sorted, the longest is the last and the 99th percentile is read by position: index
        // 1188 of 1,200 figures, 1782 of 1,800. The index stays below the size for a short list
        // too: 49 of 50.
        std::sort(attentes.begin(), attentes.end());
        if (!attentes.empty()) {
            r.maxMs = attentes.back();
            r.p99Ms = attentes[attentes.size() * 99 / 100];
            double s = 0;
            for (double a : attentes) s += a;
            r.moyenneMs = s / double(attentes.size());
        }
        Database db(g_fichier);
        // Rows numbered 1, 2, 2 give 3 numbers, 2 of them distinct, hence 1 double.
        r.numeros = int(db.scalar(QStringLiteral("SELECT count(*) FROM Lignes")).toLong());
        r.doublons = r.numeros - int(db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT Numero FROM "
                                                              "Lignes)"))
                                         .toLong());
        g_resultats[size_t(postes)] = r;
        // The time reported is the longest single numbering, in seconds as the library expects,
        // not the length of the pass with its process starts.
        state.SetIterationTime(r.maxMs / 1000.0);
    }
    const Resultat& r = g_resultats[size_t(postes)];
    state.counters["max_ms"] = r.maxMs;
    state.counters["p99_ms"] = r.p99Ms;
    state.counters["refus"] = r.refus;
}
// One pass for each count of workstations, as a slot keeps only the last pass; UseManualTime makes
// the library take the time given by SetIterationTime.
BENCHMARK(BM_Numerotation)->Arg(8)->Arg(12)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Tested first, so that a child works only from the path and count it was given and neither
    // creates the table nor starts workstations in its turn.
    if (argc == 4 && std::string(argv[1]) == "--poste") {
        QCoreApplication app(argc, argv);
        return poste(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    EnvironnementBanc banc(argc, argv);
    g_programme = QCoreApplication::applicationFilePath();
    g_fichier = QDir(qEnvironmentVariable("MOLVEX_ROOT")).filePath(QStringLiteral("Numerotation.mdb"));
    {
        Database db(g_fichier, Database::OpenMode::Create);
        db.createTable({QStringLiteral("Lignes"), {{QStringLiteral("Numero"), JetType::Long}}, {}});
    }
    Database::releaseAll();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nnumbering by max()+1, %d numberings per workstation, back to back\n", kNumerotations);
    for (int postes : {8, 12}) {
        const Resultat& r = g_resultats[size_t(postes)];
        // A count of workstations left out by a benchmark filter has no figures and gets no line.
        if (r.numeros == 0 && r.refus == 0) continue;
        std::printf(
            "%2d workstations: longest %.0f ms, 99%% within %.0f ms, mean %.1f ms (bound 1000 ms: %s); "
            "refused %d (bound 0: %s); %d numbers, %d given twice\n",
            postes, r.maxMs, r.p99Ms, r.moyenneMs, r.maxMs < 1000 ? "met" : "MISSED", r.refus,
            r.refus == 0 ? "met" : "MISSED", r.numeros, r.doublons);
    }
    std::fflush(stdout);
    // A missed bound is told in the text alone; the exit code stays 0.
    return 0;
}
