// Whole activations in-process: the plug-in linked into the stand-in host,
// on generated scenes with every object selected. The second argument picks
// the host: 1 is watched and records and paints everything, 0 is the host
// nobody watches, which records and paints nothing, to show the plug-in's
// own share.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "module/host_activation.h"
#include "options/option_values.h"
#include "session/session.h"
#include "shell/activation.h"
#include "scenario/panel_script_reader.h"
#include "watched_host.h"

namespace {

// Times ActivateGeneric on scenes built afresh for each iteration. makeSession fills a HostSession
// with objects, either side by side or chained so that each is the child of the one before, and
// scripts the form's answer when every option is wanted. runActivation keeps that setup and the
// session's teardown outside the timed part and reports an error if the activation fails or breaks
// the host's contract. The option values are shared by all runs, so they are put back before each
// iteration and after the last.
enum class Shape { Flat, Nested };

// The values the library starts with; every benchmark starts from them, as
// after a fresh load, whatever the one before it accepted.
const OptionValues loadTimeOptions = optionValues;

std::unique_ptr<HostSession> makeSession(int objects, Shape shape, bool everyOption, WatchedHost &watching,
                                         bool watched) {
    auto session = std::make_unique<HostSession>();
    watching.watch(*session, watched);
    std::vector<ItemId> selection;
    ItemId parent = nullptr;
    for (int k = 0; k < objects; ++k) {
        SceneItem &item = session->scene.addItem(ITEM_OBJECT, "Object" + std::to_string(k));
        session->scene.setFile(item, "D:\\objects\\part" + std::to_string(k) + ".lwo");
        item.points = 8;
        item.polygons = 6;
        item.shadows = SHADOW_SELF | SHADOW_CAST | SHADOW_RECEIVE;
        session->scene.appendServer(item, "DisplacementHandler", "LW_MorphMixer");
        // The first object has no parent yet and stays at the top level; 1000 nested objects
        // therefore make one chain 1000 levels deep.
        if (shape == Shape::Nested && parent) session->scene.setParent(item, parent);
        parent = item.id;
        selection.push_back(item.id);
    }
    session->scene.setSelection(selection);

    nlohmann::json activation = nlohmann::json::object();
    if (everyOption) {
        // One scripted answer to the form: fill in these fields, then accept. Without it the
        // script stays empty.
        activation["user"]["form"] = nlohmann::json::array(
            {{{"set",
               {{"Prefix With", "N_"},
                {"Suffix With", "_x"},
                {"Vacuize Decendants", 1},
                {"Remove Bones", 1},
                {"Disable Shadow Options", 1},
                {"Store Original Names", 1},
                {"Remove Morph Mixer", 1}}}},
             "accept"});
    }
    session->panels.configure(readPanelScript(activation));
    return session;
}

void runActivation(benchmark::State &state, Shape shape, bool everyOption) {
    const int objects = static_cast<int>(state.range(0));
    const bool watched = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An accepted form may have changed the shared values in the iteration before, so each one
        // starts from the load-time copy.
        optionValues = loadTimeOptions;
        WatchedHost watching;
        std::unique_ptr<HostSession> session = makeSession(objects, shape, everyOption, watching, watched);
        state.ResumeTiming();
        int result = activateInProcess(*session, ActivateGeneric, 2);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        if (result != 0 || !session->violations.empty())
            state.SkipWithError("the activation did not run its course");
        // Destroyed while the clock is stopped, so that freeing a large scene does not count as
        // the plug-in's time.
        session.reset();
        state.ResumeTiming();
    }
    optionValues = loadTimeOptions;
    // Inverted rate, so it reads as seconds per object: 1000 objects over 10 iterations in 2 s are
    // 5000 objects a second, shown as 0.0002 s.
    state.counters["per_object"] = benchmark::Counter(
        objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void flatDefaults(benchmark::State &state) { runActivation(state, Shape::Flat, false); }
void flatEveryOption(benchmark::State &state) { runActivation(state, Shape::Flat, true); }
void nestedDefaults(benchmark::State &state) { runActivation(state, Shape::Nested, false); }
void nestedEveryOption(benchmark::State &state) { runActivation(state, Shape::Nested, true); }

}  // namespace

// Starts with an arrow because it continues a BENCHMARK line. The order of the lists is that of
// state.range: objects first, watched second, six combinations for each benchmark.
#define SCENE_SIZES                                                                                 \
    ->ArgNames({"objects", "watched"})                                                              \
        ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})                                              \
        ->Unit(benchmark::kMillisecond)
BENCHMARK(flatDefaults) SCENE_SIZES;
BENCHMARK(flatEveryOption) SCENE_SIZES;
BENCHMARK(nestedDefaults) SCENE_SIZES;
BENCHMARK(nestedEveryOption) SCENE_SIZES;
