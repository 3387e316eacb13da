#include "isotope_pattern.h"

#include "isotope_abundances.h"
#include "isotope_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <queue>

namespace chem {

namespace {

// Isotopologues whose masses differ by less than this are taken as one: far below what any
// instrument resolves, and above the rounding of masses summed in different orders.
constexpr double EqualMassWidth = 1e-6;
// While a distribution is built, peaks of one nominal mass this fraction of the resolution apart
// are combined, which keeps large molecules to thousands of peaks instead of millions.
constexpr double WorkingWidthShare = 0.01;
// Heavy elements with many isotopes (Sn, Xe, Mo...) in large numbers still have millions of fine
// peaks at that width. A step that would form more products than this first doubles the width,
// up to half the resolution, so that such formulas take seconds rather than hours.
constexpr double MaxProductsPerStep = 4e6;
// Steps keep peaks down to this share of the threshold: pruned at the threshold itself, the small
// peaks of C60 already come out 0.1 % low, as every step's losses compound.
constexpr double IntermediateShare = 1e-2;
// Above every mass number of the table: larger designations are taken at their own value.
constexpr double LargestTableMassNumber = 1000;

struct TPeak {
    double Mass;
    double Intensity;
    std::int64_t Nucleons; // nominal mass: the sum of the mass numbers
};

// Sorted by nominal mass, then by mass; the largest intensity is 1, so long chains of products
// neither underflow nor lose the threshold's meaning.
using TDistribution = std::vector<TPeak>;

class TBuilder {
public:
    TBuilder(double keep, double mergeWidth, double widestWidth, double maxProducts,
             const std::atomic<bool>* cancel)
        : keep_(keep), mergeWidth_(mergeWidth), widestWidth_(widestWidth),
          maxProducts_(maxProducts), cancel_(cancel) {}

    // True once cancelled or found too large; every later step then gives nothing.
    bool Stopped() {
        if (!stopped_ && cancel_ && cancel_->load(std::memory_order_relaxed)) stopped_ = true;
        return stopped_;
    }
    bool TooLarge() const { return tooLarge_; }

    // The distribution of one atom of an element with a natural composition.
    TDistribution Natural(int element) {
        TDistribution d;
        for (const TIsotope& isotope : KnownIsotopes(element))
            if (isotope.Abundance > 0)
                d.push_back({isotope.Mass, isotope.Abundance, isotope.MassNumber});
        Prune(d);
        return d;
    }

    // base to the power n (n >= 1), by repeated squaring.
    TDistribution Power(TDistribution base, std::int64_t n) {
        TDistribution result = {{0.0, 1.0, 0}};
        while (n > 0 && !Stopped()) {
            if (n & 1) result = Convolve(result, base);
            n >>= 1;
            if (n > 0) base = Square(base);
        }
        return result;
    }

    // a x b; a and b may be coarsened first.
    TDistribution Convolve(TDistribution& a, TDistribution& b) {
        Fit(a, b);
        return Combine(a, b, false);
    }

private:
    TDistribution Square(TDistribution& a) {
        Fit(a, a);
        return Combine(a, a, true);
    }

    // Widens the working width until a x b forms few enough products, or it is the widest.
    void Fit(TDistribution& a, TDistribution& b) {
        while (static_cast<double>(a.size()) * static_cast<double>(b.size()) > MaxProductsPerStep &&
               mergeWidth_ < widestWidth_) {
            mergeWidth_ = std::min(2 * mergeWidth_, widestWidth_);
            Coarsen(a);
            if (&b != &a) Coarsen(b);
        }
        productsInAll_ += static_cast<double>(a.size()) * static_cast<double>(b.size());
        if (productsInAll_ > maxProducts_) tooLarge_ = stopped_ = true;
    }

    // Combines the peaks of each nominal mass of d again, at the present working width.
    void Coarsen(TDistribution& d) {
        TDistribution merged;
        merged.reserve(d.size());
        for (size_t g = 0; g < d.size();) {
            size_t end = g;
            while (end < d.size() && d[end].Nucleons == d[g].Nucleons) ++end;
            products_.clear();
            for (size_t k = g; k < end; ++k) products_.push_back({d[k].Mass, d[k].Intensity});
            AppendMerged(d[g].Nucleons, merged);
            g = end;
        }
        d.swap(merged);
    }

