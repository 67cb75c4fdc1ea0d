// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The converted scene's text: every line of the file as it was, except the
// lines of what the run changed. A replaced object's declaration becomes a
// null's (its ID kept) and its mesh-only lines go; changed shadow options and
// parents are written anew; removed bones and displacement servers go, and
// the servers after a removed one are numbered on.
#ifndef STANDIN_SCENEFILE_SCENE_WRITER_H
#define STANDIN_SCENEFILE_SCENE_WRITER_H

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene.h"
#include "scenefile/scene_file.h"
#include "scenefile/removed_slots.h"
#include "scenefile/scene_loading.h"

class SceneEdit;

// What a line of the file becomes in the converted scene.
struct LineFate {
    SceneLine span;          // in the file
    int owner = -1;          // the item it belongs to, as SceneFile::lineOwner
    bool removed = false;
    bool changed = false;    // removed, or written anew
    std::string_view text;   // its converted text without the ending; empty when removed
};

// A section of the file: from a top-level item's declaration (an object's,
// a light's, a camera's; bones stand in their object's) to the next one's,
// or to the end of the file; top is -1 for the lines before the first.
// Only a changed section has its lines' fates; the others are kept whole.
struct ConvertedSection {
    int top = -1;
    size_t first = 0, end = 0;          // its lines in the file
    size_t beginByte = 0, endByte = 0;  // and its bytes
    bool changed = false;
    const std::vector<LineFate> *lines = nullptr;
};

// The converted scene, decided section by section as it is passed: nothing
// per line is kept. The sidecar's record of what a restore puts back is
// read from the same decisions the writer follows.
class ConvertedLines {
public:
    // removedSlots: the DisplacementHandler slots the run removed; it must
    // outlive this. Throws SceneFileError, naming the line
    // of the file the fault is on, when a line it would write does not read
    // back as one scene line (a control byte in a name, a line over the
    // longest a scene may have) or a new parent has no line to be written on.
    ConvertedLines(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                   const RemovedSlots &removedSlots);
    ~ConvertedLines();
    ConvertedLines(const ConvertedLines &) = delete;
    ConvertedLines &operator=(const ConvertedLines &) = delete;

    // Each section in file order; the fates stay valid during the call.
    void forEachSection(const std::function<void(const ConvertedSection &)> &visit) const;
    void write(std::ostream &out) const;
    // The file item as the scene holds it now; null when the run removed it.
    const SceneItem *itemAfter(size_t index) const;
    // The name such an item has now.
    std::string_view nameAfter(const SceneItem &item) const;

private:
    std::unique_ptr<SceneEdit> edit_;
};

// Throws as ConvertedLines does, before it writes anything. Written section
// by section into out, so that the text is never held whole.
void writeConvertedScene(std::ostream &out, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                         const RemovedSlots &removedSlots);

// The same text as a string.
std::string convertedSceneText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                               const RemovedSlots &removedSlots);

#endif
