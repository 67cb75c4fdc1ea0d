// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/selection_hints.h"

#include "scenefile/closest_words.h"

namespace {

// Words the two answers to a selection that misses its aim: a name that matches no item, and
// chosen items that have loaded objects beneath them. The second rests on a count found by
// following parent links upwards, with results kept per item so that shared ancestors are walked
// once.
const size_t namesShown = 5;

}  // namespace

std::string unknownNameProblem(const SceneFile &file, const std::string &name) {
    std::vector<std::string> names;
    names.reserve(file.items.size());
    for (const FileItem &item : file.items) names.emplace_back(file.nameOf(item));
    std::string problem = "--select " + name + ": no item of the scene has that name";
    std::vector<std::string> closest = closestWords(name, names, namesShown, std::string::npos);
    // An empty result is reported as a scene without items, so closestWords has to return
    // something whenever names has entries.
    if (closest.empty()) return problem + " (the scene has no items)";
    problem += "; the closest names:";
    for (size_t i = 0; i < closest.size(); ++i) problem += (i ? ", \"" : " \"") + closest[i] + "\"";
    return problem + " (`vacuize list SCENE` shows every item)";
}

size_t loadedObjectsBelow(const SceneFile &file, const std::vector<int> &items) {
    // Per item: whether a chosen item stands above it, found once for each
    // item through its chain of parents (a cycle counts as none above).
    enum : char { Unknown, Above, NoneAbove, Walking };
    std::vector<char> state(file.items.size(), Unknown);
    std::vector<char> chosen(file.items.size(), 0);
    // Negative indexes are skipped; any other must be below items.size(), as it is used unchecked.
    for (int item : items) {
        if (item >= 0) chosen[static_cast<size_t>(item)] = 1;
    }
    std::vector<size_t> chain;
    size_t below = 0;
    for (size_t i = 0; i < file.items.size(); ++i) {
        int at = file.items[i].parent;
        chain.clear();
        char found = NoneAbove;
        while (at >= 0) {
            size_t k = static_cast<size_t>(at);
            // chosen is tested apart from state, because state[k] tells only what stands above k:
            // a chosen root may already be NoneAbove and still counts for its children.
            if (chosen[k] || state[k] == Above) {
                found = Above;
                break;
            }
            if (state[k] != Unknown) break;  // none above it, or a cycle
            state[k] = Walking;
            chain.push_back(k);
            at = file.items[k].parent;
        }
        // The chain holds the ancestors passed, not item i itself. With 0 chosen, 1 under 0 and 2
        // under 1, the walk from 2 passes 1, stops at 0 and marks 1 as Above; both 1 and 2 are
        // below.
        for (size_t k : chain) state[k] = found;
        if (found == Above && !chosen[i] && file.items[i].kind == FileItemKind::LoadedObject) ++below;
    }
    return below;
}

std::string descendantsHint(const SceneFile &file, const std::vector<int> &selected) {
    size_t below = loadedObjectsBelow(file, selected);
    if (below == 0) return "";
    return std::to_string(below) + " loaded object" + (below == 1 ? " is" : "s are") +
           " below the selected items; give --descendants to convert " + (below == 1 ? "it" : "them") + " too";
}