    // Start index of every nominal-mass group of d, and d.size() at the end.
    static std::vector<int> GroupStarts(const TDistribution& d) {
        std::vector<int> starts;
        for (int i = 0; i < static_cast<int>(d.size()); ++i)
            if (i == 0 || d[i].Nucleons != d[i - 1].Nucleons) starts.push_back(i);
        starts.push_back(static_cast<int>(d.size()));
        return starts;
    }

    // a x b, one nominal mass of the result at a time, so that only that group's products are
    // held at once. With square set, b is a and each unordered pair is formed once.
    TDistribution Combine(const TDistribution& a, const TDistribution& b, bool square) {
        TDistribution result;
        if (a.empty() || b.empty()) return result;
        const std::vector<int> aStarts = GroupStarts(a), bStarts = GroupStarts(b);
        const int aGroups = static_cast<int>(aStarts.size()) - 1;
        const std::int64_t bMin = b.front().Nucleons, bMax = b.back().Nucleons;
        std::vector<int> bGroupOf(static_cast<size_t>(bMax - bMin + 1), -1);
        for (int g = 0; g + 1 < static_cast<int>(bStarts.size()); ++g)
            bGroupOf[static_cast<size_t>(b[bStarts[g]].Nucleons - bMin)] = g;
        // The largest product is 1, so the result's largest peak is at least 1. A product this
        // far below what a step keeps matters only where a thousand of them meet in one peak.
        const double negligible = keep_ * 1e-3;
        const double factor = square ? 2.0 : 1.0;

        const std::int64_t first = a.front().Nucleons + bMin, last = a.back().Nucleons + bMax;
        for (std::int64_t s = first; s <= last; ++s) {
            if (Stopped()) return {};
            products_.clear();
            for (int ga = 0; ga < aGroups; ++ga) {
                const std::int64_t na = a[aStarts[ga]].Nucleons, nb = s - na;
                if (nb < bMin || nb > bMax) continue;
                if (square && nb < na) break; // the pair was formed from the other side
                const int gb = bGroupOf[static_cast<size_t>(nb - bMin)];
                if (gb < 0) continue;
                for (int i = aStarts[ga]; i < aStarts[ga + 1]; ++i) {
                    const TPeak& x = a[i];
                    int j = bStarts[gb];
                    if (square && gb == ga) {
                        products_.push_back({x.Mass + x.Mass, x.Intensity * x.Intensity});
                        j = i + 1;
                    }
                    const double smallest = negligible / (factor * x.Intensity);
                    for (; j < bStarts[gb + 1]; ++j)
                        if (b[j].Intensity >= smallest)
                            products_.push_back(
                                {x.Mass + b[j].Mass, factor * x.Intensity * b[j].Intensity});
                }
            }
            AppendMerged(s, result);
        }
        Prune(result);
        return result;
    }

    // The products of nominal mass s, in increasing mass, with neighbours closer than the working
    // width combined into their intensity-weighted mean.
    void AppendMerged(std::int64_t s, TDistribution& out) {
        if (products_.empty()) return;
        double lo = products_.front().Mass, hi = lo;
        for (const TProduct& p : products_) {
            lo = std::min(lo, p.Mass);
            hi = std::max(hi, p.Mass);
        }
        const size_t begin = out.size();
        // Masses as offsets from lo, so that large molecules keep their digits.
        auto emit = [&](double offset, double intensity) {
            if (out.size() > begin && offset - groupStart_ <= mergeWidth_) {
                TPeak& last = out.back();
                const double total = last.Intensity + intensity;
                if (total > 0) lastOffset_ += (offset - lastOffset_) * (intensity / total);
                last.Intensity = total;
                last.Mass = lo + lastOffset_;
            } else {
                out.push_back({lo + offset, intensity, s});
                groupStart_ = lastOffset_ = offset;
            }
        };
        const double span = (hi - lo) / mergeWidth_; // infinite width: 0, one bin
        const size_t n = products_.size();
        if (span < 2.0 * static_cast<double>(n) + 64) {
            // Bins of the working width, then neighbouring bins' means within it joined: linear.
            const size_t bins = static_cast<size_t>(span) + 1;
            if (binIntensity_.size() < bins) {
                binIntensity_.resize(bins, 0.0);
                binMoment_.resize(bins, 0.0);
            }
            for (const TProduct& p : products_) {
                const size_t k = static_cast<size_t>((p.Mass - lo) / mergeWidth_);
                binIntensity_[k] += p.Intensity;
                binMoment_[k] += p.Intensity * (p.Mass - lo);
            }
            for (size_t k = 0; k < bins; ++k) {
                if (binIntensity_[k] > 0) emit(binMoment_[k] / binIntensity_[k], binIntensity_[k]);
                binIntensity_[k] = binMoment_[k] = 0;
            }
        } else {
            std::sort(products_.begin(), products_.end(),
                      [](const TProduct& x, const TProduct& y) { return x.Mass < y.Mass; });
            for (const TProduct& p : products_) emit(p.Mass - lo, p.Intensity);
        }
    }

