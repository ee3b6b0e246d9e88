// The whole chart of a patient with 300 acts of every kind: the 32 tooth boxes given their pictures anew
// (which clears what the last drawing left), then crowns, posts, post-crowns, root-canal fillings of one to
// three canals, cavity fillings of one to three faces, bridge pieces and X-ray marks drawn through the
// chart's thirteen entries on the chart's own canvas (span writes, one repaint per act), the window shown
// and its repaints done: under 30 ms. The acts cycle over the 32 teeth and thirteen kinds of act, in four
// colour texts.
#include "chart/ImagesDents.h"
#include "chart/painters/Peintres.h"

#include "bench/BoitesDents.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace peintres = chart::peintres;

namespace {

using namespace chart::peintres;
using banc::kDents;

banc::BoitesDents* g_boites = nullptr;
QImage g_images[49];
int g_lignes = 0;

// The kinds of act, each as the entries its drawing calls on its tooth.
const std::vector<Entree> kSortes[] = {{&Couronne},
                                       {&Tenon},
                                       {&Richmond},
                                       {&Obturation1face},
                                       {&Obturation2face},
                                       {&Obturation3face},
                                       {&Composite1faceg},
                                       {&Composite1facec, &Composite1faced},
                                       {&Composite1faceg, &Composite1facec, &Composite1faced},
                                       {&TraceBridgeCoteDroit},
                                       {&TraceBridgeCoteGauche},
                                       {&TraceBarreBridge},
                                       {&TraceRadio}};

void BM_PlanBoucheTroisCentsActes(benchmark::State& state) {
    const QString couleurs[] = {QStringLiteral("255"), QStringLiteral("16711680"), QStringLiteral("65280"),
                                QStringLiteral("8421504")};
    QString dents[32];
    for (int i = 0; i < 32; ++i) dents[i] = QString::number(kDents[i]);
    int dessinees = 0;
    for (auto _ : state) {
        dessinees = 0;
        for (int d : kDents) g_boites->Dent(d)->setPicture(g_images[d]);
        for (int i = 0; i < 300; ++i) {
            bool tout = true;
            for (Entree e : kSortes[i % 13]) tout &= e(*g_boites, dents[i % 32], couleurs[i % 4]) == Resultat::Dessine;
            dessinees += tout;
        }
        QCoreApplication::processEvents();  // the repaints the acts asked for
    }
    if (dessinees != 300) state.SkipWithError("not 300 acts drawn");
}

BENCHMARK(BM_PlanBoucheTroisCentsActes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return banc::LanceBancDents(
        argc, argv, g_boites, "PlanBoucheTroisCentsActes",
        "The whole chart: 32 tooth pictures anew and 300 acts of every kind on the chart's tooth boxes", [] {
            for (int d : kDents) g_images[d] = chart::DessineImageDent(d, QStringLiteral("Dents"));
        });
}
