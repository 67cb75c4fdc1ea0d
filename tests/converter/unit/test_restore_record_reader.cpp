// The record read back from a sidecar: read for the unedited scene it names
// it keeps only what that scene needs and puts back the same lines; the
// sidecar left by a restore of some objects keeps every field it does not
// know and is written as a JSON writer writes it; an entry read again from a
// sidecar changed since is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "restore/restore_plan.h"
#include "scenefile/scene_reader.h"
#include "test_scenefile_support.h"

namespace {

// Each test starts from a fresh conversion of rig_v5.lws, made by SetUp in the test's own folder,
// and works on the sidecar written beside light.lws. The first test compares records read with and
// without a scene digest, and restores from them in memory through restoredText. The other two
// rewrite the sidecar on disk: one then restores in two steps through runRestore, the other asks
// an already loaded Sidecar for an entry again.
class RestoreRecordReader : public testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_EQ(runConvert({sceneFilesPath("scenes/rig_v5.lws"), "-o", light, "--select-all", "--prefix", "N_",
                              "--remove-bones", "--disable-shadows"},
                             &report),
                  0)
            << report;
    }
    std::string folder = emptyTestFolder("restore-record-reader");
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string light = folder + "/light.lws";
};

// Passes no parsed scene, so the plan takes the text as unedited. A refusal is a non-fatal failure
// here, and the text is still written for the caller to compare.
std::string restoredText(const std::string &scene, const Sidecar &sidecar) {
    RestorePlan plan({scene, nullptr}, sidecar, {});
    EXPECT_TRUE(plan.refusals().empty());
    std::ostringstream out;
    plan.writeScene(out);
    return out.str();
}

TEST_F(RestoreRecordReader, ReadForItsUneditedSceneItKeepsLessAndPutsBackTheSame) {
    const std::string scene = fileContent(light);
    // The second digest is of the text with one more newline, so it stands for a scene this
    // sidecar was not written for.
    const SceneDigest digest = sceneDigest(scene), other = sceneDigest(scene + "\n");
    Sidecar whole = readSidecar(light + ".vacuize.json");
    Sidecar forOther = readSidecar(light + ".vacuize.json", &other);
    Sidecar lean = readSidecar(light + ".vacuize.json", &digest);
    ASSERT_TRUE(whole.record && forOther.record && lean.record);
    EXPECT_TRUE(whole.record->keptForEdits);
    EXPECT_TRUE(forOther.record->keptForEdits);
    EXPECT_FALSE(lean.record->keptForEdits);
    EXPECT_TRUE(lean.record->neighbours.empty());
    // Shows that the whole record has neighbours to drop; without it the check on the lean one
    // could pass for nothing.
    EXPECT_FALSE(whole.record->neighbours.empty());
    EXPECT_EQ(lean.record->changes.size(), whole.record->changes.size());
    const std::string original = fileContent(sceneFilesPath("scenes/rig_v5.lws"));
    EXPECT_EQ(restoredText(scene, lean), original);
    EXPECT_EQ(restoredText(scene, whole), original);
    // Such a record cannot serve a scene edited since.
    SceneFile edited = parseSceneText(scene);
    // The text is unchanged; handing over the parsed scene as well is what asks for a restore into
    // an edited scene.
    RestorePlan plan({edited.text(), &edited}, lean, {});
    ASSERT_EQ(plan.refusals().size(), 1u);
}

TEST_F(RestoreRecordReader, TheSidecarLeftKeepsWhatItDoesNotKnowWrittenAsJsonWritesIt) {
    const std::string sidecarPath = light + ".vacuize.json";
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(fileContent(sidecarPath));
    // The keys are out of alphabetical order and the string holds a non-ASCII letter and quotes,
    // so order and escaping both count in the comparison below.
    document["note"] = {{"zeta", {1, 2}}, {"alpha", "\u00e9 \"quoted\""}};
    document["restore"]["reviewedBy"] = "someone";
    // The temporary stream is closed at the end of the statement, so the restore below reads the
    // complete file.
    std::ofstream(sidecarPath, std::ios::binary | std::ios::trunc) << document.dump(4);
    std::string half = folder + "/half.lws", full = folder + "/full.lws", report;
    ASSERT_EQ(runRestore({light, "-o", half, "--only", "missing"}, &report), 0) << report;
    const std::string left = fileContent(half + ".vacuize.json");
    nlohmann::json read = nlohmann::json::parse(left);
    // The restore's own source goes first, on one line; the rest as JSON writes it.
    nlohmann::json rest = read;
    rest.erase("source");
    const size_t secondLine = left.find('\n') + 1;
    // Cuts the source line out of the text: with "{" alone on the first line, secondLine is 2, and
    // the text goes on after the next newline. nlohmann::json sorts its keys, so the sidecar must
    // have them sorted too; dump ends without a newline, hence the one added.
    EXPECT_EQ(rest.dump(2) + "\n", left.substr(0, secondLine) + left.substr(left.find('\n', secondLine) + 1));
    EXPECT_EQ(read["note"], nlohmann::json::parse(document["note"].dump()));
    EXPECT_EQ(read["restore"]["reviewedBy"], "someone");
    EXPECT_EQ(read["items"].size(), 2u);
    EXPECT_TRUE(read["source"]["options"].contains("restore"));
    ASSERT_EQ(runRestore({half, "-o", full}, &report), 0) << report;
    EXPECT_EQ(fileContent(full), fileContent(sceneFilesPath("scenes/rig_v5.lws")));
    EXPECT_EQ(nlohmann::json::parse(fileContent(full + ".vacuize.json"))["restore"]["sections"].size(), 0u);
}

TEST_F(RestoreRecordReader, AnEntryReadAgainFromASidecarChangedSinceIsRefused) {
    const std::string sidecarPath = light + ".vacuize.json";
    const std::string text = fileContent(sidecarPath);
    Sidecar sidecar = readSidecar(sidecarPath);
    ASSERT_TRUE(sidecar.record && !sidecar.record->sections.empty());
    const SidecarSpan span = sidecar.record->sections[0].span;
    // Reading the entry from the untouched file must work first, so that the throws below come
    // from the changes.
    EXPECT_TRUE(sidecar.entry(span).contains("changes"));
    struct Case {
        const char *name;
        std::string text;
    };
    std::string shifted = text;
    // One byte in at the entry's start and one off the end keep the size equal, so a check of the
    // size alone would not notice.
    shifted.insert(span.begin, " ");
    shifted.pop_back();
    const Case cases[] = {
        {"longer", text + " "},
        {"the same size, moved by a byte", shifted},
        {"the same size, not JSON", std::string(text.size(), 'x')},
    };
    for (const Case &row : cases) {
        std::ofstream(sidecarPath, std::ios::binary | std::ios::trunc) << row.text;
        EXPECT_THROW(sidecar.entry(span), RestoreError) << row.name;
    }
}

}  // namespace
