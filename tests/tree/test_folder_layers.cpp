// Folders depend one way: no chain of `#include "folder/file.h"` lines leads
// from a folder back to itself. Only the include lines are read, so the check
// costs nothing to keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One include line: the folder of the file that has it and the folder it names.
struct FolderInclude {
    std::string from;
    std::string to;
    std::string where;  // "host/scene/scene.cpp includes session/transcript.h"
};

// An included "folder/file.h" is found below src/ or host/, as the builds'
// include paths find it.
std::string includedFolder(const fs::path &root, const std::string &folder) {
    for (const char *top : {"src", "host"}) {
        if (fs::is_directory(root / top / folder)) return std::string(top) + "/" + folder;
    }
    return "";
}

std::vector<FolderInclude> folderIncludes(const fs::path &root) {
    static const std::regex includeLine(R"re(^\s*#\s*include\s+"(([A-Za-z0-9_]+)/[A-Za-z0-9_.]+)")re");
    std::vector<FolderInclude> includes;
    for (const char *top : {"src", "host", "tests"}) {
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            const fs::path relative = fs::relative(entry.path(), root);
            auto part = relative.begin();
            const std::string top = part->string();
            const std::string from = top + "/" + (++part)->string();
            std::ifstream file(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(file, line)) {
                if (!std::regex_search(line, match, includeLine)) continue;
                const std::string to = includedFolder(root, match[2]);
                if (to.empty() || to == from) continue;
                includes.push_back({from, to, relative.generic_string() + " includes " + match[1].str()});
            }
        }
    }
    return includes;
}

// The first cycle found, as "a -> b -> a" with the include line behind each
// step; empty when the folders depend one way.
std::string folderCycle(const std::vector<FolderInclude> &includes) {
    std::map<std::string, std::map<std::string, std::string>> uses;
    for (const FolderInclude &include : includes) uses[include.from].emplace(include.to, include.where);
    std::map<std::string, int> state;  // 1 on the current path, 2 finished
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string &)> visit = [&](const std::string &folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const auto &[next, where] : uses[folder]) {
            if (state[next] == 1) {
                auto start = std::find(path.begin(), path.end(), next);
                for (auto step = start; step != path.end(); ++step) {
                    const std::string &after = step + 1 == path.end() ? next : *(step + 1);
                    cycle += *step + " -> " + after + " (" + uses[*step][after] + ")\n";
                }
                return true;
            }
            if (state[next] == 0 && visit(next)) return true;
        }
        path.pop_back();
        state[folder] = 2;
        return false;
    };
    for (const auto &entry : uses) {
        if (state[entry.first] == 0 && visit(entry.first)) return cycle;
    }
    return "";
}

TEST(FolderLayers, CycleIsNamedWithTheIncludesThatMakeIt) {
    struct Case {
        const char *what;
        std::vector<FolderInclude> includes;
        std::string cycle;
    };
    const Case cases[] = {
        {"one way", {{"a", "b", "a.h"}, {"b", "c", "b.h"}, {"a", "c", "a.cpp"}}, ""},
        {"two folders", {{"a", "b", "a.h"}, {"b", "a", "b.cpp"}}, "a -> b (a.h)\nb -> a (b.cpp)\n"},
        {"three folders",
         {{"x", "a", "x.h"}, {"a", "b", "a.h"}, {"b", "c", "b.h"}, {"c", "a", "c.cpp"}},
         "a -> b (a.h)\nb -> c (b.h)\nc -> a (c.cpp)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(folderCycle(c.includes), c.cycle);
    }
}

TEST(FolderLayers, SourceFoldersIncludeEachOtherOneWay) {
    const std::vector<FolderInclude> includes = folderIncludes(VACUIZE_SOURCE_DIR);
    // The reader sees the tree: the stand-in's scene services include the plug-in's interface.
    ASSERT_FALSE(includes.empty());
    const std::string cycle = folderCycle(includes);
    EXPECT_TRUE(cycle.empty()) << "an include makes a cycle between folders:\n" << cycle;
}

}  // namespace
