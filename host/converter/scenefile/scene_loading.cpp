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

int32_t clamped(uint64_t count) { return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count); }

// Each distinct path is looked for once, and each object file counted once,
// however many items load it.
class ObjectCountCache {
public:
    explicit ObjectCountCache(const ObjectLookup &lookup) : finder_(lookup.sceneFolder, lookup.contentFolder) {}

    // Empty when the counts are known, else why they are not.
    std::string count(const std::string &path, int layer, int32_t *points, int32_t *polygons) {
        const std::string &found = finder_.find(path);
        if (found.empty()) return "the object file is not found";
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

// The item's file is its path as the scene writes it.
void countGeometry(const FileItem &source, ObjectCountCache &counts, SceneItem &item,
                   std::vector<std::string> &warnings) {
    std::string problem = counts.count(item.file, source.layer, &item.points, &item.polygons);
    if (problem.empty()) return;
    item.points = 0;
    item.polygons = 1;
    warnings.push_back("line " + std::to_string(source.declarationLine + 1) + ": " + item.file + ": " + problem +
                       "; the object counts as having geometry");
}

}  // namespace

int LoadedScene::fileItem(ItemId id) const {
    if (itemIds.empty()) return -1;
    uintptr_t offset = reinterpret_cast<uintptr_t>(id) - reinterpret_cast<uintptr_t>(itemIds.front());
    return offset < itemIds.size() && itemIds[offset] == id ? static_cast<int>(offset) : -1;
}

LoadedScene loadIntoScene(const SceneFile &file, const ObjectLookup &lookup, Scene &scene) {
    LoadedScene loaded;
    ObjectCountCache counts(lookup);
    std::vector<SceneItem *> created;
    created.reserve(file.items.size());
    loaded.itemIds.reserve(file.items.size());
    loaded.loadedObject.reserve(file.items.size());
    for (const FileItem &source : file.items) {
        SceneItem &item = scene.addItem(typeCode(source.kind), source.name);
        item.shadows = source.shadows;
        item.isNull = source.kind == FileItemKind::NullObject;
        bool isLoaded = source.kind == FileItemKind::LoadedObject;
        if (isLoaded) {
            item.hasFile = true;
            item.file = file.pathOf(source);
            countGeometry(source, counts, item, loaded.warnings);
        }
        if (!source.displacementHandlers.empty()) {
            LoadedServers servers;
            servers.item = static_cast<int>(loaded.itemIds.size());
            for (const PluginBlock &block : source.displacementHandlers) servers.names.push_back(block.server);
            item.servers["DisplacementHandler"] = servers.names;
            loaded.displacementServers.push_back(std::move(servers));
        }
        loaded.itemIds.push_back(item.id);
        loaded.loadedObject.push_back(isLoaded);
        created.push_back(&item);
    }
    for (size_t i = 0; i < file.items.size(); ++i) {
        const FileItem &source = file.items[i];
        if (source.parent >= 0) scene.setParent(*created[i], loaded.itemIds[source.parent]);
        if (source.kind == FileItemKind::Bone) {
            created[i]->owner = loaded.itemIds[source.owner];
            created[source.owner]->ownBones.push_back(loaded.itemIds[i]);
        }
    }
    return loaded;
}
