// The whole chart of a patient with 300 acts of every kind: the 32 tooth boxes given their pictures anew
// (which clears what the last drawing left), then crowns, posts, post-crowns, root-canal fillings of one to
// three canals, cavity fillings of one to three faces, bridge pieces and X-ray marks drawn through the
// chart's thirteen entries on the chart's own canvas (span writes, one repaint per act), the window shown
// and its repaints done: under 30 ms. The acts cycle over the 32 teeth and thirteen kinds of act, in four
// colour texts.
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
#include <vector>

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
QImage g_images[49];
int g_lignes = 0;

const int kDents[] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                      31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};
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
    EnvironnementBanc banc(argc, argv);
    {
        auto* boites = new Boites;
        boites->show();
        QCoreApplication::processEvents();
        g_boites = boites;
        for (int d : kDents) g_images[d] = DessineImageDent(d, QStringLiteral("Dents"));
        ReinitialiseRegistre();

        benchmark::Initialize(&argc, argv);
        MesuresBanc reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double ms = reporter.ms("PlanBoucheTroisCentsActes");
        benchmark::Shutdown();

        std::printf(
            "\nThe whole chart: 32 tooth pictures anew and 300 acts of every kind on the chart's tooth boxes\n");
        if (ms > 0) std::printf("drawn and repainted: %.2f ms (bound 30 ms: %s)\n", ms, ms < 30 ? "met" : "MISSED");
        std::fflush(stdout);
        g_boites = nullptr;
        boites->hide();
        boites->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}
