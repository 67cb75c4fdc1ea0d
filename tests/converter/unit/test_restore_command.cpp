// The restore command: some objects at a time with the rest kept for later,
// items found by their written IDs, sidecars it cannot use, outputs, and
// batches in workers as convert runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "restore/restore_batch.h"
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

// Two layers of one file, converted, then edited by hand in a text editor
// (a frame range changed, a null added): the restore keeps the edits, reads
// back, and `vacuize list` shows both objects again with their file and layer.
TEST_F(RestoreCommand, AHandEditedSceneRestoredListsItsObjectsWithTheirLayers) {
    const std::string cube = sceneFilesPath("samples/LWS/simple_cube.lwo");
    const std::string original = "LWSC\n5\n\nFirstFrame 1\nLastFrame 60\n\n"
                                 "LoadObjectLayer 1 10000000 " + cube + "\nShadowOptions 7\n\n"
                                 "LoadObjectLayer 2 10000001 " + cube + "\nParentItem 10000000\nShadowOptions 7\n\n"
                                 "AmbientColor 1 1 1\n";
    const std::string scene = folder + "/two_layers.lws", light = folder + "/light.lws";
    std::ofstream(scene, std::ios::binary) << original;
    ASSERT_EQ(runConvert({scene, "-o", light, "--select-all", "--disable-shadows", "--prefix", "N_"}, &report), 0)
        << report;
    std::string text = fileContent(light);
    const std::string added = "AddNullObject 10000002 Marker\nShadowOptions 7\n\n";
    ASSERT_NE(text.find("LastFrame 60\n"), std::string::npos) << text;
    text.replace(text.find("LastFrame 60\n"), 13, "LastFrame 90\n");
    text.insert(text.find("AmbientColor"), added);
    std::ofstream(light, std::ios::binary | std::ios::trunc) << text;

    const std::string full = folder + "/full.lws";
    ASSERT_EQ(runRestore({light, "-o", full}, &report), 0) << report;
    std::string expected = original;
    expected.replace(expected.find("LastFrame 60\n"), 13, "LastFrame 90\n");
    expected.insert(expected.find("AmbientColor"), added);
    EXPECT_EQ(fileContent(full), expected);

    std::string listing;
    ASSERT_EQ(runVacuizeProgram({"list", "--json", full}, &listing), 0) << listing;
    std::vector<nlohmann::json> rows;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) rows.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(rows.size(), 3u) << listing;
    for (int layer : {1, 2}) {
        const nlohmann::json &row = rows[static_cast<size_t>(layer - 1)];
        EXPECT_EQ(row["type"], "object") << row;
        EXPECT_EQ(row["name"], "simple_cube") << row;
        EXPECT_EQ(row["file"], cube) << row;
        EXPECT_EQ(row["layer"], std::to_string(layer)) << row;
        EXPECT_EQ(row["found"], true) << row;
    }
    EXPECT_EQ(rows[1]["parent"], "10000000");
    EXPECT_EQ(rows[2]["name"], "Marker");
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

// Scenes in folders of their own and scenes named like options (given after
// --, as `vacuize restore -- *` gives them), each restored by a worker into
// the mirrored output folder; one whose sidecar has no record is refused
// alone, and the batch ends with its exit code. Then in two shares.
TEST_F(RestoreCommand, ABatchRestoresEachSceneInAWorkerOfItsOwn) {
    namespace fs = std::filesystem;
    const std::vector<std::string> originals = {"scenes/rig_v5.lws", "scenes/bones_v3.lws"};
    const std::vector<std::string> scenes = {"a/s.lws", "b/s.lws", "--only=x.lws", "-o", "--worker", "c/s.lws"};
    std::string light = folder + "/light";
    for (const char *sub : {"/a", "/b", "/c"}) fs::create_directories(light + sub);
    for (size_t k = 0; k < scenes.size(); ++k) {
        std::string made = converted(originals[k % 2], {"--select-all", "--prefix", "N_", "--remove-bones"});
        fs::rename(made, light + "/" + scenes[k]);
        fs::rename(made + ".vacuize.json", light + "/" + scenes[k] + ".vacuize.json");
    }
    std::ofstream(light + "/c/s.lws.vacuize.json", std::ios::trunc) << "{\"items\": []}\n";
    std::vector<std::string> line = {"restore", "--output-dir", folder + "/full", "--jobs", "2", "--"};
    line.insert(line.end(), scenes.begin(), scenes.end());
    ASSERT_EQ(runProgram(VACUIZE_PATH, line, &report, light), 1) << report;
    for (size_t k = 0; k + 1 < scenes.size(); ++k) {
        EXPECT_EQ(fileContent(folder + "/full/" + scenes[k]), fileContent(sceneFilesPath(originals[k % 2])))
            << scenes[k] << "\n" << report;
    }
    EXPECT_FALSE(fileExists(folder + "/full/c/s.lws"));
    for (const char *said : {"c/s.lws: the sidecar was written by a vacuize that kept no record",
                             "c/s.lws: failed (exit 1, refused); nothing written",
                             "a/s.lws: objects restored: 3, left for a later restore: 0, deleted since: 0; wrote ",
                             "total: 6 scenes, 5 done (0 up to date), 1 failed; objects restored: 11,"}) {
        EXPECT_NE(report.find(said), std::string::npos) << said << "\n" << report;
    }
    // Two shares of the same list restore each scene once between them.
    fs::remove_all(folder + "/full");
    size_t said = 0;
    for (const char *shard : {"--shard=1/2", "--shard=2/2"}) {
        std::vector<std::string> share = {"restore", "--output-dir", folder + "/full", shard, "--"};
        share.insert(share.end(), scenes.begin(), scenes.end() - 1);
        ASSERT_EQ(runProgram(VACUIZE_PATH, share, &report, light), 0) << report;
        for (size_t at = 0; (at = report.find("; wrote ", at)) != std::string::npos; ++at) ++said;
    }
    EXPECT_EQ(said, scenes.size() - 1);
    for (size_t k = 0; k + 1 < scenes.size(); ++k) EXPECT_TRUE(fileExists(folder + "/full/" + scenes[k])) << scenes[k];
}

