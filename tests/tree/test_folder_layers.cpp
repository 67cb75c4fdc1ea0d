// Folders depend one way, as the README's Folders block lists their uses:
// each check is shown failing on a small tree of its own, and the tree
// itself passes them all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "folder_layers.h"

namespace {

namespace fs = std::filesystem;

// The scene entry runs over two lines, so its uses must be found on the continuation line. The
// indented line under the later heading looks like an entry but lies outside the Folders block.
const char fixtureReadme[] = R"(# A tree

## Folders

```
host/             the host
  platform/       system calls; uses no other folder
  core/           its core
    record/       the record; uses platform/
    scene/        the scene, on
                  the record; uses record/
```

## After

  other/          not an entry; uses platform/
)";

// host/platform and host/core/{record,scene}, each using the one before, as listed.
const std::map<std::string, std::string> fixtureFiles = {
    {"host/platform/files.h", "#include <string>\n"},
    {"host/platform/files.cpp", "#include <unistd.h>\n#include \"platform/files.h\"\nint f = open(\"x\", 0);\n"},
    {"host/core/record/record.h", "#include \"platform/files.h\"\n"},
    {"host/core/scene/scene.h", "#include <vector>\n"},
    {"host/core/scene/scene.cpp",
     "#include \"record/record.h\"\n#include \"scene/scene.h\"\n#include \"nlohmann/json.hpp\"\n"
     "// the system (fopen( is no call in a comment)\n"},
};

// Writes the fixture files, with the changes laid over them, into a temporary folder and returns
// its path. A change whose path is already in fixtureFiles replaces that file; a new path adds
// one. The process ID in the name keeps test processes that run side by side apart.
std::string fixtureTree(const std::string &name, const std::map<std::string, std::string> &changes,
                        const std::string &readme) {
    const fs::path root = fs::path(::testing::TempDir()) / ("folder-layers-" + name + "-" + std::to_string(getpid()));
    // A file left from an earlier run under the same name would otherwise count as a source of
    // this tree.
    fs::remove_all(root);
    std::map<std::string, std::string> files = fixtureFiles;
    for (const auto &[path, text] : changes) files[path] = text;
    files["README.md"] = readme;
    for (const auto &[path, text] : files) {
        // README.md has no folder of its own, so its parent is the root itself.
        fs::create_directories((root / path).parent_path());
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
        // statement, so the text is on disk before the tree is read.
        std::ofstream(root / path, std::ios::binary) << text;
    }
    return root.string();
}

// Puts each fault on a line of its own, so one comparison covers text, number and order, and a
// mismatch prints both lists in full. No faults give an empty string.
std::string joined(const std::vector<std::string> &faults) {
    std::string text;
    for (const std::string &fault : faults) text += fault + "\n";
    return text;
}

TEST(FolderLayers, EachCheckFailsOnATreeThatBreaksIt) {
    const std::string onlyPlatform = ", which reaches the system; only host/platform/ may";
    struct Case {
        const char *name;
        std::map<std::string, std::string> changes;
        std::string readme;
        std::vector<std::string> faults;
    };
    // The first case leaves the fixture as it is and expects silence, so the faults of the other
    // cases come from their changes. An include up a layer gives two faults, the unlisted use and
    // the cycle it closes. The replace call swaps the 12 characters of "uses record/", which first
    // occur in the scene's entry.
    const Case cases[] = {
        {"as-listed", {}, fixtureReadme, {}},
        {"up-a-layer",
         {{"host/core/record/up.cpp", "#include \"scene/scene.h\"\n"}},
         fixtureReadme,
         {"host/core/record/up.cpp:1 includes scene/scene.h, which the README does not list among the uses of "
          "host/core/record/ (platform/)",
          "the includes make a cycle between folders:\n"
          "host/core/record -> host/core/scene (host/core/record/up.cpp:1 includes scene/scene.h)\n"
          "host/core/scene -> host/core/record (host/core/scene/scene.cpp:1 includes record/record.h)\n"}},
        {"across-a-layer",
         {{"host/core/scene/skip.cpp", "\n  #  include \"platform/files.h\"\n"}},
         fixtureReadme,
         {"host/core/scene/skip.cpp:2 includes platform/files.h, which the README does not list among the uses of "
          "host/core/scene/ (record/)"}},
        {"unlisted-folder",
         {{"host/core/extra/extra.cpp", "#include \"record/record.h\"\n"}},
         fixtureReadme,
         {"host/core/extra/ holds sources (host/core/extra/extra.cpp), but the README's Folders block has no "
          "entry for it"}},
        {"use-never-included",
         {},
         std::string(fixtureReadme).replace(std::string(fixtureReadme).find("uses record/"), 12,
                                            "uses record/, platform/"),
         {"the README lists platform/ as a use of host/core/scene/, but no file there includes it"}},
        {"system-headers",
         {{"host/core/scene/disk.cpp", "#include <fstream>\n#include <sys/stat.h>\n#include <Windows.h>\n"}},
         fixtureReadme,
         {"host/core/scene/disk.cpp:1 includes <fstream>" + onlyPlatform,
          "host/core/scene/disk.cpp:2 includes <sys/stat.h>" + onlyPlatform,
          "host/core/scene/disk.cpp:3 includes <Windows.h>" + onlyPlatform}},
        {"file-opened",
         {{"host/core/scene/open.cpp", "#include <cstdio>\nFILE *file = std::fopen(\"x\", \"r\");\n"}},
         fixtureReadme,
         {"host/core/scene/open.cpp:2 calls fopen" + onlyPlatform}},
        {"encoder-with-files",
         {{"host/core/scene/png.cpp", "#include <stb/stb_image_write.h>\n"}},
         fixtureReadme,
         {"host/core/scene/png.cpp:1 includes <stb/stb_image_write.h>" + onlyPlatform}},
        {"encoder-into-memory",
         {{"host/core/scene/png.cpp", "#define STBI_WRITE_NO_STDIO\n#include <stb/stb_image_write.h>\n"}},
         fixtureReadme,
         {}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the tree is removed and the remaining
    // cases still run.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = fixtureTree(c.name, c.changes, c.readme);
        EXPECT_EQ(joined(layerFaults(root)), joined(c.faults));
        fs::remove_all(root);
    }
}

TEST(FolderLayers, CycleIsNamedWithTheIncludesThatMakeIt) {
    struct Case {
        const char *what;
        std::vector<FolderInclude> includes;
        std::string cycle;
    };
    // In the first case a reaches c both directly and through b, which is no cycle. In the last, x
    // leads into the cycle without being part of it, so the expected text starts at a and leaves x
    // out.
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

TEST(FolderLayers, TheTreeKeepsTheLayersTheReadmeLists) {
    std::ifstream file(std::string(VACUIZE_SOURCE_DIR) + "/README.md", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::map<std::string, std::set<std::string>> uses = listedFolderUses(readme);
    // The reader sees the README's block: the scene uses the record and the host's interface.
    ASSERT_EQ(uses.count("host/core/scene"), 1u);
    // The names are compared without the slash that follows them in the README. The assertion
    // before this stops the test when the entry is missing, where at() would throw.
    EXPECT_EQ(uses.at("host/core/scene"), (std::set<std::string>{"record", "abi"}));
    EXPECT_EQ(joined(layerFaults(VACUIZE_SOURCE_DIR)), "");
}

}  // namespace
