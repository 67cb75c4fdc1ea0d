// `standin convert` on generated scenes of many objects, flat and in one
// chain: reading alone, and the whole conversion (read, run the plug-in
// linked in, write the scene and its sidecar) with every object selected.
// peak_rss_MiB is the process's peak so far; the sizes run in rising order.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenefile/scene_conversion.h"
#include "scenefile/scene_generator.h"
#include "scenefile/scene_reader.h"
#include "shell/activation.h"

namespace {

const std::string sampleCube = std::string(VACUIZE_SOURCE_DIR) + "/tests/converter/scenefiles/samples/LWS/simple_cube.lwo";

std::string benchFolder() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "vacuize-scenefile-bench";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The generated scene as a file, written once per size and shape.
std::string sceneFile(size_t objects, GeneratedShape shape) {
    std::string path = benchFolder() + "/" + (shape == GeneratedShape::Flat ? "flat" : "chain") +
                       std::to_string(objects) + ".lws";
    if (!std::filesystem::exists(path)) {
        std::ofstream(path, std::ios::binary) << generatedSceneText(objects, shape, sampleCube);
    }
    return path;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void readScene(benchmark::State &state, GeneratedShape shape) {
    std::string path = sceneFile(static_cast<size_t>(state.range(0)), shape);
    for (auto _ : state) {
        SceneFile file = readSceneFile(path);
        benchmark::DoNotOptimize(file.items.size());
    }
    state.counters["peak_rss_MiB"] = peakMegabytes();
}

void convertScene(benchmark::State &state, GeneratedShape shape) {
    ConvertRequest request;
    request.scenePath = sceneFile(static_cast<size_t>(state.range(0)), shape);
    request.outputPath = benchFolder() + "/out.lws";
    request.options.selectAll = true;
    request.options.disableShadows = true;
    request.setup.inProcess = ActivateGeneric;
    request.setup.progress = [](size_t) {};
    request.force = true;  // each round converts, though the last made the same pair
    for (auto _ : state) {
        std::ostringstream out, errors;
        SceneReport report;
        if (convertSceneFile(request, out, errors, &report) != CONVERT_DONE ||
            report.summary.objectsConverted != static_cast<size_t>(state.range(0))) {
            state.SkipWithError(("the conversion did not run its course: " + errors.str()).c_str());
        }
    }
    state.counters["peak_rss_MiB"] = peakMegabytes();
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void readFlat(benchmark::State &state) { readScene(state, GeneratedShape::Flat); }
void readChain(benchmark::State &state) { readScene(state, GeneratedShape::Chain); }
void convertFlat(benchmark::State &state) { convertScene(state, GeneratedShape::Flat); }
void convertChain(benchmark::State &state) { convertScene(state, GeneratedShape::Chain); }

}  // namespace

#define GENERATED_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)
BENCHMARK(readFlat) GENERATED_SIZES;
BENCHMARK(readChain) GENERATED_SIZES;
BENCHMARK(convertFlat) GENERATED_SIZES;
BENCHMARK(convertChain) GENERATED_SIZES;
