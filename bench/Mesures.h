#pragma once
// The figures a benchmark program prints after its runs against its bounds: the console reporter,
// keeping each run's mean real and CPU times, in milliseconds, in the order the runs came.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

class MesuresBanc : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // With --benchmark_repetitions only the mean of the repetitions counts, not their spread.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
            const double unite = benchmark::GetTimeUnitMultiplier(r.time_unit);
            mesures_.push_back(
                {r.benchmark_name(), r.GetAdjustedRealTime() / unite * 1e3, r.GetAdjustedCPUTime() / unite * 1e3});
        }
    }
    // The real time of the last run (or mean of repetitions) whose name holds `partie`, in ms; 0 when none ran.
    double ms(const std::string& partie) const { return trouve(partie).reelMs; }
    // The same in CPU time.
    double msCpu(const std::string& partie) const { return trouve(partie).cpuMs; }

private:
    struct Mesure {
        std::string nom;
        double reelMs = 0, cpuMs = 0;
    };
    Mesure trouve(const std::string& partie) const {
        for (auto it = mesures_.rbegin(); it != mesures_.rend(); ++it)
            if (it->nom.find(partie) != std::string::npos) return *it;
        return {};
    }
    std::vector<Mesure> mesures_;
};