// What the batch makes of restore's workers: a scene restored with a null
// deleted since, one refused by name, and one whose worker ended without
// its summary (crashed), each a --json line of its own and a line for people.
TEST_F(RestoreCommand, ABatchTellsEachWorkersOutcome) {
    struct Row {
        const char *scene;
        const char *worker;  // the worker's script
        const char *status;
        int exitCode;
        const char *said;
    };
    const Row rows[] = {
        {"kept.lws", "echo 'note N_box: deleted since the conversion; skipped'; echo 'deleted N_box'; "
                     "echo 'summary restored 2 1'",
         "restored", 0, "kept.lws: objects restored: 2, left for a later restore: 1, deleted since: 1; wrote out/kept.lws"},
        {"refused.lws", "echo 'refusal N_cone: cannot be found without doubt'; exit 1", "failed", 1,
         "refused.lws: failed (exit 1, refused); nothing written"},
        {"crashed.lws", "echo 'summary restored'; echo 'progress 5'", "failed", 3,
         "crashed.lws: failed (exit 3, crashed)"},
    };
    std::vector<BatchScene> scenes;
    for (const Row &row : rows) {
        scenes.push_back({row.scene, std::string("out/") + row.scene, {"/bin/sh", "-c", row.worker}});
    }
    std::ostringstream out, errors;
    EXPECT_EQ(runSceneBatch(scenes, restoreBatchKind(), 2, false, out, errors, {true, false}), CONVERT_CRASHED);
    std::istringstream lines(out.str());
    std::map<std::string, nlohmann::json> results;
    for (std::string text; std::getline(lines, text);) {
        nlohmann::json result = nlohmann::json::parse(text);
        results[result["input"]] = result;
    }
    for (const Row &row : rows) {
        nlohmann::json result = results[row.scene];
        EXPECT_EQ(result["status"], row.status) << row.scene << "\n" << out.str();
        EXPECT_EQ(result["exitCode"], row.exitCode) << row.scene;
        EXPECT_NE(errors.str().find(row.said), std::string::npos) << row.said << "\n" << errors.str();
    }
    EXPECT_EQ(results["kept.lws"]["deleted"], nlohmann::json::array({"N_box"}));
    EXPECT_EQ(results["kept.lws"]["counts"]["deletedSkipped"], 1);
    EXPECT_EQ(results["kept.lws"]["warnings"].size(), 1u);
    EXPECT_EQ(results["refused.lws"]["refusals"], nlohmann::json::array({"N_cone: cannot be found without doubt"}));
    EXPECT_NE(errors.str().find("total: 3 scenes, 1 done (0 up to date), 2 failed; objects restored: 2,"),
              std::string::npos)
        << errors.str();
}

// Run again, a restore whose output pair was made from the same scene, the
// same sidecar and the same choice leaves it alone; anything else restores.
TEST_F(RestoreCommand, ARestoreRunAgainIsUpToDateOnlyForTheSameInputs) {
    std::string light = converted("scenes/rig_v5.lws", {"--select-all", "--prefix", "N_"});
    std::string full = folder + "/full.lws";
    struct Row {
        const char *name;
        std::vector<std::string> more;  // after the scene and -o
        bool sidecarEdited;             // a blank added to the input's sidecar first
        bool upToDate;
    };
    const Row rows[] = {
        {"the same again", {}, false, true},
        {"--force", {"--force"}, false, false},
        {"another choice", {"--only", "missing"}, false, false},
        {"that choice again", {"--only", "missing"}, false, true},
        {"the input's sidecar changed", {"--only", "missing"}, true, false},
    };
    ASSERT_EQ(runRestore({light, "-o", full}, &report), 0) << report;
    for (const Row &row : rows) {
        if (row.sidecarEdited) std::ofstream(light + ".vacuize.json", std::ios::app) << " ";
        std::vector<std::string> line = {light, "-o", full};
        line.insert(line.end(), row.more.begin(), row.more.end());
        ASSERT_EQ(runRestore(line, &report), 0) << row.name << "\n" << report;
        EXPECT_EQ(report.find("up to date: " + full) != std::string::npos, row.upToDate) << row.name << "\n" << report;
    }
}

}  // namespace
