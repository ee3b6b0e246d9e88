// 300 acts of crowns, posts, post-crowns, bridge pieces and X-ray marks drawn through the chart's entries
// on the 32 tooth boxes, each box with its tooth picture, through the chart's own canvas (span writes, one
// repaint per act), the window shown and its repaints done: under 30 ms. The acts cycle over the 32 teeth
// and the seven entries, in four colour texts.
#include "chart/ImagesDents.h"
#include "chart/painters/CanevasBoite.h"
#include "chart/painters/Peintres.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include "bench/Banc.h"
#include "bench/Mesures.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <cstdio>
#include <map>

namespace {

using namespace peintres;

// The 32 tooth boxes laid out as the chart lays them, each with its plain tooth picture.
class Boites : public platform::ui::Form, public PlancheDents {
public:
    platform::ui::ControlArray<platform::ui::PictureBox> Dent;
    Boites() : Form(QStringLiteral("Boites"), QStringLiteral("Boites"), 12000, 5200) {
        for (const PlaceDent& p : PlacesDents()) {
            build({{Dent, "Dent", p.dent, QString(), p.left, p.top, p.width, p.height}});
            Dent(p.dent)->setBorderStyle(0);
            Dent(p.dent)->setPicture(DessineImageDent(p.dent, QStringLiteral("Dents")));
            toiles_.emplace(p.dent, CanevasBoite(Dent(p.dent)));
        }
    }
    ToothCanvas* dent(int numero) override {
        const auto it = toiles_.find(numero);
        return it == toiles_.end() ? nullptr : &it->second;
    }

private:
    std::map<int, CanevasBoite> toiles_;
};

Boites* g_boites = nullptr;
int g_lignes = 0;

const int kDents[] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                      31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};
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
    EnvironnementBanc banc(argc, argv);
    {
        auto* boites = new Boites;
        boites->show();
        QCoreApplication::processEvents();
        g_boites = boites;
        ReinitialiseRegistre();

        benchmark::Initialize(&argc, argv);
        MesuresBanc reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double ms = reporter.ms("TroisCentsProtheses");
        benchmark::Shutdown();

        std::printf("\n300 crowns, posts, post-crowns, bridge pieces and X-ray marks on the chart's tooth boxes\n");
        if (ms > 0) std::printf("drawn and repainted: %.2f ms (bound 30 ms: %s)\n", ms, ms < 30 ? "met" : "MISSED");
        std::fflush(stdout);
        g_boites = nullptr;
        boites->hide();
        boites->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}
