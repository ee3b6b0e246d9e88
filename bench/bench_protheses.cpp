// 300 acts of crowns, posts, post-crowns, bridge pieces and X-ray marks drawn through the chart's entries
// on the 32 tooth boxes, each box with its tooth picture, through the chart's own canvas (span writes, one
// repaint per act), the window shown and its repaints done: under 30 ms. The acts cycle over the 32 teeth
// and the seven entries, in four colour texts.
#include "chart/ImagesDents.h"
#include "chart/painters/Peintres.h"

#include "bench/BoitesDents.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <cstdio>

namespace peintres = chart::peintres;

namespace {

using namespace chart::peintres;
using banc::kDents;

banc::BoitesDents* g_boites = nullptr;
int g_lignes = 0;

const Entree kEntrees[] = {&Couronne,         &Tenon,     &Richmond, &TraceBridgeCoteDroit, &TraceBridgeCoteGauche,
                           &TraceBarreBridge, &TraceRadio};

void BM_TroisCentsProtheses(benchmark::State& state) {
    const QString couleurs[] = {QStringLiteral("255"), QStringLiteral("16711680"), QStringLiteral("65280"),
                                QStringLiteral("8421504")};
    QString dents[32];
    for (int i = 0; i < 32; ++i) dents[i] = QString::number(kDents[i]);
    int dessinees = 0;
    for (auto _ : state) {
        dessinees = 0;
        for (int i = 0; i < 300; ++i)
            dessinees += kEntrees[i % 7](*g_boites, dents[i % 32], couleurs[i % 4]) == Resultat::Dessine;
        QCoreApplication::processEvents();  // the repaints the acts asked for
    }
    if (dessinees != 300) state.SkipWithError("not 300 acts drawn");
}

BENCHMARK(BM_TroisCentsProtheses)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return banc::LanceBancDents(
        argc, argv, g_boites, "TroisCentsProtheses",
        "300 crowns, posts, post-crowns, bridge pieces and X-ray marks on the chart's tooth boxes");
}
