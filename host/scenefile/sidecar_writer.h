// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The sidecar OUT.lws.vacuize.json: the "OriginalItem" tags the run wrote,
// since no scene keyword for item tags is known. Per tagged item: the file's
// item ID, the item's name in the converted scene, the original object file
// and whether it had geometry.
#ifndef STANDIN_SCENEFILE_SIDECAR_WRITER_H
#define STANDIN_SCENEFILE_SIDECAR_WRITER_H

#include <string>

#include "scene/scene.h"
#include "scenefile/scene_file.h"
#include "scenefile/scene_loading.h"

// The sidecar's file name for a scene written to scenePath.
std::string sidecarPath(const std::string &scenePath);

// Texts that are not UTF-8 are taken byte by byte as Latin-1.
std::string sidecarText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene);

#endif
