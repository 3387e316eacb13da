// Time of one isotope pattern: insulin must take under 20 ms and a 50 kDa protein under 200 ms at
// the default 0.01 u resolution; the other cases show what nominal mode and heavy many-isotope
// elements cost.
#include "isotope_pattern.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

void Pattern(benchmark::State& state, const char* formula, double resolution, bool nominal) {
    chem::TIsotopePatternOptions options;
    options.Resolution = resolution;
    options.Nominal = nominal;
    size_t peaks = 0;
    for (auto _ : state) {
        const chem::TIsotopePattern pattern = chem::CalcIsotopePattern(formula, options);
        if (pattern.Error != chem::TIsotopePatternError::None)
            throw std::runtime_error(std::string(formula) + ": no pattern");
        peaks = pattern.Peaks.size();
        benchmark::DoNotOptimize(pattern.Peaks.data());
    }
    state.counters["peaks"] = static_cast<double>(peaks);
}

} // namespace

// Human insulin and a protein of about 50 kDa.
BENCHMARK_CAPTURE(Pattern, Insulin, "C257H383N65O77S6", 0.01, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, Protein50kDa, "C2200H3500N600O650S15", 0.01, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, InsulinNominal, "C257H383N65O77S6", 0.01, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, Protein50kDaNominal, "C2200H3500N600O650S15", 0.01, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, CopperSulfateHydrate, "CuSO4-5H2O", 0.01, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, Polyoxomolybdate, "Mo132O372", 0.01, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, Tin100, "Sn100", 0.01, false)->Unit(benchmark::kMillisecond);
