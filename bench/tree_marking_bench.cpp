// Building and marking the item tree alone, against a minimal host that
// answers from arrays, with every object selected: the marking must grow
// linearly with the scene, not with scene times selection.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "convert/item_tree.h"

namespace {

// Items 1..n are parentless objects without children.
struct FlatScene {
    uintptr_t count = 0;
    std::vector<ItemId> selection;  // ended by the null ID
} scene;

ItemId itemAt(uintptr_t k) { return reinterpret_cast<ItemId>(k); }
uintptr_t indexOf(ItemId item) { return reinterpret_cast<uintptr_t>(item); }

ItemId first(int32_t type, ItemId) { return type == ITEM_OBJECT && scene.count ? itemAt(1) : nullptr; }
ItemId next(ItemId item) { return indexOf(item) < scene.count ? itemAt(indexOf(item) + 1) : nullptr; }
ItemId none(ItemId) { return nullptr; }
ItemId noNextChild(ItemId, ItemId) { return nullptr; }
int32_t objectType(ItemId) { return ITEM_OBJECT; }

const HostItemInfo itemInfo = {first, next, none, noNextChild, none, objectType,
                               nullptr, nullptr, nullptr, nullptr};

// Every object selected, in the reverse of the scene's order.
HostInterfaceInfo selectEverything(benchmark::State &state) {
    scene.count = static_cast<uintptr_t>(state.range(0));
    scene.selection.clear();
    for (uintptr_t k = scene.count; k >= 1; --k) scene.selection.push_back(itemAt(k));
    scene.selection.push_back(nullptr);
    return {scene.selection.data()};
}

void reportPerObject(benchmark::State &state) {
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(scene.count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void treeBuild(benchmark::State &state) {
    selectEverything(state);
    for (auto _ : state) {
        ItemTree tree;
        tree.buildTree(&itemInfo);
        benchmark::DoNotOptimize(tree.root.children.count);
    }
    reportPerObject(state);
}

void treeMarkSelected(benchmark::State &state) {
    HostInterfaceInfo interfaceInfo = selectEverything(state);
    ItemTree tree;
    tree.buildTree(&itemInfo);
    for (auto _ : state) tree.markSelected(&itemInfo, &interfaceInfo);
    if (tree.countMarked(ITEM_OBJECT) != scene.count) state.SkipWithError("marks are wrong");
    reportPerObject(state);
}

}  // namespace

BENCHMARK(treeBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(treeMarkSelected)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
