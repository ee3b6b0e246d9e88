// One workstation's daily loop on both engines, side by side: the start, the patient look-up and record,
// an act recorded with its history redraw, a quote opened and a quote filed, a care sheet and an
// electronic claim. Each benchmark program of those actions runs twice, on the practice's files and with
// its shared databases on the server that MOLVEX_TEST_SERVEUR names (as for the suite), and its figures
// are read back from its JSON output. One run's figure of an action of a millisecond moves by a third from
// one run to the next on a machine that does other work, so each program runs several times, the files
// and the server in turn, and each action is told by the median of its runs on each engine, beside the
// lowest and highest. Bound: each action's median on the server within 2 times its median on the files.
//   bench_moteurs [--fois N] [<program> ...]   N runs of each program on each engine (3 by default); the
//                                              programs to run (bench_startup, bench_patient, ...; all by default)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

struct Action {
    const char* programme;
    const char* banc;     // the benchmark's name, before its arguments
    const char* libelle;  // what the table calls it
};

const std::vector<Action>& actions() {
    static const std::vector<Action> a{
        {"bench_startup", "BM_Demarrage", "start up to the main window"},
        {"bench_patient", "BM_SearchByFirstLetters", "patient look-up by first letters"},
        {"bench_patient", "BM_PatientButtonFillsTheRecord", "patient button fills the record"},
        {"bench_acts", "BM_RecordActWithHistoryRedraw", "act recorded, history redrawn"},
        {"bench_quotes", "BM_QuoteOpens", "quote opened (100 lines)"},
        {"bench_quotes", "BM_CnsdQuoteOf300LinesFiled", "quote of 300 lines filed"},
        {"bench_claims", "BM_CareSheetButtonToFilledSheet", "care sheet filled"},
        {"bench_claims_creation", "BM_CreateA40ActClaim", "electronic claim of 40 acts"},
    };
    return a;
}

// The mean real time in ms of each benchmark of a program's run, by name without its arguments; nothing
// when the program failed.
std::optional<std::map<QString, double>> lance(const QString& programme, bool serveur, const QString& variable,
                                               const QString& sortie) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("MOLVEX_BENCH_ROOT"));
    if (serveur)
        env.insert(QStringLiteral("MOLVEX_TEST_SERVEUR"), variable);
    else
        env.remove(QStringLiteral("MOLVEX_TEST_SERVEUR"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QFile::remove(sortie);
    p.start(programme, {QStringLiteral("--benchmark_out=") + sortie, QStringLiteral("--benchmark_out_format=json")});
    p.waitForFinished(-1);
    const QByteArray journal = p.readAll();
    QFile f(sortie);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s (%s) en échec :\n%s\n", qPrintable(programme), serveur ? "serveur" : "fichiers",
                     journal.right(2000).constData());
        return std::nullopt;
    }
    std::map<QString, double> ms;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("benchmarks")).toArray()) {
        const QJsonObject b = v.toObject();
        if (b.value(QStringLiteral("run_type")).toString() != QLatin1String("iteration") ||
            b.contains(QStringLiteral("error_occurred")))
            continue;
        const QString unite = b.value(QStringLiteral("time_unit")).toString();
        const double facteur = unite == QLatin1String("ns")   ? 1e-6
                               : unite == QLatin1String("us") ? 1e-3
                               : unite == QLatin1String("s")  ? 1e3
                                                              : 1.0;
        ms[b.value(QStringLiteral("name")).toString().section(u'/', 0, 0)] =
            b.value(QStringLiteral("real_time")).toDouble() * facteur;
    }
    return ms;
}

// The median of a few figures (the mean of the two middle ones when they are even).
double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString variable = qEnvironmentVariable("MOLVEX_TEST_SERVEUR");
    if (variable.trimmed().isEmpty()) {
        std::fprintf(stderr, "MOLVEX_TEST_SERVEUR ne nomme aucun serveur : les deux moteurs ne peuvent être comparés.\n");
        return 1;
    }
    QStringList voulus = app.arguments().mid(1);
    int fois = 3;
    if (const qsizetype i = voulus.indexOf(QStringLiteral("--fois")); i >= 0) {
        bool ok = false;
        fois = i + 1 < voulus.size() ? voulus.at(i + 1).toInt(&ok) : 0;
        if (!ok || fois < 1) {
            std::fprintf(stderr, "--fois attend un nombre de passages d'au moins 1.\n");
            return 1;
        }
        voulus.remove(i, 2);
    }
    QStringList programmes;
    for (const Action& a : actions())
        if (!programmes.contains(QLatin1String(a.programme)) &&
            (voulus.isEmpty() || voulus.contains(QLatin1String(a.programme))))
            programmes << QLatin1String(a.programme);

    QTemporaryDir dossier;
    const QDir ici(QCoreApplication::applicationDirPath());
    // By program, then by benchmark: the figure of each run.
    std::map<QString, std::map<QString, std::vector<double>>> fichiers, serveur;
    for (const QString& nom : programmes) {
        const QString chemin = ici.filePath(nom), sortie = dossier.filePath(nom + QStringLiteral(".json"));
        for (int passage = 1; passage <= fois; ++passage) {
            for (const bool surServeur : {false, true}) {
                std::printf("%s on the %s (%d of %d)...\n", qPrintable(nom), surServeur ? "server" : "files", passage,
                            fois);
                std::fflush(stdout);
                if (auto r = lance(chemin, surServeur, variable, sortie))
                    for (const auto& [banc, ms] : *r) (surServeur ? serveur : fichiers)[nom][banc].push_back(ms);
            }
        }
    }

    std::printf("\none workstation, real time of each action (ms), median of %d run(s) on each engine [lowest-highest]\n"
                "%-36s %24s %24s %7s  %s\n",
                fois, "action", "files", "server", "ratio", "bound: server within 2 x files");
    auto figure = [](const std::vector<double>& v) {
        char t[64];
        std::snprintf(t, sizeof t, "%.2f [%.2f-%.2f]", mediane(v), *std::min_element(v.begin(), v.end()),
                      *std::max_element(v.begin(), v.end()));
        return std::string(t);
    };
    int manquees = 0;
    for (const Action& a : actions()) {
        const QString p = QLatin1String(a.programme), b = QLatin1String(a.banc);
        if (!programmes.contains(p)) continue;
        // Only an action measured in every run of both engines is compared.
        const auto f = fichiers[p].find(b), s = serveur[p].find(b);
        const bool deux = f != fichiers[p].end() && s != serveur[p].end() && int(f->second.size()) == fois &&
                          int(s->second.size()) == fois;
        const double ratio = deux && mediane(f->second) > 0 ? mediane(s->second) / mediane(f->second) : 0;
        const bool tenu = deux && ratio <= 2.0;
        manquees += !tenu;
        std::printf("%-36s %24s %24s %7.2f  %s\n", a.libelle, deux ? figure(f->second).c_str() : "-",
                    deux ? figure(s->second).c_str() : "-", ratio, !deux ? "NOT RUN" : tenu ? "met" : "MISSED");
    }
    std::printf("%d action(s) past 2 times the files\n", manquees);
    std::fflush(stdout);
    return 0;
}
