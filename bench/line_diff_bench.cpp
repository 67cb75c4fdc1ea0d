// The scenario diff of two 10,000-line transcripts that differ in every
// tenth line. The peak resident size is the process's, so run this one
// alone (--benchmark_filter=LineDiff) to read the diff's memory from it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <sys/resource.h>

#include "scenario/line_diff.h"

namespace {

void LineDiffOfTenThousandLines(benchmark::State &state) {
    std::vector<std::string> expected, actual;
    for (int i = 0; i < 10000; ++i) {
        expected.push_back("query name " + std::to_string(0x1000 + i) + " -> \"Object" + std::to_string(i) + "\"");
        actual.push_back(i % 10 == 3 ? "command \"SelectItem " + std::to_string(i) + "\" ok" : expected.back());
    }
    size_t shown = 0;
    for (auto _ : state) {
        std::vector<std::string> diff = lineDiff(expected, actual);
        shown = diff.size();
        benchmark::DoNotOptimize(diff.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["diff_lines"] = double(shown);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(LineDiffOfTenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
