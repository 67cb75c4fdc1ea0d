// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The converted scene's text: every line of the file as it was, except the
// lines of what the run changed. A replaced object's declaration becomes a
// null's (its ID kept) and its mesh-only lines go; changed shadow options and
// parents are written anew; removed bones and displacement servers go, and
// the servers after a removed one are numbered on.
#ifndef STANDIN_SCENEFILE_SCENE_WRITER_H
#define STANDIN_SCENEFILE_SCENE_WRITER_H

#include <ostream>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scenefile/scene_file.h"
#include "scenefile/scene_loading.h"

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
