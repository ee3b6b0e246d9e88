// One workstation's daily loop on both engines, side by side: the start, the patient look-up and record,
// an act recorded with its history redraw, a quote opened and a quote filed, a care sheet and an
// electronic claim. Each benchmark program of those actions runs twice, on the practice's files and with
// its shared databases on the server that MOLVEX_TEST_SERVEUR names (as for the suite), and its figures
// are read back from its JSON output. Bound: each action on the server within 2 times its time on the
// files.
//   bench_moteurs [<program> ...]   the programs to run (bench_startup, bench_patient, ...; all by default)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString variable = qEnvironmentVariable("MOLVEX_TEST_SERVEUR");
    if (variable.trimmed().isEmpty()) {
        std::fprintf(stderr, "MOLVEX_TEST_SERVEUR ne nomme aucun serveur : les deux moteurs ne peuvent être comparés.\n");
        return 1;
    }
    QStringList voulus = app.arguments().mid(1);
    QStringList programmes;
    for (const Action& a : actions())
        if (!programmes.contains(QLatin1String(a.programme)) &&
            (voulus.isEmpty() || voulus.contains(QLatin1String(a.programme))))
            programmes << QLatin1String(a.programme);

    QTemporaryDir dossier;
    const QDir ici(QCoreApplication::applicationDirPath());
    std::map<QString, std::map<QString, double>> fichiers, serveur;  // by program
    for (const QString& nom : programmes) {
        const QString chemin = ici.filePath(nom), sortie = dossier.filePath(nom + QStringLiteral(".json"));
        std::printf("%s on the files...\n", qPrintable(nom));
        std::fflush(stdout);
        if (auto r = lance(chemin, false, variable, sortie)) fichiers[nom] = *r;
        std::printf("%s on the server...\n", qPrintable(nom));
        std::fflush(stdout);
        if (auto r = lance(chemin, true, variable, sortie)) serveur[nom] = *r;
    }

    std::printf("\none workstation, mean real time of each action (ms)\n%-36s %10s %10s %7s  %s\n", "action", "files",
                "server", "ratio", "bound: server within 2 x files");
    int manquees = 0;
    for (const Action& a : actions()) {
        const QString p = QLatin1String(a.programme), b = QLatin1String(a.banc);
        if (!programmes.contains(p)) continue;
        const auto f = fichiers[p].find(b), s = serveur[p].find(b);
        const bool deux = f != fichiers[p].end() && s != serveur[p].end();
        const double ratio = deux && f->second > 0 ? s->second / f->second : 0;
        const bool tenu = deux && ratio <= 2.0;
        manquees += !tenu;
        std::printf("%-36s %10.2f %10.2f %7.2f  %s\n", a.libelle, f != fichiers[p].end() ? f->second : 0.0,
                    s != serveur[p].end() ? s->second : 0.0, ratio, !deux ? "NOT RUN" : tenu ? "met" : "MISSED");
    }
    std::printf("%d action(s) past 2 times the files\n", manquees);
    std::fflush(stdout);
    return 0;
}
