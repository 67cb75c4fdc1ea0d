// The restore command: some objects at a time with the rest kept for later,
// items found by their written IDs, sidecars it cannot use, and outputs.
#include <gtest/gtest.h>

#include <fstream>

#include "test_scenefile_support.h"

namespace {

class RestoreCommand : public testing::Test {
protected:
    // Converts the kept scene with the options into folder/light.lws.
    std::string converted(const std::string &relative, std::vector<std::string> options) {
        std::string out = folder + "/light.lws";
        options.insert(options.begin(), {sceneFilesPath(relative), "-o", out});
        std::string report;
        EXPECT_EQ(runConvert(options, &report), 0) << report;
        return out;
    }
    std::string folder = emptyTestFolder("restore-command");
    std::string report;
};

TEST_F(RestoreCommand, SomeObjectsNowTheRestLaterGivesTheSceneBack) {
    const std::string original = fileContent(sceneFilesPath("scenes/rig_v5.lws"));
    std::string light = converted("scenes/rig_v5.lws", {"--select-all", "--prefix", "N_", "--remove-bones",
                                                         "--disable-shadows", "--remove-morph-mixer"});
    std::string half = folder + "/half.lws", full = folder + "/full.lws";
    // By the object's own name, then by a pattern over the nulls' names.
    ASSERT_EQ(runRestore({light, "-o", half, "--only", "missing"}, &report), 0) << report;
    EXPECT_NE(report.find("objects restored: 1, left for a later restore: 2"), std::string::npos) << report;
    std::string halfText = fileContent(half);
    EXPECT_NE(halfText.find("LoadObjectLayer 1 10000004 objects/missing.lwo"), std::string::npos);
    EXPECT_NE(halfText.find("AddNullObject 10000000 N_simple_cube.lwo"), std::string::npos);
    EXPECT_NE(fileContent(half + ".vacuize.json").find("\"id\": \"10000000\""), std::string::npos);
    ASSERT_EQ(runRestore({half, "-o", full, "--only-pattern", "N_simple*"}, &report), 0) << report;
    EXPECT_NE(report.find("objects restored: 2, left for a later restore: 0"), std::string::npos) << report;
    EXPECT_EQ(fileContent(full), original);
    // Nothing is left to restore: a restore again changes nothing.
    std::string again = folder + "/again.lws";
    ASSERT_EQ(runRestore({full, "-o", again}, &report), 0) << report;
    EXPECT_EQ(fileContent(again), original);
}

TEST_F(RestoreCommand, WrittenIdsFindANullRenamedAndMovedSince) {
    const std::string original = fileContent(sceneFilesPath("scenes/rig_v5.lws"));
    std::string light = converted("scenes/rig_v5.lws", {"--select", "missing", "--prefix", "N_"});
    std::string text = fileContent(light);
    // The null renamed, and its section moved before the first object's.
    size_t at = text.find("AddNullObject 10000004 N_missing.lwo\n");
    ASSERT_NE(at, std::string::npos);
    size_t end = text.find("\n\n", at) + 2;
    std::string section = text.substr(at, end - at);
    text.erase(at, end - at);
    section.replace(section.find("N_missing.lwo"), 13, "Renamed");
    text.insert(text.find("LoadObjectLayer 1 10000000"), section);
    std::ofstream(light, std::ios::binary | std::ios::trunc) << text;
    std::string full = folder + "/full.lws";
    ASSERT_EQ(runRestore({light, "-o", full}, &report), 0) << report;
    EXPECT_NE(report.find("renamed Renamed since the conversion"), std::string::npos) << report;
    std::string expected = original;
    std::string object = "LoadObjectLayer 1 10000004 objects/missing.lwo\nParentItem 10000000\nShadowOptions 2\n\n";
    expected.erase(expected.find(object), object.size());
    expected.insert(expected.find("LoadObjectLayer 1 10000000"), object);
    EXPECT_EQ(fileContent(full), expected);
}

TEST_F(RestoreCommand, SidecarsItCannotUseAndBadOutputsWriteNothing) {
    std::string light = converted("samples/LWS/move_x.lws", {"--select-all"});
    std::string out = folder + "/out.lws";
    struct Case {
        const char *name;
        std::string sidecar;  // written over the converted scene's
        std::vector<std::string> arguments;
        int exitCode;
        const char *said;
    };
    const Case cases[] = {
        {"a sidecar from before the record", "{\"items\": [{\"id\": \"10000000\", \"name\": \"simple_cube.lwo\"}]}",
         {light, "-o", out}, 1, "it names 1 converted objects and their files, but not their layers"},
        {"a record of another format", "{\"items\": [], \"restore\": {\"format\": 9}}", {light, "-o", out}, 2,
         "its record is of format 9"},
        {"a sidecar that is not JSON", "{\"items\": [", {light, "-o", out}, 2, "not a sidecar vacuize can read"},
        {"an unknown --only name", "", {light, "-o", out, "--only", "nothing"}, 1,
         "nothing: no converted object of that name is recorded"},
        {"the scene as its own output", "", {light, "-o", light}, 2, "give --in-place"},
        {"no output", "", {light}, 2, "no output named"},
    };
    const std::string kept = fileContent(light + ".vacuize.json");
    for (const Case &row : cases) {
        std::ofstream(light + ".vacuize.json", std::ios::binary | std::ios::trunc)
            << (row.sidecar.empty() ? kept : row.sidecar);
        EXPECT_EQ(runRestore(row.arguments, &report), row.exitCode) << row.name << "\n" << report;
        EXPECT_NE(report.find(row.said), std::string::npos) << row.name << "\n" << report;
        EXPECT_FALSE(fileExists(out)) << row.name;
    }
}

TEST_F(RestoreCommand, InPlaceReplacesTheSceneAndItsSidecar) {
    const std::string original = fileContent(sceneFilesPath("scenes/bones_v3.lws"));
    std::string light = converted("scenes/bones_v3.lws", {"--remove-bones"});
    ASSERT_EQ(runRestore({light, "--in-place"}, &report), 0) << report;
    EXPECT_EQ(fileContent(light), original);
    // The sidecar beside it records nothing more to restore.
    EXPECT_NE(fileContent(light + ".vacuize.json").find("\"sections\": []"), std::string::npos);
}

}  // namespace
