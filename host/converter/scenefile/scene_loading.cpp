// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_loading.h"

#include <climits>
#include <cstdint>
#include <unordered_map>

#include "scenefile/object_counter.h"
#include "scenefile/object_path.h"

namespace {

int32_t typeCode(FileItemKind kind) {
    switch (kind) {
    case FileItemKind::LoadedObject:
    case FileItemKind::NullObject: return ITEM_OBJECT;
    case FileItemKind::Light: return ITEM_LIGHT;
    case FileItemKind::Camera: return ITEM_CAMERA;
    case FileItemKind::Bone: return ITEM_BONE;
    }
    return ITEM_OBJECT;
}

// Saturates instead of wrapping to a negative count: 3000000000 becomes 2147483647.
int32_t clamped(uint64_t count) { return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count); }

// Each distinct path is looked for once, and each object file counted once,
// however many items load it.
class ObjectCountCache {
public:
    explicit ObjectCountCache(const ObjectLookup &lookup) : finder_(lookup.sceneFolder, lookup.contentFolder) {}

    // Empty when the counts are known, else why they are not.
    std::string count(const std::string &path, int layer, int32_t *points, int32_t *polygons) {
        const std::string &found = finder_.find(path);
        if (found.empty()) {
            // The finder's own reason for not seeing the file, if it has one, goes before the
            // plain "not found".
            const std::string &unseen = finder_.unseen(path);
            return unseen.empty() ? "the object file is not found" : unseen;
        }
        const Entry &entry = counted(found);
        if (!entry.error.empty()) return "cannot count " + found + ": " + entry.error;
        uint64_t pointCount = 0, polygonCount = 0;
        if (!sceneLayerCounts(entry.counts, layer, &pointCount, &polygonCount)) {
            return found + " has no layer " + std::to_string(layer);
        }
        *points = clamped(pointCount);
        *polygons = clamped(polygonCount);
        return "";
    }

private:
    struct Entry {
        ObjectCounts counts;
        std::string error;
    };

    // Failures are cached like counts, so a file that cannot be counted is tried once too. The
    // reference returned stays valid as the cache grows, since unordered_map does not move its
    // elements.
    const Entry &counted(const std::string &path) {
        auto cached = cache_.find(path);
        if (cached != cache_.end()) return cached->second;
        Entry entry;
        try {
            entry.counts = countObjectFile(path);
        } catch (const ObjectFileError &error) {
            entry.error = error.what();
        }
        return cache_.emplace(path, std::move(entry)).first->second;
    }

    ObjectFileFinder finder_;
    std::unordered_map<std::string, Entry> cache_;  // by the file found
};

// An object file that could not be counted: said once for the scene, with
// the number of lines that load it.
struct FileProblem {
    std::string file;
    std::string problem;
    size_t firstLine = 0;  // 1-based
    size_t lines = 0;
};

class FileProblems {
public:
    void add(const std::string &file, const std::string &problem, size_t line) {
        auto known = index_.emplace(file, problems_.size());
        if (known.second) problems_.push_back({file, problem, line, 0});
        ++problems_[known.first->second].lines;
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> warnings;
        for (const FileProblem &p : problems_) {
            std::string where = p.lines == 1 ? "line " + std::to_string(p.firstLine)
                                             : std::to_string(p.lines) + " lines, from line " +
                                                   std::to_string(p.firstLine) + ",";
            warnings.push_back(p.file + ": " + p.problem + "; " + where + " load" + (p.lines == 1 ? "s" : "") +
                               " it, and " + (p.lines == 1 ? "the object counts" : "each object counts") +
                               " as having geometry");
        }
        return warnings;
    }

private:
    std::unordered_map<std::string, size_t> index_;
    std::vector<FileProblem> problems_;
};

// The item's file is its path as the scene writes it.
void countGeometry(const FileItem &source, const std::string &path, ObjectCountCache &counts, SceneItem &item,
                   FileProblems &problems) {
    std::string problem = counts.count(path, source.layer, &item.points, &item.polygons);
    if (problem.empty()) return;
    // On failure count() has written neither number, so both are set here.
    item.points = 0;
    item.polygons = 1;
    problems.add(path, problem, source.declarationLine + 1);
}

}  // namespace

int LoadedScene::fileItem(ItemId id) const {
    if (itemIds.empty()) return -1;
    // The subtraction is unsigned: an ID below the first wraps to a huge offset and fails the size
    // test, which must come before the indexing. With IDs from 100 to 104, 102 gives place 2 and
    // 99 gives -1.
    uintptr_t offset = reinterpret_cast<uintptr_t>(id) - reinterpret_cast<uintptr_t>(itemIds.front());
    return offset < itemIds.size() && itemIds[offset] == id ? static_cast<int>(offset) : -1;
}

LoadedScene loadIntoScene(const SceneFile &file, const ObjectLookup &lookup, Scene &scene) {
    LoadedScene loaded;
    loaded.file = &file;
    ObjectCountCache counts(lookup);
    FileProblems problems;
    // These pointers are used after further addItem calls, so the Scene must keep its items at
    // fixed addresses.
    std::vector<SceneItem *> created;
    created.reserve(file.items.size());
    loaded.itemIds.reserve(file.items.size());
    loaded.loadedObject.reserve(file.items.size());
    for (const FileItem &source : file.items) {
        SceneItem &item = scene.addItem(typeCode(source.kind), std::string(file.nameOf(source)));
        item.shadows = source.shadows;
        item.isNull = source.kind == FileItemKind::NullObject;
        bool isLoaded = source.kind == FileItemKind::LoadedObject;
        if (isLoaded) {
            std::string path(file.pathOf(source));
            scene.setFile(item, path);
            countGeometry(source, path, counts, item, problems);
        }
        TableRows<PluginBlock> handlers = file.handlersOf(source);
        if (!handlers.empty()) {
            for (const PluginBlock &block : handlers) scene.appendServer(item, "DisplacementHandler", file.serverOf(block));
            // The size of itemIds is this item's index only until its own ID is pushed below.
            loaded.itemsWithServers.push_back(static_cast<int>(loaded.itemIds.size()));
        }
        loaded.itemIds.push_back(item.id);
        loaded.loadedObject.push_back(isLoaded);
        created.push_back(&item);
    }
    // A parent may stand later in the file than its child, so linking waits until every item has
    // its ID.
    for (size_t i = 0; i < file.items.size(); ++i) {
        const FileItem &source = file.items[i];
        if (source.parent >= 0) scene.setParent(*created[i], loaded.itemIds[source.parent]);
        // The bone is declared to its owner, not its parent, since a ParentItem line can give a
        // bone another parent than its object.
        if (source.kind == FileItemKind::Bone) scene.declareBone(*created[source.owner], *created[i]);
    }
    loaded.warnings = problems.warnings();
    return loaded;
}
