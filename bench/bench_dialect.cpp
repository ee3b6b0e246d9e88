// The translated SQL against the raw SQLite lookups it must come close to, in one run:
// - "select * from Actes where clng(NumPatient)='N'" over 500,000 acts: within 3x of the raw indexed
//   lookup "SELECT * FROM Actes WHERE NumPatient = ?";
// - "select * from TabPat where Nom like 'DUP*'" over 50,000 patients: within 3x of the raw prefix
//   range "SELECT * FROM TabPat WHERE Nom >= ? AND Nom < ?".
// Both sides read every column of every row found.
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <random>

using namespace platform::db;
using platform::Variant;

namespace {

const QString kActs = QStringLiteral("C:\\Molvex\\Fichiers\\Actes.mdb");
const QString kPatients = QStringLiteral("C:\\Molvex\\Fichiers\\Patient.mdb");
constexpr int kActCount = 500000;
constexpr int kPatientCount = 50000;
constexpr int kActsPatients = 50000;  // acts spread over that many patient numbers

// A three-letter start of name for each patient, spread over the 17,576 possible ones.
QString nameOf(int i) {
    // k is read as three digits in base 26. For i = 1, k = 7919 gives 11, 18 and 15, hence "Lsp"
    // and the name "Lspier1". As 7919 shares no factor with 17,576, the prefixes come back only
    // after a full round: over 50,000 patients each one is held by two or three of them. The
    // largest product, about 396 million, fits in an int.
    const int k = (i * 7919) % 17576;
    QString s;
    s += QChar(u'A' + k / 676);
    s += QChar(u'a' + (k / 26) % 26);
    s += QChar(u'a' + k % 26);
    return s + QStringLiteral("ier") + QString::number(i % 97);
}

// The files are this benchmark's own, tables of the database layer's alone made without a practice: the
// practice's row writers do not apply, and their rows are written in the layer's SQL.
void generate() {
    {
        // The inner block closes the acts' database before the patients' one is opened. Each file
        // is tested for its own table, so a kept root that has one of them gets only the other.
        Database db(kActs, Database::OpenMode::Create);
        if (!db.hasTable(QStringLiteral("Actes"))) {
            TableDef t{QStringLiteral("Actes"), {{QStringLiteral("NumActe"), JetType::Counter}}, {}};
            for (const char* n :
                 {"DateActe", "Libellé", "CodeSecu", "Coefficient", "MontantEuros", "NumPraticien", "NumerosDent"})
                t.fields.push_back({QString::fromUtf8(n), JetType::Text, 50});
            t.fields.push_back({QStringLiteral("NumPatient"), JetType::Long});
            t.fields.push_back({QStringLiteral("Validé"), JetType::Boolean});
            db.createTable(t);
            // The raw lookup by NumPatient can use this index, and the translated query is to be
            // judged against that.
            db.createIndex(QStringLiteral("Actes"),
                           {QStringLiteral("ActesNumPatient"), {QStringLiteral("NumPatient")}});
            std::vector<Params> rows;
            rows.reserve(kActCount);
            // 7 shares no factor with 50,000, so the acts are dealt evenly: exactly ten for each
            // patient number from 1 to 50,000. For i = 10 the date is 20051111 and the patient 71.
            for (int i = 0; i < kActCount; ++i)
                rows.push_back(
                    {QStringLiteral("2005%1%2").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0')),
                     QStringLiteral("Consultation"), QStringLiteral("C"), QString::number(1 + i % 20),
                     QStringLiteral("23"), QStringLiteral("01"), QString::number(11 + i % 30),
                     Variant(static_cast<long long>(1 + (i * 7) % kActsPatients)), i % 3 == 0});
            // The rows are built beforehand, so the transaction covers only the writing, one
            // commit for the 500,000 acts.
            db.inWriteTransaction([&] {
                db.executeMany(
                    QStringLiteral("INSERT INTO Actes (DateActe, Libellé, CodeSecu, Coefficient, MontantEuros, "
                                   "NumPraticien, NumerosDent, NumPatient, Validé) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    rows);
            });
        }
    }
    Database db(kPatients, Database::OpenMode::Create);
    if (db.hasTable(QStringLiteral("TabPat"))) return;
    TableDef t{QStringLiteral("TabPat"), {{QStringLiteral("Cptid"), JetType::Counter}}, {}};
    for (const char* n : {"Nom", "Prenom", "Adresse1", "CodePostal", "Ville", "DateNais", "DateDerLg", "MontantHis"})
        t.fields.push_back({QLatin1String(n), JetType::Text, 150});
    db.createTable(t);
    // The index on Nom is what lets a prefix be looked up as a range instead of by reading the
    // whole table.
    db.createIndex(QStringLiteral("TabPat"), {QStringLiteral("TabPatNom"), {QStringLiteral("Nom")}});
    std::vector<Params> rows;
    for (int i = 1; i <= kPatientCount; ++i)
        rows.push_back({nameOf(i), QStringLiteral("Jean"), QStringLiteral("%1 rue de la Paix").arg(i % 200),
                        QStringLiteral("75001"), QStringLiteral("Paris"), QStringLiteral("15/01/1980"),
                        QStringLiteral("20050115"), QStringLiteral("0")});
    db.inWriteTransaction([&] {
        db.executeMany(
            QStringLiteral("INSERT INTO TabPat (Nom, Prenom, Adresse1, CodePostal, Ville, DateNais, DateDerLg, "
                           "MontantHis) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            rows);
    });
}

// One seeded generator serves the four benchmarks. They therefore draw different patients and
// prefixes, but of the same distribution, and the average row counts can be compared.
std::mt19937 rng(42);

// A raw statement run on the file's own handle, every column of every row read.
long rawRows(sqlite3_stmt* s) {
    // Text columns are fetched as text and the others as integers; DoNotOptimize keeps the
    // compiler from dropping reads whose result is not used.
    long n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++n;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
        }
    }
    // Without the reset the statement would still be in use, and SQLite would refuse the next bind
    // on it.
    sqlite3_reset(s);
    return n;
}

long translatedRows(Database& db, const QString& jet) {
    // The query text is handed over anew at each call, so everything the layer does between the
    // text and the rows is in the measured time.
    Recordset rs = db.openRecordset(jet);
    long n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        for (int c = 0; c < rs.fieldCount(); ++c) benchmark::DoNotOptimize(rs.field(c));
    }
    return n;
}

// The upper bound is the number of patient numbers the acts are spread over, so each draw finds
// its ten acts.
int randomPatient() { return std::uniform_int_distribution<int>(1, kActsPatients)(rng); }
QString randomPrefix() {
    const QString n = nameOf(std::uniform_int_distribution<int>(1, kPatientCount)(rng));
    // The prefix is put in capitals, "LSP" for the stored "Lspier1", so the search has to match
    // across case.
    return n.left(3).toUpper();
}

// The translated text `textFor()` gives, run on `path` at each iteration.
template <class Text>
void translatedLookup(benchmark::State& state, const QString& path, Text textFor) {
    // The handle is opened once, outside the loop, as on the raw side, so that the comparison
    // bears on the lookups alone.
    Database db(path);
    long rows = 0;
    for (auto _ : state) rows += translatedRows(db, textFor());
    // kAvgIterations divides the total by the iterations, giving rows per lookup: 10 for the acts,
    // between 2 and 3 for the names. Close values on both sides show that they read as much.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_ClngLookup(benchmark::State& state) {
    translatedLookup(state, kActs, [] {
        return QStringLiteral("select * from Actes where clng(NumPatient)='%1'").arg(randomPatient());
    });
}

void BM_RawIndexedLookup(benchmark::State& state) {
    Database db(kActs);
    sqlite3_stmt* s = nullptr;
    // The statement is prepared once; an iteration only binds a new number and steps through the
    // rows. This is the floor the translated query is measured against.
    sqlite3_prepare_v2(db.handle(), "SELECT * FROM Actes WHERE NumPatient = ?", -1, &s, nullptr);
    long rows = 0;
    for (auto _ : state) {
        sqlite3_bind_int(s, 1, randomPatient());
        rows += rawRows(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_LikePrefix(benchmark::State& state) {
    translatedLookup(state, kPatients,
                     [] { return QStringLiteral("select * from TabPat where Nom like '%1*'").arg(randomPrefix()); });
}

void BM_RawPrefixRange(benchmark::State& state) {
    Database db(kPatients);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.handle(), "SELECT * FROM TabPat WHERE Nom >= ? AND Nom < ?", -1, &s, nullptr);
    long rows = 0;
    for (auto _ : state) {
        const QByteArray lo = randomPrefix().toUtf8();
        QByteArray hi = lo.toLower();
        // The last letter raised by one makes an exclusive upper bound: "LSP" gives "lsq". Where
        // ASCII case is ignored in comparisons, the names between the two are those starting with
        // the prefix. The names start with plain letters, so the last byte is a whole character,
        // and even z has a successor.
        hi.back() = char(hi.back() + 1);
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the binding does not depend on
        // the life of lo and hi.
        sqlite3_bind_text(s, 1, lo.constData(), int(lo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, hi.constData(), int(hi.size()), SQLITE_TRANSIENT);
        rows += rawRows(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The four benchmarks must share one unit: ratio() divides their times as they are and prints them
// as microseconds.
BENCHMARK(BM_ClngLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawIndexedLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LikePrefix)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPrefixRange)->Unit(benchmark::kMicrosecond);

// Time of each benchmark under its full name. A minimum time or an argument at registration would
// add a suffix to that name, and ratio() would no longer find it.
std::map<std::string, double> g_us;

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) g_us[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void ratio(const char* what, const std::string& translated, const std::string& raw) {
    // Asking the map for a name it does not hold yields 0, so a pair with a benchmark left out by
    // a filter prints nothing. With 30 us translated and 12 us raw the line says 2.50 x and "met",
    // as 30 is under 36.
    const double t = g_us[translated], r = g_us[raw];
    if (t <= 0 || r <= 0) return;
    std::printf("%s: %.1f us against %.1f us raw = %.2f x (bound 3 x: %s)\n", what, t, r, t / r,
                t < 3 * r ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    // The directory and its two files disappear at the end of main; a root given in
    // MOLVEX_BENCH_ROOT stays and spares the next run the writing of 550,000 rows.
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("MOLVEX_BENCH_ROOT"))
        qputenv("MOLVEX_ROOT", dir.path().toUtf8());
    else
        qputenv("MOLVEX_ROOT", qgetenv("MOLVEX_BENCH_ROOT"));
    // The files are made before the library starts, so their creation is in no measured time.
    generate();
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    ratio("clng(NumPatient)='N' over 500,000 acts", "BM_ClngLookup", "BM_RawIndexedLookup");
    ratio("Nom like 'DUP*' over 50,000 patients", "BM_LikePrefix", "BM_RawPrefixRange");
    return 0;
}
