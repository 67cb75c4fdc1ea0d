// The layers of the tree's folders, read from the tree itself: the include
// lines of every source, and the "uses" lists of the README's Folders block.
#ifndef VACUIZE_TEST_FOLDER_LAYERS_H
#define VACUIZE_TEST_FOLDER_LAYERS_H

#include <map>
#include <set>
#include <string>
#include <vector>

// One `#include "folder/file.h"` line between two folders of the tree.
struct FolderInclude {
    std::string from;   // "host/core/scene"
    std::string to;     // "host/core/record"
    std::string where;  // "host/core/scene/scene.cpp:4 includes record/transcript.h"
};

// The folders of the README's Folders block by their paths ("host/core/record"),
// each with the names listed after its "uses" ("abi", "platform").
std::map<std::string, std::set<std::string>> listedFolderUses(const std::string &readme);

// The first cycle found, as "a -> b (where)" lines; empty when the folders
// depend one way.
std::string folderCycle(const std::vector<FolderInclude> &includes);

// Everything the tree at root does against its layers, one sentence each
// naming the file and line: sources in a folder the README does not list,
// includes of a folder not listed after "uses", listed uses never included,
// a cycle, and outside host/platform/ a system header or a file opened.
std::vector<std::string> layerFaults(const std::string &root);

#endif
