// A batch's plumbing: what the call says reaches every worker (--in-place,
// --content), never more workers than --jobs live at once, no output that
// replaces another scene of the call, output names as the scenes write them,
// and a picture folder of its own for each scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenefile/convert_batch.h"
#include "test_scenefile_support.h"

namespace {

namespace fs = std::filesystem;

// Two copies of a one-object scene in folders of their own, its object file
// in a content folder only.
struct BatchWorkspace {
    explicit BatchWorkspace(const std::string &name) : folder(emptyTestFolder(name)) {
        for (const char *sub : {"/a", "/b", "/content", "/out"}) fs::create_directory(folder + sub);
        fs::copy_file(sceneFilesPath("samples/LWS/simple_cube.lwo"), folder + "/content/simple_cube.lwo");
        for (const std::string &scene : scenes()) fs::copy_file(sceneFilesPath("samples/LWS/move_x.lws"), scene);
    }
    std::vector<std::string> scenes() const { return {folder + "/a/scene.lws", folder + "/b/scene.lws"}; }
    std::string folder;
};

TEST(SceneFileBatch, InPlaceAndContentReachEveryWorker) {
    BatchWorkspace work("batch-plumbing");
    std::vector<std::string> scenes = work.scenes();
    std::string report;
    ASSERT_EQ(runStandin({"convert", scenes[0], scenes[1], "--in-place", "--content", work.folder + "/content"}, &report),
              0)
        << report;
    EXPECT_EQ(report.find("is not found"), std::string::npos) << "each worker looked in the content folder:\n" << report;
    for (const std::string &scene : scenes) {
        EXPECT_NE(fileContent(scene).find("AddNullObject 10000000 simple_cube.lwo\n"), std::string::npos) << scene;
        EXPECT_TRUE(fileExists(scene + ".vacuize.json")) << scene;
    }
    // Without the content folder, each worker says it did not find the file.
    for (const std::string &scene : scenes) {
        fs::copy_file(sceneFilesPath("samples/LWS/move_x.lws"), scene, fs::copy_options::overwrite_existing);
    }
    ASSERT_EQ(runStandin({"convert", scenes[0], scenes[1], "--dry-run"}, &report), 0) << report;
    size_t warned = 0;
    const std::string warning = "simple_cube.lwo: the object file is not found; line 17 loads it";
    for (size_t at = 0; (at = report.find(warning, at)) != std::string::npos; at += warning.size()) ++warned;
    EXPECT_EQ(warned, scenes.size()) << report;
}

// A worker that ends with a code the converter never gives (a runtime's
// own, a shell's) crashed: the batch keeps to its exit codes 0 to 3.
TEST(SceneFileBatch, AWorkerEndingWithAnotherCodeCrashed) {
    for (int code : {4, 7, 130, 255}) {
        SCOPED_TRACE(code);
        std::vector<BatchScene> scenes = {{"scene", "", {"/bin/sh", "-c", "exit " + std::to_string(code)}}};
        std::ostringstream out, errors;
        EXPECT_EQ(runSceneBatch(scenes, convertBatchKind(), 1, false, out, errors), CONVERT_CRASHED) << out.str() << errors.str();
        EXPECT_NE((out.str() + errors.str()).find("the worker crashed"), std::string::npos) << out.str() << errors.str();
    }
}

// A worker that writes nothing for a while holds up no other: the batch
// reads each worker's pipes without waiting, so the quick ones behind it
// start and end while it is still silent.
TEST(SceneFileBatch, ASilentWorkerHoldsUpNoOther) {
    std::string folder = emptyTestFolder("batch-silent");
    const std::string script = "[ \"$1\" = slow ] && sleep 2; echo \"$1\" >> \"$0/ended\"; "
                               "echo summary converted 0 0 0 0 0";
    std::vector<BatchScene> scenes;
    for (const char *name : {"slow", "quick1", "quick2", "quick3"}) {
        scenes.push_back({name, "", {"/bin/sh", "-c", script, folder, name}});
    }
    std::ostringstream out, errors;
    EXPECT_EQ(runSceneBatch(scenes, convertBatchKind(), 2, false, out, errors), CONVERT_DONE) << out.str() << errors.str();
    EXPECT_EQ(fileContent(folder + "/ended"), "quick1\nquick2\nquick3\nslow\n");
}

// Workers that each mark themselves live in a folder for a second and write
// down how many were live then: the most ever seen is the bound.
TEST(SceneFileBatch, NeverMoreWorkersThanJobs) {
    std::string folder = emptyTestFolder("batch-jobs");
    fs::create_directory(folder + "/live");
    const std::string script = "mkdir \"$0/live/$1\"; ls \"$0/live\" | wc -l >> \"$0/seen\"; sleep 1; "
                               "rmdir \"$0/live/$1\"; echo summary converted 0 0 0 0 0";
    for (unsigned jobs : {1u, 2u, 3u}) {
        SCOPED_TRACE(jobs);
        fs::remove(folder + "/seen");
        std::vector<BatchScene> scenes;
        for (int i = 0; i < 4; ++i) {
            std::string name = "scene" + std::to_string(i);
            scenes.push_back({name, "", {"/bin/sh", "-c", script, folder, name}});
        }
        std::ostringstream out, errors;
        EXPECT_EQ(runSceneBatch(scenes, convertBatchKind(), jobs, false, out, errors), CONVERT_DONE) << out.str() << errors.str();
        std::istringstream seen(fileContent(folder + "/seen"));
        unsigned most = 0, runs = 0;
        for (unsigned live; seen >> live; ++runs) most = std::max(most, live);
        EXPECT_EQ(runs, scenes.size());
        EXPECT_LE(most, jobs);
        EXPECT_GE(most, std::min(jobs, 2u)) << "the workers ran side by side";
        EXPECT_NE(out.str().find("total: 4 scenes, 4 done (0 up to date), 0 failed"), std::string::npos) << out.str();
    }
}

// A link in the output folder that leads to another scene of the call, at
// the scene's path or at its sidecar's (--output-dir keeps the scenes'
// folders a/ and b/).
TEST(SceneFileBatch, AnOutputThatWouldReplaceAnotherSceneOfTheCallIsRefused) {
    BatchWorkspace work("batch-link");
    std::vector<std::string> scenes = {work.folder + "/a/scene.lws", work.folder + "/b/other.lws"};
    fs::rename(work.folder + "/b/scene.lws", scenes[1]);
    std::string before = fileContent(scenes[1]);
    for (const char *sidecarToo : {"", ".vacuize.json"}) {
        SCOPED_TRACE(sidecarToo);
        fs::remove_all(work.folder + "/out/a");
        fs::create_directory(work.folder + "/out/a");
        fs::create_symlink(scenes[1], work.folder + "/out/a/scene.lws" + sidecarToo);
        std::string report;
        EXPECT_EQ(runStandin({"convert", scenes[0], scenes[1], "--output-dir", work.folder + "/out", "--select-all"}, &report),
                  2)
            << report;
        EXPECT_NE(report.find("the output of " + scenes[0] + " would replace the scene " + scenes[1]), std::string::npos)
            << report;
        EXPECT_EQ(fileContent(scenes[1]), before);
        EXPECT_FALSE(fileExists(work.folder + "/out/b/other.lws"));
    }
}

// The output's name is the scene's, letter for letter, alone and in a batch
// (where each keeps its folder below the scenes' common one).
TEST(SceneFileBatch, AnOutputKeepsTheCaseOfItsScenesName) {
    BatchWorkspace work("batch-case");
    std::vector<std::string> scenes = {work.folder + "/a/BONES.LWS", work.folder + "/b/Mixed.Lws"};
    fs::rename(work.scenes()[0], scenes[0]);
    fs::rename(work.scenes()[1], scenes[1]);
    for (size_t count : {1u, 2u}) {
        SCOPED_TRACE(count);
        fs::remove_all(work.folder + "/out");
        fs::create_directory(work.folder + "/out");
        std::vector<std::string> arguments = {"convert"};
        arguments.insert(arguments.end(), scenes.begin(), scenes.begin() + static_cast<std::ptrdiff_t>(count));
        arguments.insert(arguments.end(), {"--output-dir", work.folder + "/out", "--content", work.folder + "/content"});
        std::string report;
        ASSERT_EQ(runStandin(arguments, &report), 0) << report;
        std::vector<std::string> written;
        for (const auto &entry : fs::recursive_directory_iterator(work.folder + "/out")) {
            if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), work.folder + "/out").string());
        }
        std::sort(written.begin(), written.end());
        std::vector<std::string> expected = {"BONES.LWS", "BONES.LWS.vacuize.json"};
        if (count == 2) expected = {"a/BONES.LWS", "a/BONES.LWS.vacuize.json", "b/Mixed.Lws", "b/Mixed.Lws.vacuize.json"};
        EXPECT_EQ(written, expected) << report;
    }
}

// Two scenes of one name, from two folders: each gets its own pictures.
TEST(SceneFileBatch, EachSceneOfABatchHasAPictureFolderOfItsOwn) {
    BatchWorkspace work("batch-pictures");
    std::vector<std::string> scenes = work.scenes();
    std::string pictures = work.folder + "/pictures";
    std::string report;
    ASSERT_EQ(runStandin({"convert", scenes[0], scenes[1], "--dry-run", "--content", work.folder + "/content", "--pictures",
                          pictures},
                         &report),
              0)
        << report;
    std::vector<std::string> folders;
    for (const auto &entry : fs::directory_iterator(pictures)) {
        folders.push_back(entry.path().filename().string());
        size_t shown = static_cast<size_t>(std::distance(fs::directory_iterator(entry.path()), fs::directory_iterator()));
        EXPECT_EQ(shown, 2u) << entry.path() << ": the form and the progress panel";
    }
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"1-scene.lws", "2-scene.lws"}));
}

}  // namespace
