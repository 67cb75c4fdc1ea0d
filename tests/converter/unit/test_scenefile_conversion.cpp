// Converting each kept scene with the real module gives exactly the scene
// and sidecar kept by hand in tests/converter/scenefiles/expected/, and the converted
// scene reads back: the converted objects are nulls with the new names,
// every other item is as before and every parent exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "scenefile/convert_command.h"
#include "scenefile/scene_loading.h"
#include "scenefile/scene_reader.h"
#include "test_scenefile_support.h"
#include "transcript/transcript.h"

namespace {

// One line of cases.tsv. The name is also the file name of the expected scene and sidecar, so it
// has to be unique among the cases.
struct ConversionCase {
    std::string name;
    std::string scene;  // below tests/converter/scenefiles/
    std::vector<std::string> arguments;
};

// An empty field between two tabs is kept, but a tab at the end adds none: "a\t\tb" gives three
// fields, "a\t" gives one and an empty line gives none.
std::vector<std::string> tabFields(const std::string &line) {
    std::vector<std::string> fields;
    std::istringstream input(line);
    std::string field;
    while (std::getline(input, field, '\t')) fields.push_back(field);
    return fields;
}

// The first field is the name, the second the scene and the rest the arguments, one to a field.
// "x\ts.lws\t--prefix\tN_" gives the case x for s.lws with the arguments --prefix and N_.
std::vector<ConversionCase> conversionCases() {
    std::vector<ConversionCase> cases;
    std::istringstream input(fileContent(sceneFilesPath("cases.tsv")));
    std::string line;
    while (std::getline(input, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = tabFields(line);
        // A line needs at least two fields, the name and the scene; arguments may be absent, which
        // leaves the list empty.
        cases.push_back({fields[0], fields[1], std::vector<std::string>(fields.begin() + 2, fields.end())});
    }
    return cases;
}

// The value is the argument after the first place where the option stands. An absent option, or
// one that comes last without a value, gives an empty text, which works as "no prefix" in the
// expected names.
std::string optionValue(const std::vector<std::string> &arguments, const std::string &option) {
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == option) return arguments[i + 1];
    }
    return "";
}

// Where each item of the scene went in the converted one (-1: removed).
// Objects, lights and cameras keep their IDs; bones, whose IDs up to version
// 3 are their places among their object's bones, are found by object and name.
std::vector<int> itemsAfter(const SceneFile &before, const SceneFile &after) {
    std::map<std::pair<uint32_t, std::string>, int> found;
    for (size_t i = 0; i < after.items.size(); ++i) {
        const FileItem &item = after.items[i];
        bool isBone = item.kind == FileItemKind::Bone;
        // A bone's key is its object's ID and its own name, any other item's key its own ID and an
        // empty name. Two bones of one object with the same name would share a key, and the later
        // place would stay.
        found[{isBone ? after.items[item.owner].id : item.id, isBone ? std::string(after.nameOf(item)) : ""}] =
            static_cast<int>(i);
    }
    std::vector<int> places;
    for (const FileItem &item : before.items) {
        bool isBone = item.kind == FileItemKind::Bone;
        auto place = found.find({isBone ? before.items[item.owner].id : item.id, isBone ? std::string(before.nameOf(item)) : ""});
        places.push_back(place == found.end() ? -1 : place->second);
    }
    return places;
}

// Compares the scene before and after item by item, using the places from itemsAfter. It checks
// the meaning of the output independently of the files kept by hand.
void expectReadsBack(const ConversionCase &entry, const std::string &output) {
    SceneFile before = readSceneFile(sceneFilesPath(entry.scene));
    SceneFile after = readSceneFile(output);  // refuses a parent that does not exist
    Scene standin;
    LoadedScene loaded = loadIntoScene(after, {sceneFilesPath(), ""}, standin);
    // Loading gives an ID for each item of the file, so a smaller number would mean that an item
    // was dropped on the way.
    EXPECT_EQ(loaded.itemIds.size(), after.items.size());

    std::vector<int> places = itemsAfter(before, after);
    std::string prefix = optionValue(entry.arguments, "--prefix");
    std::string suffix = optionValue(entry.arguments, "--suffix");
    for (size_t i = 0; i < before.items.size(); ++i) {
        const FileItem &old = before.items[i];
        SCOPED_TRACE("item " + fileIdText(old.id));
        if (places[i] < 0) {
            EXPECT_EQ(old.kind, FileItemKind::Bone) << "only bones go";
            continue;
        }
        const FileItem &now = after.items[places[i]];
        // A removed parent hands its children to its own parent.
        int parent = old.parent;
        while (parent >= 0 && places[parent] < 0) parent = before.items[parent].parent;
        // The parents are indices into each file's own items, so the old one is translated through
        // places. If item 5 hung on bone 4, bone 4 on object 2 and the bone is gone, the loop
        // climbs to 2 and the new parent must be places[2].
        EXPECT_EQ(now.parent, parent < 0 ? -1 : places[parent]);
        std::string nameNow(after.nameOf(now)), oldName(before.nameOf(old));
        // An object that became a null takes its name from the file name of its old path, not from
        // the whole path.
        if (old.kind == FileItemKind::LoadedObject && now.kind == FileItemKind::NullObject) {
            EXPECT_EQ(nameNow, prefix + pathFileName(std::string(before.pathOf(old))) + suffix);
        } else if (old.kind == FileItemKind::NullObject && nameNow != oldName) {
            // A null that was selected is only renamed. The changed name is what tells it from the
            // untouched nulls, which fall to the last branch and must be the same in kind, name
            // and path.
            EXPECT_EQ(nameNow, prefix + oldName + suffix);
        } else {
            EXPECT_EQ(now.kind, old.kind);
            EXPECT_EQ(nameNow, oldName);
            EXPECT_EQ(after.pathOf(now), before.pathOf(old));
        }
    }
}

