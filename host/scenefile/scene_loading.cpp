// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_loading.h"

#include <climits>
#include <map>

#include "scenefile/object_counter.h"
#include "scenefile/object_path.h"

namespace {

// Turns parsed file items into scene items in one pass and links parents in a second, because a
// parent may stand later in the file than its child. Geometry counts come through a cache that
// lives for one load. The index in itemIds is the file item's index and fileItemOf is the way
// back, so both must be filled together. Loaded and null objects share one type code; isNull and
// hasFile tell them apart.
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

// A count of 3000000000 becomes 2147483647, where a plain cast would not keep it positive.
int32_t clamped(uint64_t count) { return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count); }

// Each object file is counted once, however many items load it.
class ObjectCountCache {
public:
    explicit ObjectCountCache(const ObjectLookup &lookup) : lookup_(lookup) {}

    // Empty when the counts are known, else why they are not.
    std::string count(const FileItem &item, int32_t *points, int32_t *polygons) {
        // The found path is the cache key, so items whose paths lead to the same result share one
        // entry.
        std::string found = findObjectFile(item.path, lookup_.sceneFolder, lookup_.contentFolder);
        if (found.empty()) return "the object file is not found";
        auto cached = cache_.find(found);
        if (cached == cache_.end()) {
            Entry entry;
            try {
                entry.counts = countObjectFile(found);
            } catch (const ObjectFileError &error) {
                // A failure is cached like a success: the broken file is read once, yet each item
                // that loads it still gets a warning.
                entry.error = error.what();
            }
            cached = cache_.emplace(found, entry).first;
        }
        if (!cached->second.error.empty()) return "cannot count " + found + ": " + cached->second.error;
        uint64_t pointCount = 0, polygonCount = 0;
        // The layer is chosen after the cache, so items using different layers of one file share a
        // single count.
        if (!sceneLayerCounts(cached->second.counts, item.layer, &pointCount, &polygonCount)) {
            return found + " has no layer " + std::to_string(item.layer);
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
    // Held by reference, so the lookup must outlive the cache.
    const ObjectLookup &lookup_;
    std::map<std::string, Entry> cache_;
};

}  // namespace

int LoadedScene::fileItem(ItemId id) const {
    auto found = fileItemOf.find(id);
    return found == fileItemOf.end() ? -1 : found->second;
}

LoadedScene loadIntoScene(const SceneFile &file, const ObjectLookup &lookup, Scene &scene) {
    LoadedScene loaded;
    ObjectCountCache counts(lookup);
    // These pointers are used after further addItem calls, so the scene must keep earlier items at
    // their addresses.
    std::vector<SceneItem *> created;
    for (const FileItem &source : file.items) {
        SceneItem &item = scene.addItem(typeCode(source.kind), source.name);
        item.shadows = source.shadows;
        item.isNull = source.kind == FileItemKind::NullObject;
        if (source.kind == FileItemKind::LoadedObject) {
            item.hasFile = true;
            item.file = source.path;
            std::string problem = counts.count(source, &item.points, &item.polygons);
            if (!problem.empty()) {
                // Both values are set here because count writes its outputs only on success.
                item.points = 0;
                item.polygons = 1;
                // Line indices start at 0 and messages at 1.
                loaded.warnings.push_back("line " + std::to_string(source.declarationLine + 1) + ": " + source.path +
                                          ": " + problem + "; the object counts as having geometry");
            }
        }
        for (const PluginBlock &block : source.displacementHandlers) {
            // Servers are added in file order, so a position in this list matches the position in
            // displacementHandlers.
            item.servers["DisplacementHandler"].push_back(block.server);
        }
        // The size before the push is this item's index in the file.
        loaded.fileItemOf[item.id] = static_cast<int>(loaded.itemIds.size());
        loaded.itemIds.push_back(item.id);
        created.push_back(&item);
    }
    for (size_t i = 0; i < file.items.size(); ++i) {
        // A negative parent means none, and the item stays unlinked.
        if (file.items[i].parent >= 0) scene.setParent(*created[i], loaded.itemIds[file.items[i].parent]);
    }
    return loaded;
}
