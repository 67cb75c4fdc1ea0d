// Edits made to a converted scene before it is restored stay as they are,
// and only what the conversion took away goes back. Each row edits the
// converted scene (as the host would save it, implicit IDs renumbered) and
// gives the restored scene it expects as the same edit made to the
// original, or the refusal it expects, with nothing written.
#include <gtest/gtest.h>

#include <fstream>

#include "test_scenefile_support.h"

namespace {

// LWSC 3: implicit IDs. Three loaded objects around a null; the cone has a
// bone parented to it (10000002) that targets the null (10000001), and edge
// settings; the light hangs on the null.
const char originalScene[] =
    "LWSC\n3\n\nFirstFrame 1\nLastFrame 60\n\n"
    "LoadObjectLayer 1 objects/ball.lwo\nShowObject 6 3\nObjectMotion\nNumChannels 1\nChannel 0\n{ Envelope\n"
    "  1\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\nSubPatchLevel 3 3\nShadowOptions 7\n\n"
    "AddNullObject Anchor\nShadowOptions 7\n\n"
    "LoadObjectLayer 2 objects/cone.lwo\nParentItem 10000001\nBoneFalloffType 5\n"
    "AddBone\nBoneName Root\nBoneRestLength 1\nParentItem 10000002\nTargetItem 10000001\nShadowOptions 7\nPolygonEdgeFlags 0\n\n"
    "LoadObjectLayer 1 objects/box.lwo\nShadowOptions 7\n\n"
    "AmbientColor 1 1 1\n\nAddLight\nLightName Key\nParentItem 10000001\nLightColor 1 1 1\n\n"
    "AddCamera\nCameraName Camera\n\nCurrentObject 0\n";

// This is the ball's block as the conversion leaves it: a null named by the prefix plus the file's
// name, without SubPatchLevel and with ShadowOptions 0. The rows search for it byte for byte, so a
// change in the converter's output has to be followed here.
const char ballNull[] = "AddNullObject N_ball.lwo\nShowObject 6 3\nObjectMotion\nNumChannels 1\nChannel 0\n"
                        "{ Envelope\n  1\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\nShadowOptions 0\n\n";
// The same block as it stands in originalScene. It has to match that text exactly, because the
// swap row looks for it there to build the scene it expects.
const char ballObject[] = "LoadObjectLayer 1 objects/ball.lwo\nShowObject 6 3\nObjectMotion\nNumChannels 1\n"
                          "Channel 0\n{ Envelope\n  1\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n"
                          "SubPatchLevel 3 3\nShadowOptions 7\n\n";
// Anchor loads no file, so its block reads the same in the original and in the converted scene and
// serves for edits of both.
const char anchor[] = "AddNullObject Anchor\nShadowOptions 7\n\n";

using Edits = std::vector<std::pair<std::string, std::string>>;

// One row of either test's table. A row with a nonzero exitCode expects a refusal, and its
// ofOriginal is then not looked at.
struct EditCase {
    const char *name;
    // Applied in order, each to the result of the one before, so a later search text must still be
    // found after the earlier replacements.
    Edits ofConverted;  // each replaces the first occurrence
    // Left empty in a row that succeeds, it means the restored scene must equal the original byte
    // for byte.
    Edits ofOriginal;   // the restored scene: the original so edited
    int exitCode;
    const char *said;   // in the restore's messages
};

// Objects count from 10000000 in scene order: ball 10000000, Anchor 10000001, cone 10000002, box
// 10000003. With Extra in front each moves up by one, so references to Anchor become 10000002 and
// the bone's parent 10000003. In the swap Anchor becomes 10000000 while the cone stays 10000002,
// so the bone's ParentItem is unchanged. The converted scene has no bone lines, so edits to those
// appear only in ofOriginal. Search texts include a neighbouring line, such as BoneRestLength,
// because the same ParentItem number can stand in more than one block.
const EditCase editCases[] = {
    {"a key added to a null's motion",
     {{"  1\n  Key 0 0 0 0 0 0 0 0 0\n", "  2\n  Key 0 0 0 0 0 0 0 0 0\n  Key 1 30 0 0 0 0 0 0 0\n"}},
     {{"  1\n  Key 0 0 0 0 0 0 0 0 0\n", "  2\n  Key 0 0 0 0 0 0 0 0 0\n  Key 1 30 0 0 0 0 0 0 0\n"}},
     0, "objects restored: 3"},
    {"a null renamed (a loaded object takes its file's name again)",
     {{"AddNullObject N_cone.lwo\n", "AddNullObject Cone rig\n"}},
     {},
     0, "renamed Cone rig"},
    {"a null re-parented",
     {{"}\nShadowOptions 0\n", "}\nParentItem 10000001\nShadowOptions 0\n"}},
     {{"}\nSubPatchLevel 3 3\n", "}\nParentItem 10000001\nSubPatchLevel 3 3\n"}},
     0, "objects restored: 3"},
    {"a light added before the others",
     {{"\nAddLight\n", "\nAddLight\nLightName Fill\nLightColor 1 1 1\n\nAddLight\n"}},
     {{"\nAddLight\n", "\nAddLight\nLightName Fill\nLightColor 1 1 1\n\nAddLight\n"}},
     0, "objects restored: 3"},
    {"an object added before the nulls: the bone's parent and target are renumbered",
     {{"\n\nAddNullObject N_ball", "\n\nAddNullObject Extra\nShadowOptions 7\n\nAddNullObject N_ball"},
      {"ParentItem 10000001\nBoneFalloffType", "ParentItem 10000002\nBoneFalloffType"},
      {"LightName Key\nParentItem 10000001", "LightName Key\nParentItem 10000002"}},
     {{"\n\nLoadObjectLayer 1 objects/ball", "\n\nAddNullObject Extra\nShadowOptions 7\n\nLoadObjectLayer 1 objects/ball"},
      {"ParentItem 10000001\nBoneFalloffType", "ParentItem 10000002\nBoneFalloffType"},
      {"BoneRestLength 1\nParentItem 10000002", "BoneRestLength 1\nParentItem 10000003"},
      {"TargetItem 10000001", "TargetItem 10000002"},
      {"LightName Key\nParentItem 10000001", "LightName Key\nParentItem 10000002"}},
     0, "objects restored: 3"},
    {"a null deleted: listed and skipped",
     {{"AddNullObject N_box.lwo\nShadowOptions 0\n\n", ""}},
     {{"LoadObjectLayer 1 objects/box.lwo\nShadowOptions 7\n\n", ""}},
     0, "N_box.lwo: deleted since the conversion; skipped"},
    {"two nulls swapped in order",
     {{std::string(ballNull) + anchor, std::string(anchor) + ballNull},
      {"ParentItem 10000001\nBoneFalloffType", "ParentItem 10000000\nBoneFalloffType"},
      {"LightName Key\nParentItem 10000001", "LightName Key\nParentItem 10000000"}},
     {{std::string(ballObject) + anchor, std::string(anchor) + ballObject},
      {"ParentItem 10000001\nBoneFalloffType", "ParentItem 10000000\nBoneFalloffType"},
      {"TargetItem 10000001", "TargetItem 10000000"},
      {"LightName Key\nParentItem 10000001", "LightName Key\nParentItem 10000000"}},
     0, "objects restored: 3"},
    {"a null whose recorded neighbours are gone: refused",
     {{ballNull, ""},
      {anchor, ""},
      {"AddNullObject N_box.lwo\nShadowOptions 0\n\n", ""},
      {"ParentItem 10000001\nBoneFalloffType", "BoneFalloffType"},
      {"LightName Key\nParentItem 10000001\n", "LightName Key\n"}},
     {},
     1, "N_cone.lwo: cannot be found without doubt: none of the objects that stood beside it"},
    {"a line whose place was edited away: refused",
     {{"BoneFalloffType 5\nShadowOptions 0\n", "ShadowOptions 0\nBoneFalloffType 5\n"}},
     {},
     1, "N_cone.lwo: the place of \"AddBone\""},
};

// Works on its own copy of the text, so the caller can start each row from the same unedited
// scene.
std::string edited(std::string text, const Edits &edits) {
    for (const auto &[from, to] : edits) {
        // Each search starts again at the top of the text as edited so far, not where the last
        // replacement ended.
        size_t at = text.find(from);
        // A search text that is not found fails the test. Otherwise a row could pass without its
        // edit ever having been made.
        EXPECT_NE(at, std::string::npos) << "no " << testing::PrintToString(from);
        // With npos as the position, replace would throw and end the test before the remaining
        // rows ran.
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// The scene is converted once, then each row writes its edited version over the converted file and
// restores from that same path. Rows do not build on one another, so they can be added, dropped or
// reordered freely.
TEST(RestoreEdits, EachEditStaysAndOnlyWhatTheConversionTookGoesBack) {
    std::string folder = emptyTestFolder("restore-edits");
    std::string scene = folder + "/rig.lws", converted = folder + "/light.lws", restored = folder + "/full.lws";
    // Binary mode keeps the line ends as plain \n on every platform, which the byte comparison
    // below relies on. The temporary stream closes at the end of the statement, so the file is
    // complete before the converter opens it.
    std::ofstream(scene, std::ios::binary) << originalScene;
    std::string report;
    // The options shape the texts the rows search for: the prefix gives names like N_ball.lwo, and
    // disabling shadows gives the ShadowOptions 0 lines. Without a conversion no row means
    // anything, hence ASSERT.
    ASSERT_EQ(runConvert({scene, "-o", converted, "--select-all", "--remove-bones", "--disable-shadows", "--prefix", "N_"},
                         &report),
              0)
        << report;
    // Kept in memory because the loop overwrites the file.
    const std::string convertedText = fileContent(converted);
    for (const EditCase &row : editCases) {
        std::ofstream(converted, std::ios::binary | std::ios::trunc) << edited(convertedText, row.ofConverted);
        // Clears the output of the row before. If it stayed, a refused row would find a file that
        // it did not write, and a restore that wrote nothing could be compared with an old result.
        std::remove(restored.c_str());
        // EXPECT rather than ASSERT, so one failing row does not keep the later ones from running.
        EXPECT_EQ(runRestore({converted, "-o", restored}, &report), row.exitCode) << row.name << "\n" << report;
        EXPECT_NE(report.find(row.said), std::string::npos) << row.name << "\n" << report;
        if (row.exitCode != 0) {
            EXPECT_FALSE(fileExists(restored)) << row.name;
            continue;
        }
        // The whole file is compared, so a line that is lost, moved or renumbered anywhere in the
        // scene fails the row, not only one near the edit.
        EXPECT_EQ(fileContent(restored), edited(originalScene, row.ofOriginal)) << row.name;
    }
}

// LWSC 3 again: two nulls of one name that the conversion leaves alone, and
// a rig whose removed bone targets the second of them (10000001). Objects
// added before or between them move that null; the bone put back must name
// it where it stands now. With one of them deleted, which one is left
// cannot be told, and the restore is refused rather than guessed.
const char twinsScene[] = "LWSC\n3\n\n"
                          "AddNullObject Twin\nShadowOptions 7\n\n"
                          "AddNullObject Twin\nShadowOptions 7\n\n"
                          "LoadObjectLayer 1 objects/arm.lwo\nBoneFalloffType 5\n"
                          "AddBone\nBoneName Root\nBoneRestLength 1\nParentItem 10000002\nTargetItem 10000001\n"
                          "ShadowOptions 7\n\n"
                          "AmbientColor 1 1 1\n";

// Takes up one object number wherever it is inserted, so everything behind it moves up by one.
const char extraNull[] = "AddNullObject Extra\nShadowOptions 7\n\n";

// The twins are 10000000 and 10000001, the arm 10000002. Extra before or between them moves the
// second twin to 10000002 and the arm to 10000003, so both rows expect the same numbers. Extra
// behind them moves only the arm, and TargetItem stays 10000001. The first twin follows the header
// rather than a ShadowOptions line, so the search text of the second row first matches at the
// second twin. The twins' blocks are identical, so deleting either one leaves the same text.
const EditCase twinCases[] = {
    {"an object added before both",
     {{"\n\nAddNullObject Twin", std::string("\n\n") + extraNull + "AddNullObject Twin"}},
     {{"\n\nAddNullObject Twin", std::string("\n\n") + extraNull + "AddNullObject Twin"},
      {"ParentItem 10000002", "ParentItem 10000003"},
      {"TargetItem 10000001", "TargetItem 10000002"}},
     0, "objects restored: 1"},
    {"an object added between them",
     {{"ShadowOptions 7\n\nAddNullObject Twin", std::string("ShadowOptions 7\n\n") + extraNull + "AddNullObject Twin"}},
     {{"ShadowOptions 7\n\nAddNullObject Twin", std::string("ShadowOptions 7\n\n") + extraNull + "AddNullObject Twin"},
      {"ParentItem 10000002", "ParentItem 10000003"},
      {"TargetItem 10000001", "TargetItem 10000002"}},
     0, "objects restored: 1"},
    {"one of them deleted: which one the bone targets cannot be told, refused",
     {{"AddNullObject Twin\nShadowOptions 7\n\n", ""}},
     {},
     1, "N_arm.lwo: \"TargetItem 10000001\" names an object that is gone since or one of several of its name"},
    {"an object added after both: nothing moves but the rig",
     {{"\n\nAddNullObject N_arm", std::string("\n\n") + extraNull + "AddNullObject N_arm"}},
     {{"\n\nLoadObjectLayer", std::string("\n\n") + extraNull + "LoadObjectLayer"},
      {"ParentItem 10000002", "ParentItem 10000003"}},
     0, "objects restored: 1"},
};

TEST(RestoreEdits, ABoneTargetingOneOfTwoNullsOfANameFollowsItOrIsRefused) {
    std::string folder = emptyTestFolder("restore-twins");
    std::string scene = folder + "/twins.lws", converted = folder + "/light.lws", restored = folder + "/full.lws";
    std::ofstream(scene, std::ios::binary) << twinsScene;
    std::string report;
    ASSERT_EQ(runConvert({scene, "-o", converted, "--select-all", "--remove-bones", "--prefix", "N_"}, &report), 0)
        << report;
    const std::string convertedText = fileContent(converted);
    // The bone holds the scene's only TargetItem. It must be gone from the converted scene, or the
    // rows would not show that the restore puts it back with the right number.
    ASSERT_EQ(convertedText.find("TargetItem"), std::string::npos) << convertedText;
    for (const EditCase &row : twinCases) {
        std::ofstream(converted, std::ios::binary | std::ios::trunc) << edited(convertedText, row.ofConverted);
        std::remove(restored.c_str());
        // Here a wrong exit code ends the whole test, so the rows after it are not run.
        ASSERT_EQ(runRestore({converted, "-o", restored}, &report), row.exitCode) << row.name << "\n" << report;
        EXPECT_NE(report.find(row.said), std::string::npos) << row.name << "\n" << report;
        if (row.exitCode != 0) {
            EXPECT_FALSE(fileExists(restored)) << row.name;
            continue;
        }
        EXPECT_EQ(fileContent(restored), edited(twinsScene, row.ofOriginal)) << row.name;
    }
}

}  // namespace