    // Drops the peaks below the threshold and scales the largest to 1.
    void Prune(TDistribution& d) const {
        double largest = 0;
        for (const TPeak& p : d) largest = std::max(largest, p.Intensity);
        if (largest <= 0) {
            d.clear();
            return;
        }
        const double floor = keep_ * largest;
        d.erase(std::remove_if(d.begin(), d.end(),
                               [floor](const TPeak& p) { return p.Intensity < floor; }),
                d.end());
        for (TPeak& p : d) p.Intensity /= largest;
    }

    struct TProduct {
        double Mass, Intensity;
    };

    double keep_, mergeWidth_, widestWidth_, maxProducts_;
    const std::atomic<bool>* cancel_;
    bool stopped_ = false, tooLarge_ = false;
    double productsInAll_ = 0;
    std::vector<TProduct> products_;
    std::vector<double> binIntensity_, binMoment_; // all 0 between calls
    double groupStart_ = 0, lastOffset_ = 0;       // of the peak AppendMerged is building
};

bool IsWhole(double count) {
    return std::fabs(count - std::round(count)) <= 1e-9 * std::max(1.0, std::fabs(count));
}

TIsotopePattern Failure(TIsotopePatternError error, int element = 0, double count = 0) {
    TIsotopePattern pattern;
    pattern.Error = error;
    pattern.Element = element;
    pattern.Count = count;
    return pattern;
}

// One kind of atom the formula holds: an element's natural composition or a single isotope.
struct TAtoms {
    bool Natural;
    int Element;
    double Mass; // single isotope
    std::int64_t Count;
};

// Merges neighbours closer than resolution, the closest pair first, until none are left, in
// peaks[begin, end) (sorted by m/z); merged-away peaks get intensity -1.
void MergeRun(std::vector<std::pair<double, double>>& peaks, int begin, int end,
              double resolution) {
    const int n = end - begin;
    std::vector<int> next(n), prev(n);
    std::vector<char> alive(n, 1);
    for (int i = 0; i < n; ++i) {
        next[i] = i + 1 < n ? i + 1 : -1;
        prev[i] = i - 1;
    }
    struct TGap {
        double Gap;
        int Left, Right;
        bool operator>(const TGap& o) const {
            return Gap != o.Gap ? Gap > o.Gap : Left > o.Left; // ties: the leftmost pair first
        }
    };
    std::vector<TGap> heap;
    heap.reserve(static_cast<size_t>(n));
    std::priority_queue<TGap, std::vector<TGap>, std::greater<TGap>> gaps(std::greater<TGap>(),
                                                                          std::move(heap));
    auto at = [&](int i) -> std::pair<double, double>& { return peaks[begin + i]; };
    auto offer = [&](int left, int right) {
        if (left < 0 || right < 0) return;
        const double gap = at(right).first - at(left).first;
        if (gap < resolution) gaps.push({gap, left, right});
    };
    for (int i = 0; i + 1 < n; ++i) offer(i, i + 1);
    while (!gaps.empty()) {
        const TGap top = gaps.top();
        gaps.pop();
        const int left = top.Left, right = top.Right;
        // Entries go stale when either side has merged since they were offered.
        if (!alive[left] || !alive[right] || next[left] != right ||
            at(right).first - at(left).first != top.Gap)
            continue;
        auto& [mz, intensity] = at(left);
        const double total = intensity + at(right).second;
        mz += (at(right).first - mz) * (at(right).second / total);
        intensity = total;
        alive[right] = 0;
        at(right).second = -1;
        next[left] = next[right];
        if (next[right] >= 0) prev[next[right]] = left;
        offer(prev[left], left);
        offer(left, next[left]);
    }
}

// Merges neighbours closer than resolution, the closest pair first, until none are left.
// peaks: (m/z, intensity), sorted by m/z.
void MergeWithin(std::vector<std::pair<double, double>>& peaks, double resolution) {
    // A merged peak lies between its parts, so a gap of the resolution or more never shrinks:
    // the runs between such gaps merge on their own.
    const int n = static_cast<int>(peaks.size());
    for (int begin = 0; begin < n;) {
        int end = begin + 1;
        while (end < n && peaks[end].first - peaks[end - 1].first < resolution) ++end;
        if (end - begin > 1) MergeRun(peaks, begin, end, resolution);
        begin = end;
    }
    peaks.erase(std::remove_if(peaks.begin(), peaks.end(),
                               [](const std::pair<double, double>& p) { return p.second < 0; }),
                peaks.end());
}

} // namespace

TIsotopePattern CalcIsotopePattern(std::string_view formula, const TIsotopePatternOptions& options,
                                   const std::atomic<bool>* cancel) {
    if (!std::isfinite(options.Resolution) || options.Resolution < 0 ||
        !std::isfinite(options.Threshold) || !(options.Threshold > 0) || options.Threshold >= 1 ||
        !(options.MaxProducts > 0))
        return Failure(TIsotopePatternError::BadOptions);

    TIsotopicComposition composition;
    if (!ReadIsotopicComposition(formula, composition))
        return Failure(TIsotopePatternError::Unreadable);

    // What the formula holds, checked before any work: whole counts, a composition to take.
    std::vector<TAtoms> atoms;
    double totalAtoms = 0;
    for (int e = 1; e <= ElementCount; ++e) {
        const double n = composition.Natural[e];
        if (n == 0) continue;
        if (!IsWhole(n)) return Failure(TIsotopePatternError::FractionalCount, e, n);
        if (!HasNaturalComposition(e))
            return Failure(TIsotopePatternError::NoNaturalComposition, e);
        totalAtoms += n;
        atoms.push_back({true, e, 0, 0});
    }
    for (const TDesignatedAtoms& d : composition.Designated) {
        if (d.Count == 0) continue;
        if (!IsWhole(d.Count))
            return Failure(TIsotopePatternError::FractionalCount, d.Element, d.Count);
        TAtoms a{false, d.Element, 0, 0};
        if (!d.HasMassNumber) {
            const TIsotope* top = MostAbundantIsotope(d.Element);
            if (!top) return Failure(TIsotopePatternError::NoNaturalComposition, d.Element);
            a.Mass = top->Mass;
        } else {
            // As the evaluators do: the table's isotope for a whole mass number, else the number.
            const double m = d.MassNumber;
            const TIsotope* isotope = m == std::floor(m) && m <= LargestTableMassNumber
                                          ? FindIsotope(d.Element, static_cast<int>(m))
                                          : nullptr;
            a.Mass = isotope ? isotope->Mass : m;
        }
        totalAtoms += d.Count;
        atoms.push_back(a);
    }
    if (totalAtoms > IsotopePatternMaxAtoms) return Failure(TIsotopePatternError::TooLarge);
    if (atoms.empty()) return Failure(TIsotopePatternError::NoAtoms);
    // Counts are whole and within the limit now; the designations come after the elements.
    {
        size_t k = 0;
        for (int e = 1; e <= ElementCount; ++e)
            if (composition.Natural[e] != 0)
                atoms[k++].Count = std::llround(composition.Natural[e]);
        for (const TDesignatedAtoms& d : composition.Designated)
            if (d.Count != 0) atoms[k++].Count = std::llround(d.Count);
    }

    const double charge = options.Charge;
    const double chargeSize = std::fabs(charge);
    const double massPerMZ = std::max(1.0, chargeSize);
    const double resolutionMass = options.Resolution * massPerMZ;
    const double workingWidth = options.Nominal
                                    ? std::numeric_limits<double>::infinity()
                                    : std::max(EqualMassWidth, resolutionMass * WorkingWidthShare);
    const double widestWidth = std::max(workingWidth, resolutionMass / 2);

    TBuilder builder(options.Threshold * IntermediateShare, workingWidth, widestWidth,
                     options.MaxProducts, cancel);
    TDistribution total = {{0.0, 1.0, 0}};
    double shiftMass = 0;
    for (const TAtoms& a : atoms) {
        if (a.Natural) {
            TDistribution element = builder.Power(builder.Natural(a.Element), a.Count);
            total = builder.Convolve(total, element);
        } else {
            // A single isotope moves the whole pattern and changes nothing else.
            shiftMass += a.Mass * static_cast<double>(a.Count);
        }
        if (builder.TooLarge()) return Failure(TIsotopePatternError::TooLarge);
        if (builder.Stopped()) return Failure(TIsotopePatternError::Cancelled);
    }

    // m/z of every peak, then the merging that the instrument's resolution does.
    auto toMZ = [&](double mass) {
        return charge == 0 ? mass : (mass - charge * ElectronMass) / chargeSize;
    };
    std::vector<std::pair<double, double>> peaks; // m/z, intensity
    for (const TPeak& p : total) peaks.emplace_back(toMZ(p.Mass + shiftMass), p.Intensity);
    std::sort(peaks.begin(), peaks.end());
    // In nominal mode the building already left one peak per nominal mass.
    if (!options.Nominal && options.Resolution > 0) MergeWithin(peaks, options.Resolution);

    double largest = 0, sum = 0;
    for (const auto& p : peaks) largest = std::max(largest, p.second);
    const double floor = options.Threshold * largest;
    for (const auto& p : peaks)
        if (p.second >= floor) sum += p.second;

    TIsotopePattern pattern;
    for (const auto& [mz, intensity] : peaks)
        if (intensity >= floor)
            pattern.Peaks.push_back({mz, 100 * (intensity / largest), intensity / sum});
    return pattern;
}

std::string IsotopePatternMessage(const TIsotopePattern& pattern) {
    const std::string symbol(pattern.Element >= 1 && pattern.Element <= ElementCount
                                 ? ElementSymbols[pattern.Element]
                                 : std::string_view());
    switch (pattern.Error) {
    case TIsotopePatternError::None:
        return {};
    case TIsotopePatternError::Unreadable:
        return "公式无法读取，无法计算同位素分布。";
    case TIsotopePatternError::NoAtoms:
        return "公式中没有原子，无法计算同位素分布。";
    case TIsotopePatternError::NoNaturalComposition:
        return "元素 " + symbol + " 没有天然同位素组成，无法计算同位素分布。";
    case TIsotopePatternError::FractionalCount: {
        char count[32];
        std::snprintf(count, sizeof count, "%.10g", pattern.Count);
        return "元素 " + symbol + " 的原子数 " + count + " 不是整数，无法计算同位素分布。";
    }
    case TIsotopePatternError::TooLarge:
        return "公式过大（原子或同位素组合过多），无法计算同位素分布。";
    case TIsotopePatternError::BadOptions:
        return "分辨率、阈值或计算量上限无效，无法计算同位素分布。";
    case TIsotopePatternError::Cancelled:
        return "同位素分布的计算已取消。";
    }
    return {};
}

std::string_view IsotopePatternErrorName(TIsotopePatternError error) {
    switch (error) {
    case TIsotopePatternError::None:
        return "";
    case TIsotopePatternError::Unreadable:
        return "unreadable";
    case TIsotopePatternError::NoAtoms:
        return "no-atoms";
    case TIsotopePatternError::NoNaturalComposition:
        return "no-natural-composition";
    case TIsotopePatternError::FractionalCount:
        return "fractional-count";
    case TIsotopePatternError::TooLarge:
        return "too-large";
    case TIsotopePatternError::BadOptions:
        return "bad-options";
    case TIsotopePatternError::Cancelled:
        return "cancelled";
    }
    return "";
}

} // namespace chem
