// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// What the converter says when a selection does not do what was meant: a
// name the scene lacks, with the names it has that come closest, and a
// null whose objects below it stay as they are without --descendants.
#ifndef VACUIZE_SCENEFILE_SELECTION_HINTS_H
#define VACUIZE_SCENEFILE_SELECTION_HINTS_H

#include <string>
#include <vector>

#include "scenefile/scene_file.h"

// "--select NAME: no item of the scene has that name; the closest: ...".
std::string unknownNameProblem(const SceneFile &file, const std::string &name);

// The loaded objects anywhere below the file items, the items themselves
// left out.
size_t loadedObjectsBelow(const SceneFile &file, const std::vector<int> &items);

// A hint to give --descendants when the selected items have loaded objects
// below them; "" when they have none.
std::string descendantsHint(const SceneFile &file, const std::vector<int> &selected);

#endif
