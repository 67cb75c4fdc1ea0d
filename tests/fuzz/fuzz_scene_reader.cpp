// The scene reader on arbitrary bytes: a scene, or a SceneFileError naming
// the line at fault; never a crash, and no other exception. What it reads
// must write back to the same bytes; and converted as a run could convert
// it (every loaded object a null, every bone gone, shadows off, the first
// displacement server removed), the writer either refuses with an error or
// writes a scene that reads back.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scenefile/scene_loading.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"

namespace {

// Object files are not counted: no path resolves from a folder that is not there.
const ObjectLookup nowhere{"/nonexistent-vacuize-fuzz", ""};

[[noreturn]] void finding(const char *what, const std::string &detail) {
    std::fprintf(stderr, "finding: %s: %s\n", what, detail.c_str());
    std::abort();
}

void convertEverything(const SceneFile &file, const LoadedScene &loaded, Scene &scene) {
    RemovedSlots removedSlots;
    for (size_t i = 0; i < file.items.size(); ++i) {
        SceneItem *item = scene.find(loaded.itemIds[i]);
        if (!item) continue;
        if (file.items[i].kind == FileItemKind::Bone) {
            scene.removeItem(item->id);
            continue;
        }
        if (item->type == ITEM_OBJECT) {
            item->isNull = true;
            scene.setName(*item, "N_" + std::string(scene.name(*item)));
            item->shadows = 0;
        }
        if (!file.handlersOf(file.items[i]).empty()) removedSlots.add(i, {1});
    }
    std::string converted;
    try {
        converted = convertedSceneText(file, loaded, scene, removedSlots);
    } catch (const SceneFileError &) {
        return;  // refused: nothing would be written
    }
    try {
        parseSceneText(converted);
    } catch (const SceneFileError &error) {
        finding("the converted scene does not read back", error.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    SceneFile file;
    try {
        file = parseSceneText(text);
    } catch (const SceneFileError &) {
        return 0;
    }
    Scene scene;
    LoadedScene loaded = loadIntoScene(file, nowhere, scene);
    std::string written = convertedSceneText(file, loaded, scene, RemovedSlots());
    if (written != text) finding("the scene does not write back to the same bytes", std::to_string(written.size()));
    convertEverything(file, loaded, scene);
    return 0;
}
