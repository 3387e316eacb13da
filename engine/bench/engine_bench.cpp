// Formulas per second of the engine's entry points over a corpus file (ZERAFIN_CORPUS).
#include "chemlib.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& Corpus() {
    static const std::vector<std::string> formulas = [] {
        const char* path = std::getenv("ZERAFIN_CORPUS");
        std::ifstream in(path ? path : "engine/bench/sample-corpus.txt");
        if (!in) throw std::runtime_error("corpus not found; set ZERAFIN_CORPUS");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }();
    return formulas;
}

// Lower-cased copies of the formulas with at most 12 letters: what a user types carelessly.
const std::vector<std::string>& LowerCaseCorpus() {
    static const std::vector<std::string> formulas = [] {
        std::vector<std::string> lower;
        for (const std::string& f : Corpus()) {
            int letters = 0;
            for (char c : f) letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
            if (letters > 12) continue;
            std::string l = f;
            for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            lower.push_back(l);
        }
        return lower;
    }();
    return formulas;
}

template <class F>
void OverCorpus(benchmark::State& state, const std::vector<std::string>& set, F f) {
    size_t i = 0;
    for (auto _ : state) {
        f(set[i]);
        if (++i == set.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_CheckFormula(benchmark::State& state) {
    OverCorpus(state, Corpus(),
               [](const std::string& f) { benchmark::DoNotOptimize(chem::CheckFormula(f)); });
}

// The check as the windows and zerafin-calc now run it, with the place of a fault.
void BM_LocateFormulaError(benchmark::State& state) {
    OverCorpus(state, Corpus(),
               [](const std::string& f) { benchmark::DoNotOptimize(chem::LocateFormulaError(f)); });
}

// Characters per second over the corpus, as the clipboard watch and --normalize meet them.
void BM_NormalizeFormula(benchmark::State& state) {
    size_t i = 0, characters = 0;
    const std::vector<std::string>& corpus = Corpus();
    for (auto _ : state) {
        benchmark::DoNotOptimize(chem::NormalizeFormula(corpus[i]));
        characters += corpus[i].size();
        if (++i == corpus.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["chars/s"] =
        benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kIsRate);
}

// A long paste full of forms to normalise (subscripts, superscripts, full-width letters, dots,
// superscript runs that are neither charge nor mass number): no step may grow faster than the text.
void BM_NormalizeLongPaste(benchmark::State& state) {
    std::string text;
    while (text.size() < 200000) text += "ＣｕＳＯ₄·５Ｈ₂Ｏ ²³⁴⁵⁶⁷⁸⁹ D2O*¹³CO₂ ";
    text += "SO₄²⁻";
    for (auto _ : state) benchmark::DoNotOptimize(chem::NormalizeFormula(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_CalcFormulaWeight(benchmark::State& state) {
    OverCorpus(state, Corpus(),
               [](const std::string& f) { benchmark::DoNotOptimize(chem::CalcFormulaWeight(f)); });
}

void BM_CountElementsAndSum(benchmark::State& state) {
    chem::TElementCounts counts, masses;
    OverCorpus(state, Corpus(), [&](const std::string& f) {
        chem::CountElements(f, counts, masses);
        benchmark::DoNotOptimize(chem::SumElementValues(masses));
    });
}

void BM_CorrectLetterCase(benchmark::State& state) {
    std::string best;
    size_t found = 0;
    OverCorpus(state, LowerCaseCorpus(), [&](const std::string& f) {
        chem::CorrectLetterCase([&](const std::string&) { return ++found < 1000; }, f, best);
        benchmark::DoNotOptimize(best.data());
    });
    state.counters["candidates"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_CheckFormula);
BENCHMARK(BM_LocateFormulaError);
BENCHMARK(BM_NormalizeFormula);
BENCHMARK(BM_NormalizeLongPaste);
BENCHMARK(BM_CalcFormulaWeight);
BENCHMARK(BM_CountElementsAndSum);
BENCHMARK(BM_CorrectLetterCase);
BENCHMARK_MAIN();
