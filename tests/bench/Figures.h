// How a benchmark reports a figure for report.py: a counter named after the
// figure, and its unit in the label as "name[unit]" (several figures: several
// such words separated by spaces).
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace mm::bench {

// Sets `name` to the wall time per item, in nanoseconds: `items` things were
// handled in each iteration of the benchmark (which must use real time).
inline void reportNanosecondsPer(benchmark::State& state, const std::string& name, double items,
                                 const std::string& unit) {
    // A rate counter is divided by the measured seconds; inverted, it is seconds per thing.
    // Counting in billionths of a thing turns that into nanoseconds per thing.
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * items * 1e-9,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(name + "[" + unit + "]");
}

} // namespace mm::bench
