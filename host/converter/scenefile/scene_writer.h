// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The converted scene's text: every line of the file as it was, except the
// lines of what the run changed. A replaced object's declaration becomes a
// null's (its ID kept) and its mesh-only lines go; changed shadow options and
// parents are written anew; removed bones and displacement servers go, and
// the servers after a removed one are numbered on.
#ifndef STANDIN_SCENEFILE_SCENE_WRITER_H
#define STANDIN_SCENEFILE_SCENE_WRITER_H

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene.h"
#include "scenefile/scene_file.h"
#include "scenefile/scene_loading.h"

class SceneEdit;

// What the converted scene holds for each line of the file: nothing (the
// line goes), the line as it was, or a new text (its ending kept). The
// sidecar's record of what a restore puts back is read from the same
// decisions the writer follows.
class ConvertedLines {
public:
    // Throws as writeConvertedScene does.
    ConvertedLines(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                   const std::vector<std::vector<int>> &removedSlots);
    ~ConvertedLines();
    ConvertedLines(const ConvertedLines &) = delete;
    ConvertedLines &operator=(const ConvertedLines &) = delete;

    bool removed(size_t line) const;
    // Null when the line stays as it was.
    const std::string_view *newText(size_t line) const;
    void write(std::ostream &out) const;

private:
    std::unique_ptr<SceneEdit> edit_;
};

// removedSlots: per file item, the DisplacementHandler slots the run removed.
// Throws SceneFileError, naming the line of the file the fault is on, when a
// line it would write does not read back as one scene line (a control byte
// in a name, a line over the longest a scene may have) before it writes
// anything. Written line by line into out, so that the text is never held whole.
void writeConvertedScene(std::ostream &out, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                         const std::vector<std::vector<int>> &removedSlots);

// The same text as a string.
std::string convertedSceneText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                               const std::vector<std::vector<int>> &removedSlots);

#endif
