// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The sidecar's record of everything a conversion changed or removed, so
// that `vacuize restore` can put it back. Per top-level item whose lines
// changed (a converted object, or an item that named a removed bone) the
// record holds the changes in file order: each one the converted lines, the
// lines they were (verbatim, endings included), where they stand in the
// converted scene, and the lines just before and after them there, with how
// often that context occurs in the item's section, so that a restore can
// find the place again in a scene edited since. Beside them: the item's ID,
// name, layer and nearest objects, and the converted scene's size and
// SHA-256, which tell an unedited scene from an edited one.
#ifndef STANDIN_SCENEFILE_RESTORE_RECORD_H
#define STANDIN_SCENEFILE_RESTORE_RECORD_H

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene.h"
#include "scenefile/scene_file.h"
#include "scenefile/scene_loading.h"
#include "scenefile/scene_writer.h"

// The version of the record's layout; sidecars without a record are older.
constexpr int restoreRecordFormat = 2;

struct ConvertedScene {
    const SceneFile &file;
    const LoadedScene &loaded;
    const Scene &scene;
    const ConvertedLines &lines;
};

// Size and SHA-256 of the converted scene as it is written.
struct SceneDigest {
    uint64_t size = 0;
    std::string sha256;
};

SceneDigest convertedDigest(const ConvertedLines &lines);

// The word the record names an item's kind by ("object", "bone", "light",
// "camera"), which a restore matches against.
const char *kindWord(FileItemKind kind);

// Sections: each runs from a top-level item's declaration (an object's, a
// light's, a camera's; bones stand in their object's) to the next one's, or
// to the end of the file. Only declarations bound them, so that a scene and
// its conversion, which keeps every such declaration, cut the same sections.
// Their first lines, in file order.
std::vector<size_t> sectionStarts(const SceneFile &file);

// Where a change stands, as its converted lines and their context: the line
// before (unless the change begins at the item's declaration, which matches
// whatever it now says) and the line after (unless it ends the section).
// Texts without line endings.
struct LinePattern {
    bool atStart = false;
    bool atEnd = false;
    std::vector<std::string_view> lines;
};

// The places in a section's lines (texts without endings) where the
// pattern stands, each the index of its first line, in order.
std::vector<size_t> patternPlaces(const std::vector<std::string_view> &section, const LinePattern &pattern);

// Writes `"restore": {...}` (no separator before it, none after it), item
// by item as it goes.
void writeRestoreRecord(std::ostream &out, const ConvertedScene &converted, const SceneDigest &digest);

#endif
