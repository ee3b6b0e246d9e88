// The database layer on a generated Patient.mdb of 50,000 patients:
// - "select * from TabPat where clng(Cptid)='N'" uses the key's index and answers in under 100 µs;
// - an open-query-close of one row costs under twice a query on an open handle.
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace platform::db;

namespace {

// Every open in the file goes through this one path, and main sets MOLVEX_ROOT before the first of
// them.
const QString kPath = QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb");
constexpr int kPatients = 50000;

// The file is this benchmark's own, a table of the database layer's alone made without a practice: the
// practice's row writers do not apply, and its rows are written in the layer's SQL.
void generate() {
    // A directory kept through MOLVEX_BENCH_ROOT already holds TabPat, and the 50,000 rows are
    // then not written a second time.
    Database db(kPath, Database::OpenMode::Create);
    if (db.hasTable(QStringLiteral("TabPat"))) return;
    // Cptid is the first field and the first text column, Nom, the second, so the benchmarks can
    // read the patient number as field(0) and the name as field(1). The inserts leave Cptid out:
    // the counter numbers the rows, and randomPatient() relies on these numbers running from 1 to
    // kPatients.
    TableDef t{QStringLiteral("TabPat"), {{QStringLiteral("Cptid"), JetType::Counter}}, {}};
    for (const char* n :
         {"Nom",        "Prenom",   "Titre",    "Adresse1",   "Adresse2",   "CodePostal", "Ville",     "telephone",
          "Telephone1", "Portable", "Email",    "PROFESSION", "DateNais",   "NumeroSS",   "NomJF",     "CAM",
          "mutuelle",   "NLienFam", "PLienfam", "AssureSocN", "AssureSocP", "LettreSS",   "DateDerLg", "MontantHis"})
        t.fields.push_back({QLatin1String(n), JetType::Text, 150});
    t.fields.push_back({QStringLiteral("TauxCam"), JetType::Double});
    t.fields.push_back({QStringLiteral("TauxMut"), JetType::Double});
    t.fields.push_back({QStringLiteral("cmu"), JetType::Boolean});
    t.fields.push_back({QStringLiteral("NumPraticien"), JetType::Text, 2});
    db.createTable(t);
    static const char* noms[] = {"Martin",  "Bernard", "Dubois", "Thomas", "Robert",
                                 "Richard", "Petit",   "Durand", "Leroy",  "Moreau"};
    static const char* prenoms[] = {"Jean", "Marie", "Pierre", "Anne", "Luc", "Zoé", "Élise", "Paul", "Léa", "Hugo"};
    // One transaction holds all the inserts; without it SQLite would commit each of the 50,000
    // rows on its own, which is far slower.
    db.inWriteTransaction([&] {
        for (int i = 1; i <= kPatients; ++i) {
            // The columns vary with i. Row 57, for instance, gets the name Durand57 (57 % 10 = 7),
            // the first name Marie (57 % 7 = 1), the postal code 75057 and cmu true (57 % 3 = 0).
            db.execute(
                QStringLiteral("INSERT INTO TabPat (Nom, Prenom, Adresse1, CodePostal, Ville, DateNais, DateDerLg, "
                               "MontantHis, TauxCam, cmu, NumPraticien) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromUtf8(noms[i % 10]) + QString::number(i), QString::fromUtf8(prenoms[i % 7]),
                 QStringLiteral("%1 rue de la Paix").arg(i % 200),
                 QStringLiteral("75%1").arg(i % 1000, 3, 10, QChar('0')), QStringLiteral("Paris"),
                 QStringLiteral("15/01/1980"), QStringLiteral("20050115"), QStringLiteral("0"), 70.0, i % 3 == 0,
                 QStringLiteral("01")});
        }
    });
}

// The number is compared as a quoted text, clng(Cptid)='57' for n = 57. The timed queries and
// queryPlan() take their text from here, so the plan printed is that of the query measured.
QString queryFor(int n) {
    return QStringLiteral("select * from TabPat where clng(Cptid)='") + QString::number(n) + u'\'';
}

// A fixed seed gives the same succession of patients at each run of one build. Both benchmarks
// draw from this generator, the second going on where the first stopped.
std::mt19937 rng(42);
int randomPatient() { return std::uniform_int_distribution<int>(1, kPatients)(rng); }

// Zero means that the benchmark has not run, for instance because a filter left it out; main then
// prints no line for it.
double g_openHandleUs = 0, g_openQueryCloseUs = 0;

// The database is opened before the loop, so an iteration pays for the query, the reading of two
// fields and the recordset's destruction, not for the opening.
void BM_QueryOnOpenHandle(benchmark::State& state) {
    Database db(kPath);
    for (auto _ : state) {
        const int n = randomPatient();
        Recordset rs = db.openRecordset(queryFor(n));
        if (rs.field(0).toLong() != n) state.SkipWithError("wrong patient");
        benchmark::DoNotOptimize(rs.field(1));
    }
    // An iteration is one query, so the items per second on the console are queries per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_OpenQueryClose(benchmark::State& state) {
    Database keep(kPath);  // the file stays cached between operations, as in the program
    keep.close();
    for (auto _ : state) {
        const int n = randomPatient();
        Database db(kPath);
        Recordset rs = db.openRecordset(queryFor(n));
        if (rs.field(0).toLong() != n) state.SkipWithError("wrong patient");
        benchmark::DoNotOptimize(rs.field(1));
        // Both closes stand inside the loop so that their cost is in the measured time; the
        // recordset, opened from db, is closed before it.
        rs.close();
        db.close();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_QueryOnOpenHandle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenQueryClose)->Unit(benchmark::kMicrosecond);

// Records each run's time per iteration for the final lines.
class Reporter : public benchmark::ConsoleReporter {
public:
    // Benchmarks are recognised by a part of their name, since benchmark_name() also carries the
    // BM_ prefix. The base class is called last so that the usual console table still appears.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double us = r.GetAdjustedRealTime();  // in the benchmark's unit (µs)
            if (r.benchmark_name().find("QueryOnOpenHandle") != std::string::npos) g_openHandleUs = us;
            if (r.benchmark_name().find("OpenQueryClose") != std::string::npos) g_openQueryCloseUs = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Translates the query as the layer's SQL, has SQLite explain it and joins column 3 of the answer,
// the readable detail of each step. If the statement cannot be prepared the plan stays empty, s
// stays null, and sqlite3_finalize does nothing with a null statement.
std::string queryPlan() {
    Database db(kPath);
    const Translation tr = translateJet(queryFor(57), LikeStyle::Dao, &db.schemaLookup());
    sqlite3_stmt* s = nullptr;
    std::string plan;
    const QByteArray sql = ("EXPLAIN QUERY PLAN " + tr.sql).toUtf8();
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
    sqlite3_finalize(s);
    return plan + "  [" + tr.sql.toStdString() + "]";
}

}  // namespace

int main(int argc, char** argv) {
    // The temporary directory is deleted with its contents when main returns. It serves as the
    // root only when MOLVEX_BENCH_ROOT is unset or empty.
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("MOLVEX_BENCH_ROOT"))
        qputenv("MOLVEX_ROOT", dir.path().toUtf8());
    else
        qputenv("MOLVEX_ROOT", qgetenv("MOLVEX_BENCH_ROOT"));
    generate();
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::string plan = queryPlan();
    // SQLite names the key in the detail of a lookup by rowid, while a full read of the table is
    // reported as a SCAN without either phrase.
    const bool usesKey =
        plan.find("INTEGER PRIMARY KEY") != std::string::npos || plan.find("USING ROWID") != std::string::npos;
    std::printf("\nclng(Cptid)='N' query plan: %s -> %s\n", plan.c_str(),
                usesKey ? "uses the key" : "DOES NOT USE THE KEY");
    if (g_openHandleUs > 0)
        std::printf("query on an open handle: %.1f us (bound 100 us: %s)\n", g_openHandleUs,
                    g_openHandleUs < 100 ? "met" : "MISSED");
    // The ratio needs both times. With 40 us on the open handle and 70 us for the whole cycle it
    // prints 1.75 x and "met", as 70 is under 80.
    if (g_openHandleUs > 0 && g_openQueryCloseUs > 0)
        std::printf("open-query-close: %.1f us = %.2f x the query (bound 2 x: %s)\n", g_openQueryCloseUs,
                    g_openQueryCloseUs / g_openHandleUs, g_openQueryCloseUs < 2 * g_openHandleUs ? "met" : "MISSED");
    return 0;
}
