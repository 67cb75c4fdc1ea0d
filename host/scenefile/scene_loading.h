// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Filling the stand-in's scene from a scene file. The stand-in numbers its
// items itself; itemIds keeps, per file item, the stand-in's ID beside the
// file's own, so nothing in the stand-in's scene needs to know the file.
#ifndef STANDIN_SCENEFILE_SCENE_LOADING_H
#define STANDIN_SCENEFILE_SCENE_LOADING_H

#include <string>
#include <unordered_map>
#include <vector>

#include "scene/scene.h"
#include "scenefile/scene_file.h"

struct ObjectLookup {
    std::string sceneFolder;
    std::string contentFolder;  // empty: none
};

struct LoadedScene {
    std::vector<ItemId> itemIds;  // per file item, in file order
    std::unordered_map<ItemId, int> fileItemOf;
    std::vector<std::string> warnings;  // object files that could not be counted

    int fileItem(ItemId id) const;  // -1 for none
};

// Creates the items in file order, then links the parents. Points and
// polygons come from the object files; an object whose file cannot be
// counted gets one polygon (it counts as having geometry) and a warning.
LoadedScene loadIntoScene(const SceneFile &file, const ObjectLookup &lookup, Scene &scene);

#endif