TEST(SceneFileConversion, EveryCaseGivesTheSceneAndSidecarKeptByHand) {
    std::vector<ConversionCase> cases = conversionCases();
    ASSERT_FALSE(cases.empty());
    // The cases share this folder and write under their own names, so two cases of the same name
    // would overwrite each other.
    std::string folder = emptyTestFolder("conversion");
    for (const ConversionCase &entry : cases) {
        SCOPED_TRACE(entry.name);
        std::string output = folder + "/" + entry.name + ".lws";
        std::vector<std::string> arguments = {sceneFilesPath(entry.scene), "-o", output};
        for (size_t i = 0; i < entry.arguments.size(); ++i) {
            // The table gives the --content folder relative to the scene files, so the argument
            // after that option is made a full path. The others go through as they are.
            bool isFolder = i > 0 && entry.arguments[i - 1] == "--content";
            arguments.push_back(isFolder ? sceneFilesPath(entry.arguments[i]) : entry.arguments[i]);
        }
        std::string report;
        ASSERT_EQ(runConvert(arguments, &report), 0) << report;
        // The summary counts exactly the objects the sidecar lists.
        size_t counted = report.find("objects converted: ");
        ASSERT_NE(counted, std::string::npos) << report;
        bool namesStored = std::find(entry.arguments.begin(), entry.arguments.end(), "--no-original-names") ==
                           entry.arguments.end();
        // The comparison counts the stored names in the sidecar, so it has no basis when the case
        // asks for them to be left out.
        if (namesStored) {
            size_t listed = 0;
            std::string sidecar = fileContent(output + ".vacuize.json");
            // Stepping on by one after each match keeps find from returning the same place again.
            for (size_t at = 0; (at = sidecar.find("\"originalFile\"", at)) != std::string::npos; ++at) ++listed;
            // 19 is the length of "objects converted: ", so the text starts at the number, and
            // stoul stops at the comma behind it: "2, nulls" gives 2.
            EXPECT_EQ(std::stoul(report.substr(counted + 19)), listed) << report;
        }
        std::string expected = sceneFilesPath("expected/" + entry.name + ".lws");
        // Compared byte for byte, line endings and blanks included. A wanted change of the output
        // therefore means changing the expected files too.
        EXPECT_EQ(fileContent(output), fileContent(expected));
        EXPECT_EQ(fileContent(output + ".vacuize.json"), fileContent(expected + ".vacuize.json"));
        expectReadsBack(entry, output);
    }
}

// Covers no arguments at all, an unknown option, two ways of selecting that exclude each other,
// and a module that cannot be used.
TEST(SceneFileConversion, ABadCommandLineExitsWith2) {
    EXPECT_EQ(runConvert({}), 2);
    EXPECT_EQ(runConvert({sceneFilesPath("scenes/old_v1.lws"), "--no-such-option"}), 2);
    EXPECT_EQ(runConvert({sceneFilesPath("scenes/old_v1.lws"), "--select", "Pivot", "--select-all"}), 2);
    std::string report;
    // The object file exists but is no module that can be loaded, so the run has to fail at that
    // step with a message of its own and not as a missing file.
    EXPECT_EQ(runConvert({sceneFilesPath("scenes/old_v1.lws"), "--dry-run", "--select", "Pivot", "--module",
                              sceneFilesPath("samples/LWS/simple_cube.lwo")},
                             &report),
              2);
    EXPECT_NE(report.find("cannot use the module"), std::string::npos) << report;
    // Asking for help is not a mistake, so it exits with 0 although no scene is given.
    EXPECT_EQ(runConvert({"--help"}, &report), 0);
    for (const char *words : {"--remove-morph-mixer", "Defaults:", "Exit codes", "Example:", "--output-dir",
                              "--jobs", "--in-place", "--dry-run", "--check"}) {
        EXPECT_NE(report.find(words), std::string::npos) << words << ":\n" << report;
    }
}

// A dry run only reports; the panels' pictures are there on request.
TEST(SceneFileConversion, PicturesOfTheFormAndTheProgressPanel) {
    std::string folder = emptyTestFolder("report-only");
    EXPECT_EQ(runConvert({sceneFilesPath("samples/geometry/ballcone.lws"), "--dry-run", "--select-all", "--pictures",
                              folder}),
              0);
    std::vector<std::string> pictures;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) pictures.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Sorting puts "convert-form1-" before
    // "convert-panel1-", which the two checks below depend on.
    std::sort(pictures.begin(), pictures.end());
    ASSERT_EQ(pictures.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the name
    // and leaves the rest open.
    EXPECT_EQ(pictures[0].rfind("convert-form1-", 0), 0u) << pictures[0];
    EXPECT_EQ(pictures[1].rfind("convert-panel1-", 0), 0u) << pictures[1];
}

}  // namespace
