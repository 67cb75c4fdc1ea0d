// The rules a batch follows: where --output-dir puts each scene, which
// share of the scenes --shard takes, how many workers fit the memory, the
// nearest words for a mistyped one, and when an output pair is current.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "scenefile/batch_memory.h"
#include "scenefile/closest_words.h"
#include "scenefile/output_layout.h"
#include "scenefile/scene_shard.h"
#include "scenefile/sidecar_source.h"
#include "scenefile/sidecar_writer.h"
#include "test_scenefile_support.h"

namespace {

// Without relativeTo, the deepest folder that holds all the inputs is cut off: /s/a/x/01.lws and
// /s/a/y/z/02.lws share /s/a, which leaves x/01.lws and y/z/02.lws below OUT. A single input keeps
// just its file name. With relativeTo, that folder is cut off instead, and one input outside it
// refuses the whole list.
TEST(VacuizeBatchRules, OutputsMirrorTheScenesBelowTheirCommonFolder) {
    struct Case {
        std::vector<std::string> inputs;
        std::string relativeTo;
        std::vector<std::string> outputs;  // empty: refused
    };
    const std::vector<Case> cases = {
        {{"/s/a/01.lws", "/s/b/01.lws"}, "", {"OUT/a/01.lws", "OUT/b/01.lws"}},
        {{"/s/a/01.lws"}, "", {"OUT/01.lws"}},
        {{"/s/a/x/01.lws", "/s/a/y/z/02.lws"}, "", {"OUT/x/01.lws", "OUT/y/z/02.lws"}},
        // Names that share a start are not one folder.
        {{"/s/ab/01.lws", "/s/abc/01.lws"}, "", {"OUT/ab/01.lws", "OUT/abc/01.lws"}},
        {{"/s/a/../b/01.lws", "/s/b/02.lws"}, "", {"OUT/01.lws", "OUT/02.lws"}},
        {{"/s/a/01.lws"}, "/s", {"OUT/a/01.lws"}},
        {{"/s/a/01.lws"}, "/s/", {"OUT/a/01.lws"}},
        {{"/s/a/01.lws", "/t/01.lws"}, "/s", {}},
    };
    for (const Case &c : cases) {
        std::string problem;
        EXPECT_EQ(mirroredOutputs(c.inputs, "OUT", c.relativeTo, &problem), c.outputs) << c.inputs[0];
        // A message is set exactly when the list is refused, so a caller can tell the two apart by
        // either.
        EXPECT_EQ(problem.empty(), !c.outputs.empty()) << problem;
    }
}

TEST(VacuizeBatchRules, ShardsSplitTheScenesOnceAndStably) {
    std::vector<std::string> scenes;
    for (int i = 0; i < 300; ++i) scenes.push_back("shots/" + std::to_string(i) + "/scene.lws");
    for (unsigned count : {1u, 2u, 7u}) {
        // Counts how many shards claim each scene. Each count must end at 1: 0 would mean a scene
        // no machine converts, 2 one converted twice.
        std::vector<int> taken(scenes.size(), 0);
        // Shard numbers run from 1 to count, as in K/N.
        for (unsigned index = 1; index <= count; ++index) {
            size_t share = 0;
            for (size_t i = 0; i < scenes.size(); ++i) {
                bool in = inShard(scenes[i], {index, count});
                taken[i] += in;
                share += in;
                EXPECT_EQ(in, inShard(scenes[i], {index, count})) << "the same answer again";
            }
            // The bound is half an even share in whole numbers: for 7 shards 300 / 7 is 42, halved
            // 21, so each shard needs at least 22 scenes.
            EXPECT_GT(share, scenes.size() / count / 2) << index << "/" << count << ": a fair share";
        }
        for (size_t i = 0; i < scenes.size(); ++i) EXPECT_EQ(taken[i], 1) << scenes[i] << " in " << count;
    }
    struct Text {
        std::string text;
        bool good;
    };
    // K must lie between 1 and N. Text after the numbers, a sign and a number too large for 32
    // bits are refused as well.
    for (const Text &t : std::vector<Text>{{"1/1", true}, {"3/4", true}, {"0/4", false}, {"5/4", false}, {"1/0", false},
                                           {"1", false}, {"a/b", false}, {"1/4x", false}, {"-1/4", false},
                                           {"99999999999/1", false}}) {
        Shard shard;
        std::string problem;
        EXPECT_EQ(parseShard(t.text, &shard, &problem), t.good) << t.text;
        EXPECT_EQ(problem.find("give K/N") != std::string::npos, !t.good) << t.text << ": " << problem;
    }
}

TEST(VacuizeBatchRules, JobsFitTheLargestScenesIntoTheFreeMemory) {
    const uint64_t big = 1000000, small = 1000;
    struct Case {
        std::vector<uint64_t> objects;
        uint64_t available;
        unsigned processors, jobs;
    };
    // The jobs are the smallest of three limits: scenes, processors, and how many of the largest
    // scenes fit the memory together. In the fourth row the memory holds one and a half big peaks,
    // so two big scenes at once would not fit and the answer is 1. Too little memory still gives 1
    // job, while 0 means unknown and leaves only the other two limits: 3 scenes on 4 processors
    // give 3.
    const std::vector<Case> cases = {
        {{small, small, small}, 64ull << 30, 16, 3},             // no more than the scenes
        {{small, small, small, small}, 64ull << 30, 2, 2},       // no more than the processors
        {{big, big, big, big}, 2 * workerPeakBytes(big), 16, 2},  // the largest that fit
        {{small, big, small, big}, workerPeakBytes(big) + workerPeakBytes(big) / 2, 16, 1},
        {{big}, 1, 16, 1},                                        // at least one
        {{big, big, big}, 0, 4, 3},                               // memory unknown
    };
    for (const Case &c : cases) {
        EXPECT_EQ(jobsWithinMemory(c.objects, c.available, c.processors), c.jobs) << c.available;
    }
}

TEST(VacuizeBatchRules, ObjectsAreCountedFromTheSceneLines) {
    std::string folder = emptyTestFolder("declared");
    std::string text = "LWSC\n3\n\n";
    // Half of the 70000 objects use each of the two keywords, with ShowObject lines between them
    // that must not count. The text comes to about 2 MB.
    for (int i = 0; i < 70000; ++i) text += i % 2 ? "LoadObjectLayer 1 a.lwo\nShowObject 6 3\n" : "LoadObject b.lwo\n";
    // LoadObject stands here as a null's name, not as the line's keyword, so it adds nothing to
    // the count.
    text += "AddNullObject LoadObject\nAmbientColor 1 1 1\n";
    std::ofstream(folder + "/many.lws", std::ios::binary) << text;
    EXPECT_EQ(declaredObjects(folder + "/many.lws"), 70000u);
    // A scene that can't be read counts as 0 objects rather than failing.
    EXPECT_EQ(declaredObjects(folder + "/none.lws"), 0u);
}

TEST(VacuizeBatchRules, TheNearestWordsComeFirst) {
    EXPECT_EQ(editDistance("--selec", "--select"), 1u);
    // Upper and lower case count as equal.
    EXPECT_EQ(editDistance("PIVOT", "pivot"), 0u);
    EXPECT_EQ(editDistance("", "abc"), 3u);
    const std::vector<std::string> names = {"Pivot", "ISS PIVOT", "simple_cube", "Pivot", "cube"};
    // The third argument caps the number of words, the fourth their distance. Pivot is 1 edit away
    // and listed once though it occurs twice; cube is 4 away and ISS PIVOT 5, so cube takes the
    // second place.
    EXPECT_EQ(closestWords("pivt", names, 2, 100), (std::vector<std::string>{"Pivot", "cube"}));
    EXPECT_EQ(closestWords("simple-cube", names, 5, 1), (std::vector<std::string>{"simple_cube"}));
    EXPECT_TRUE(closestWords("zzzzzzzz", names, 5, 2).empty());
}

TEST(VacuizeBatchRules, APairIsCurrentOnlyForTheSameBytesAndOptions) {
    std::string folder = emptyTestFolder("current");
    std::string out = folder + "/out.lws";
    SidecarSource source = sourceOf("LWSC\n3\n", "{\"prefix\":\"N_\"}");
    std::ofstream(out) << "converted\n";
    // The pair is written by hand here, so the cases below can replace the sidecar alone and leave
    // the scene as it is.
    std::ofstream(sidecarPath(out)) << "{\n" << sourceLine(source) << "  \"items\": []\n}\n";
    EXPECT_TRUE(outputIsCurrent(out, source));
    // One added space is enough to make the source differ.
    EXPECT_FALSE(outputIsCurrent(out, sourceOf("LWSC\n3\n ", source.options))) << "other bytes";
    EXPECT_FALSE(outputIsCurrent(out, sourceOf("LWSC\n3\n", "{\"prefix\":\"M_\"}"))) << "other options";
    std::ofstream(sidecarPath(out)) << "{\n  \"items\": []\n}\n";
    EXPECT_FALSE(outputIsCurrent(out, source)) << "a sidecar without its source";
    // The source line stops after 40 characters, as when writing was interrupted.
    std::ofstream(sidecarPath(out)) << "{\n" << sourceLine(source).substr(0, 40) << "\n";
    EXPECT_FALSE(outputIsCurrent(out, source)) << "a cut sidecar";
    // The full sidecar is put back first, so that the removed scene is the only reason left for
    // the answer to be false.
    std::ofstream(sidecarPath(out)) << "{\n" << sourceLine(source) << "  \"items\": []\n}\n";
    std::filesystem::remove(out);
    EXPECT_FALSE(outputIsCurrent(out, source)) << "the scene is gone";
}

}  // namespace
