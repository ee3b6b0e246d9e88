#pragma once
// What the chart's painter benchmarks share: the 32 tooth boxes laid out as the chart lays them, each
// with its plain tooth picture and the chart's own canvas, and the run of one benchmark on them with
// its figure printed against the 30 ms bound.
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
#include <QEvent>
#include <cstdio>
#include <functional>
#include <map>

namespace banc {

inline constexpr int kDents[] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                                 31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};

class BoitesDents : public platform::ui::Form, public chart::peintres::PlancheDents {
public:
    platform::ui::ControlArray<platform::ui::PictureBox> Dent;
    BoitesDents() : Form(QStringLiteral("Boites"), QStringLiteral("Boites"), 12000, 5200) {
        for (const chart::PlaceDent& p : chart::PlacesDents()) {
            build({{Dent, "Dent", p.dent, QString(), p.left, p.top, p.width, p.height}});
            Dent(p.dent)->setBorderStyle(0);
            Dent(p.dent)->setPicture(chart::DessineImageDent(p.dent, QStringLiteral("Dents")));
            toiles_.emplace(p.dent, chart::peintres::CanevasBoite(Dent(p.dent)));
        }
    }
    chart::peintres::ToothCanvas* dent(int numero) override {
        const auto it = toiles_.find(numero);
        return it == toiles_.end() ? nullptr : &it->second;
    }

private:
    std::map<int, chart::peintres::CanevasBoite> toiles_;
};

// Shows the boxes (given to the benchmarks through `boites` while they run), runs the benchmarks with the
// delivered painters, then prints `titre` and the figure of `mesure` against 30 ms.
inline int LanceBancDents(int argc, char** argv, BoitesDents*& boites, const char* mesure, const char* titre,
                          const std::function<void()>& prepare = {}) {
    EnvironnementBanc environnement(argc, argv);
    {
        auto* b = new BoitesDents;
        b->show();
        QCoreApplication::processEvents();
        boites = b;
        if (prepare) prepare();
        chart::peintres::ReinitialiseRegistre();

        benchmark::Initialize(&argc, argv);
        MesuresBanc reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double ms = reporter.ms(mesure);
        benchmark::Shutdown();

        std::printf("\n%s\n", titre);
        if (ms > 0) std::printf("drawn and repainted: %.2f ms (bound 30 ms: %s)\n", ms, ms < 30 ? "met" : "MISSED");
        std::fflush(stdout);
        boites = nullptr;
        b->hide();
        b->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}

}  // namespace banc
