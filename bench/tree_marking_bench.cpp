// Building and marking the item tree alone, inside an activation of the
// stand-in that records nothing, with every object of a flat scene
// selected: the marking must grow linearly with the scene, not with scene
// times selection.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "convert/item_tree.h"
#include "module/host_activation.h"
#include "session/session.h"

namespace {

benchmark::State *running = nullptr;

void reportPerObject(benchmark::State &state) {
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

int treeBuilds(int32_t, GlobalLookup lookup, void *, void *) {
    HostItemInfo *itemInfo = lookupService<HostItemInfo>(lookup);
    for (auto _ : *running) {
        ItemTree tree;
        tree.buildTree(itemInfo);
        benchmark::DoNotOptimize(tree.root.firstChild);
    }
    return 0;
}

int treeMarkings(int32_t, GlobalLookup lookup, void *, void *) {
    HostItemInfo *itemInfo = lookupService<HostItemInfo>(lookup);
    HostInterfaceInfo *interfaceInfo = lookupService<HostInterfaceInfo>(lookup);
    ItemTree tree;
    tree.buildTree(itemInfo);
    for (auto _ : *running) {
        SelectedItems selected(interfaceInfo->selectedItems);
        tree.markSelected(itemInfo, selected);
    }
    if (tree.countMarked(ITEM_OBJECT) != static_cast<uint32_t>(running->range(0))) running->SkipWithError("marks are wrong");
    return 0;
}

// Every object selected, in the reverse of the scene's order.
void runOnFlatScene(benchmark::State &state, ActivateFunction body) {
    HostSession session;
    std::vector<ItemId> selection;
    for (int64_t k = 1; k <= state.range(0); ++k) {
        selection.push_back(session.scene.addItem(ITEM_OBJECT, "Object" + std::to_string(k)).id);
    }
    session.scene.setSelection(std::vector<ItemId>(selection.rbegin(), selection.rend()));
    running = &state;
    activateInProcess(session, body, 2);
    running = nullptr;
    if (!session.violations.empty()) state.SkipWithError("contract violations");
    reportPerObject(state);
}

void treeBuild(benchmark::State &state) { runOnFlatScene(state, treeBuilds); }
void treeMarkSelected(benchmark::State &state) { runOnFlatScene(state, treeMarkings); }

}  // namespace

BENCHMARK(treeBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(treeMarkSelected)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
