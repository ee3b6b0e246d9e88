// The imaging programs' own files that a launch reads:
// - CDR's patient index of 100,000 records, the patient in the last one;
// - SARAY's patient list of 30,000 patients, the patient in the last one;
// - SARAY's exchange text for a folder of 100 labelled images (listing, headers, sort, lines).
#include "bench/Banc.h"
#include "bench/Mesures.h"
#include "imaging/Cdr.h"
#include "imaging/Saray.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Turns the Windows path into a native one, creates the parent folders and replaces any former
// content. The file is closed when f goes out of scope, so the bytes are flushed before the caller
// reopens the returned native path.
QString ecrit(const QString& windows, const QByteArray& octets) {
    const QString chemin = platform::fs::nativePath(windows);
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(octets);
    return chemin;
}

// Each record is 13 + 40 + 40 + 231 = 324 bytes. Names are padded with NULs and cut at 40 by the
// last argument, so a long name cannot shift the records after it.
QByteArray enregistrementCdr(const QByteArray& prenom, const QByteArray& nom) {
    return QByteArray(13, 'x') + prenom.leftJustified(40, '\0', true) + nom.leftJustified(40, '\0', true) +
           QByteArray(231, ' ');
}

void BM_IndexCdrCentMille(benchmark::State& state) {
    QByteArray index;
    index.reserve(100000 * 324);
    // The fillers run from NOM0 to NOM99998 and none is BLANC, so the search cannot end before the
    // record added after them.
    for (int i = 0; i < 99999; ++i) index += enregistrementCdr("Prenom" + QByteArray::number(i), "NOM" + QByteArray::number(i));
    index += enregistrementCdr("Lucie", "BLANC");
    const QString chemin = ecrit(QStringLiteral("c:\\cdr\\xrays\\patients.db"), index);
    // Opening the file inside the loop starts each search at the first byte and counts the opening
    // in the measure.
    for (auto _ : state) {
        QFile f(chemin);
        f.open(QIODevice::ReadOnly);
        if (!imaging::TrouvePatientCdr(f, QStringLiteral("BLANC"), QStringLiteral("Lucie"))) state.SkipWithError("absent");
    }
}
BENCHMARK(BM_IndexCdrCentMille)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ListeSarayTrenteMille(benchmark::State& state) {
    QByteArray liste(1031, 'H');
    for (int i = 0; i < 30000; ++i) {
        const QByteArray nom = i == 29999 ? QByteArray("BLANC LUCIE") : "NOM" + QByteArray::number(i) + " PRENOM";
        // The fixed part is 8 + 1 + 30 = 39 bytes, and the zeros bring a record to 239 bytes when
        // i is even and 273 when it is odd. The place of the last patient thus cannot be had by
        // multiplying a single record size. The longest filler name, 15 characters, fits in its
        // 30.
        liste += QByteArray::number(i % 30000).leftJustified(8, ' ') + ' ' + nom.leftJustified(30, ' ') +
                 QByteArray(i % 2 == 0 ? 200 : 234, char(0));
    }
    const QString chemin = ecrit(QStringLiteral("c:\\sraywin\\patient.dat"), liste);
    for (auto _ : state) {
        QFile f(chemin);
        f.open(QIODevice::ReadOnly);
        if (!imaging::TrouvePatientSaray(f, QStringLiteral("BLANC"), QStringLiteral("Lucie"))) state.SkipWithError("absent");
    }
}
BENCHMARK(BM_ListeSarayTrenteMille)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CentImagesEtiquetees(benchmark::State& state) {
    const QString dossier = QStringLiteral("D:\\Radio\\images\\00123.pat");
    // The label is 25 + 11 + 6 = 42 bytes plus the digits of i, so 43 for image 5 and 44 for image
    // 50. That length is written as a single byte in the four that precede the label, and a longer
    // label must still fit there.
    for (int i = 0; i < 100; ++i) {
        const QByteArray h = QByteArray(25, 'x') + "Panoramique" + QByteArray::number(i) + "~x;fin";
        QByteArray b;
        b += char(8);
        b += char(0);
        b += char(h.size());
        b += char(0);
        // Multiplying by 7919 modulo 100000 gives 100 distinct names that do not follow the order
        // of writing. Image 13 becomes 00002947.img, which sorts before image 1, 00007919.img, so
        // the sort has work to do.
        ecrit(dossier + QStringLiteral("\\%1.img").arg(i * 7919 % 100000, 8, 10, QLatin1Char('0')), b + h + QByteArray(20000, 'p'));
    }
    const imaging::IdentiteSaray id{123, QStringLiteral("BLANC"), QStringLiteral("Lucie"), std::nullopt};
    for (auto _ : state) {
        const QString texte = imaging::TexteEchangeDuDossier(id, dossier);
        // The marker is expected once per image and once more, hence 101 for 100 files. A label
        // that was not read would lower the count and fail the run.
        if (texte.count(QStringLiteral("S_A_RAY;")) != 101) state.SkipWithError("étiquettes manquantes");
    }
}
BENCHMARK(BM_CentImagesEtiquetees)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    EnvironnementBanc env(argc, argv);
    benchmark::Initialize(&argc, argv);
    MesuresBanc mesures;
    benchmark::RunSpecifiedBenchmarks(&mesures);
    std::printf("\nFichiers des programmes d'imagerie lus à un lancement :\n");
    // Each time is looked up by a part of the benchmark's name, so renaming a benchmark means
    // changing its key here.
    std::printf("  index de CDR, 100 000 patients (le dernier)        : %.1f ms\n", mesures.ms("IndexCdr"));
    std::printf("  liste des patients de SARAY, 30 000 (le dernier)   : %.1f ms\n", mesures.ms("ListeSaray"));
    std::printf("  fichier d'échange de SARAY, 100 images étiquetées  : %.1f ms\n", mesures.ms("CentImages"));
    benchmark::Shutdown();
    return 0;
}
