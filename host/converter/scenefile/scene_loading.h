// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Filling the stand-in's scene from a scene file. The stand-in numbers its
// items itself; itemIds keeps, per file item, the stand-in's ID beside the
// file's own, so nothing in the stand-in's scene needs to know the file.
// What the loading keeps beside is what a run cannot be read from the scene
// afterwards: which items loaded a file, and the servers they started with.
#ifndef STANDIN_SCENEFILE_SCENE_LOADING_H
#define STANDIN_SCENEFILE_SCENE_LOADING_H

#include <string>
#include <vector>

#include "scene/scene.h"
#include "scenefile/scene_file.h"

struct ObjectLookup {
    std::string sceneFolder;
    std::string contentFolder;  // empty: none
};

struct LoadedScene {
    const SceneFile *file = nullptr;  // the file loaded, which outlives this
    // Per file item, in file order. The scene numbers the items it makes
    // one after the other, so an ID's place is its distance from the first.
    std::vector<ItemId> itemIds;
    std::vector<bool> loadedObject;  // per file item: it loads an object file
    // The file items that started with DisplacementHandler servers, in
    // order; the servers are the file's.
    std::vector<int> itemsWithServers;
    std::vector<std::string> warnings;  // object files that could not be counted, each once

    int fileItem(ItemId id) const;  // -1 for none
};

// Creates the items in file order, then links the parents. Points and
// polygons come from the object files; an object whose file cannot be
// counted gets one polygon (it counts as having geometry) and a warning.
LoadedScene loadIntoScene(const SceneFile &file, const ObjectLookup &lookup, Scene &scene);

#endif
