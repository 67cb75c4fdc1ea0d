// `standin convert` as a pipeline uses it: every mistake refused before
// anything runs, with the option or path named as what it is; the output
// never the input unless asked; --in-place, --dry-run, --check; the
// plug-in's refusals in plain words with a hint; many scenes at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "test_scenefile_support.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary that ends with the statement, so the text is flushed and closed before
// the next line can read the path. Binary mode keeps "\n" as one byte, and an existing file is
// replaced whole.
void writeFile(const std::string &path, const std::string &content) { std::ofstream(path, std::ios::binary) << content; }

// Counts only the direct entries of the folder: a file, a link and a subfolder count one each, and
// what lies inside a subfolder is not seen. The tests compare it with a fixed number, so a stray
// sidecar or temporary file shows up as one too many.
size_t entryCount(const std::string &folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A folder with a copy of a scene (its objects beside it) and an output folder.
struct Workspace {
    // Leaves exactly three entries in the folder: scene.lws, simple_cube.lwo and out. Tests that
    // count entries start from that three, so a file added here changes their numbers.
    explicit Workspace(const std::string &name) : folder(emptyTestFolder(name)) {
        scene = folder + "/scene.lws";
        // Works on a copy because some tests overwrite the scene. copy_file throws when the target
        // exists, so emptyTestFolder has to hand over a folder without an earlier run's files.
        fs::copy_file(sceneFilesPath("samples/LWS/move_x.lws"), scene);
        fs::copy_file(sceneFilesPath("samples/LWS/simple_cube.lwo"), folder + "/simple_cube.lwo");
        output = folder + "/out";
        fs::create_directory(output);
    }
    std::string folder, scene, output;
};

// Runs a table of bad command lines over one shared workspace. Each must exit with 2, say the
// expected words and leave the folders as they were, since the next case starts from the same
// files.
TEST(SceneFileCommand, RefusedBeforeAnythingRuns) {
    Workspace work("refused");
    // Read before the first run and compared after each case, so a scene that was overwritten is
    // noticed even when the number of files stays the same.
    std::string text = fileContent(work.scene);
    fs::create_symlink(work.scene, work.folder + "/link.lws");
    // A hard link has a path of its own and nothing to resolve, so comparing paths cannot show
    // that it is the scene. Only the identity of the file does, which is what this name tests.
    fs::create_hard_link(work.scene, work.folder + "/hard.lws");
    fs::create_directories(work.folder + "/sub");
    // Has the same file name as the first scene but another folder. It serves as a second scene,
    // and its folder as a --relative-to that does not contain the first one.
    fs::copy_file(work.scene, work.folder + "/sub/scene.lws");
    // An ordinary file to be given where an option wants a folder. It exists, so the message has
    // to say that it is a file and not that it is missing.
    writeFile(work.folder + "/a-file", "");
    struct Case {
        std::vector<std::string> arguments;
        std::string words;  // the message holds them
    };
    // A usable output path. The cases that give it can then fail only for the other thing that is
    // wrong in them.
    const std::string out = work.output + "/x.lws";
    // Some cases depend on a small detail. --output-dir with the scene's own folder leads to
    // folder/scene.lws, the scene itself. "/./scene.lws" is another spelling of the same file, so
    // both would get one output. The prefix ends up inside an AddNullObject line, where a line
    // break would start a scene line of its own. The limit counts bytes, not characters: 254
    // letters and one two-byte character make 256, one too many.
    const std::vector<Case> cases = {
        {{work.scene}, "give -o OUT.lws for one scene or --output-dir DIR for each scene"},
        {{work.scene, work.folder + "/sub/scene.lws", "-o", out}, "-o names the output of one scene"},
        {{work.scene, "-o", work.scene}, "the output " + work.scene + " is the scene itself; give --in-place"},
        {{work.scene, "-o", work.folder + "/link.lws"}, "is the scene itself"},
        {{work.scene, "-o", work.folder + "/hard.lws"}, "is the scene itself"},
        {{work.scene, "--output-dir", work.folder}, "is the scene itself"},
        {{work.scene, work.folder + "/./scene.lws", "--output-dir", work.output},
         work.scene + " and " + work.folder + "/./scene.lws would both be written to " + work.output + "/scene.lws"},
        {{work.scene, "--output-dir", work.output, "--relative-to", work.folder + "/sub"},
         work.scene + " is not below --relative-to " + work.folder + "/sub"},
        {{work.scene, "-o", work.folder + "/none/x.lws"}, "the output's folder " + work.folder + "/none: no such folder"},
        {{work.scene, "-o", out, "--content", work.folder + "/none"}, "--content " + work.folder + "/none: no such folder"},
        {{work.scene, "-o", out, "--content", work.folder + "/a-file"}, "is a file, not a folder"},
        {{work.scene, "-o", out, "--pictures", work.folder + "/a-file"}, "--pictures " + work.folder + "/a-file"},
        {{work.scene, "-o", out, "--prefix", "N\nAddNullObject 10000063 Injected"}, "--prefix holds a line break (byte 0x0a)"},
        {{work.scene, "-o", out, "--suffix", "_x\nAddNullObject 10000063 Injected"}, "--suffix holds a line break"},
        {{work.scene, "-o", out, "--prefix", "\b"}, "--prefix holds a control character (byte 0x08)"},
        {{work.scene, "-o", out, "--suffix", "\t"}, "--suffix holds a control character (byte 0x09)"},
        {{work.scene, "-o", out, "--prefix", "del\x7f"}, "--prefix holds a control character (byte 0x7f)"},
        // Never cut, not even between the bytes of a character.
        {{work.scene, "-o", out, "--prefix", std::string(256, 'p')}, "--prefix is 256 bytes long; a null's prefix or suffix holds at most 255 bytes"},
        {{work.scene, "-o", out, "--suffix", std::string(254, 's') + "\xc3\xa9"}, "--suffix is 256 bytes long"},
        {{work.scene, work.folder + "/sub/scene.lws", "--output-dir", work.output, "--prefix", std::string(300, 'p')},
         "--prefix is 300 bytes long"},
        {{work.folder, "-o", out}, work.folder + ": is a folder, not a file"},
        {{work.folder + "/none.lws", "-o", out}, work.folder + "/none.lws: no such file"},
        {{work.folder + "/none/x.lws", "-o", out}, "no such file: the folder " + work.folder + "/none does not exist"},
        {{work.scene, "-o", out, "--dry-run"}, "excludes"},
    };
    for (const Case &entry : cases) {
        std::string report;
        // The report is passed as the failure text, so a wrong exit code shows at once what the
        // command said.
        EXPECT_EQ(runConvert(entry.arguments, &report), 2) << report;
        EXPECT_NE(report.find(entry.words), std::string::npos) << entry.words << ":\n" << report;
        // A finished run prints this phrase in its summary, a dry run too, so its absence shows
        // that no conversion got that far.
        EXPECT_EQ(report.find("objects converted"), std::string::npos) << "nothing ran:\n" << report;
        EXPECT_EQ(entryCount(work.output), 0u) << report;
        // Seven is the workspace's three entries (scene.lws, simple_cube.lwo, out) and the four
        // made above: link.lws, hard.lws, sub and a-file.
        EXPECT_EQ(entryCount(work.folder), 7u) << "nothing written beside the scene:\n" << report;
        // Writing through link.lws or hard.lws would change the scene without adding an entry, so
        // the count above could not catch it.
        EXPECT_EQ(fileContent(work.scene), text);
    }
}

// Only control characters are refused: a name may hold any byte from 0x80
// up, valid UTF-8 or not.
TEST(SceneFileCommand, HighBytesInANameAreKept) {
    Workspace work("high-bytes");
    std::string report;
    // The first two bytes form one UTF-8 character, while 0xff cannot occur in UTF-8 at all. A
    // check for valid UTF-8 would refuse this prefix.
    ASSERT_EQ(runConvert({work.scene, "-o", work.output + "/x.lws", "--prefix", "\xc3\xa9\xff_"}, &report), 0) << report;
    // The null's name is the prefix and the file name of the object it replaces, here
    // simple_cube.lwo, written byte for byte after the item's ID.
    EXPECT_NE(fileContent(work.output + "/x.lws").find("AddNullObject 10000000 \xc3\xa9\xff_simple_cube.lwo"),
              std::string::npos);
}

// The longest prefix and suffix are used whole, a character at their ends too.
TEST(SceneFileCommand, APrefixAndASuffixOf255BytesAreKeptWhole) {
    Workspace work("longest-texts");
    // 253 letters and a two-byte character make exactly 255 bytes, the most that is allowed. The
    // character sits next to the file name, at the prefix's end and the suffix's start, so a cut
    // by one byte would split the prefix's.
    const std::string prefix = std::string(253, 'p') + "\xc3\xa9", suffix = "\xc3\xa9" + std::string(253, 's');
    std::string report;
    ASSERT_EQ(runConvert({work.scene, "-o", work.output + "/x.lws", "--prefix", prefix, "--suffix", suffix}, &report), 0)
        << report;
    // The line ending is part of the text looked for, so a suffix that was cut short or followed
    // by something else does not match.
    EXPECT_NE(fileContent(work.output + "/x.lws").find("AddNullObject 10000000 " + prefix + "simple_cube.lwo" + suffix + "\n"),
              std::string::npos);
}

// The name a null gets from the scene is checked as well.
TEST(SceneFileCommand, ANullNameWithAControlCharacterFromTheScene) {
    Workspace work("tab-in-name");
    writeFile(work.scene, "LWSC\n3\n\nLoadObjectLayer 1 a\tb.lwo\nShadowOptions 7\n\nAmbientColor 1 1 1\n");
    std::string report;
    // The options are free of control characters, so the 2 comes from the scene's own text.
    // --select-all is needed because the scene has no CurrentObject, and with nothing selected the
    // run would stop for that reason instead.
    EXPECT_EQ(runConvert({work.scene, "-o", work.output + "/x.lws", "--select-all"}, &report), 2) << report;
    EXPECT_NE(report.find("the null's name from line 4 holds a control character (byte 0x09)"), std::string::npos)
        << report;
    EXPECT_EQ(entryCount(work.output), 0u);
}

// --in-place replaces the scene by a new file; a link given as the scene is
// replaced by the converted file, and what it pointed to is left alone.
TEST(SceneFileCommand, InPlaceReplacesTheEntry) {
    Workspace work("in-place");
    std::string before = fileContent(work.scene);
    // The target is relative, so it is resolved from the link's own folder and leads to the scene
    // beside it.
    fs::create_symlink("scene.lws", work.folder + "/link.lws");
    std::string report;
    ASSERT_EQ(runConvert({work.folder + "/link.lws", "--in-place"}, &report), 0) << report;
    // is_symlink looks at the entry itself and does not follow it. Had the run written through the
    // link, the link would still be there and the scene would be changed.
    EXPECT_FALSE(fs::is_symlink(work.folder + "/link.lws"));
    EXPECT_EQ(fileContent(work.scene), before);
    EXPECT_NE(fileContent(work.folder + "/link.lws").find("AddNullObject 10000000 simple_cube.lwo"), std::string::npos);
    // The sidecar takes the name that was given, link.lws, and not the name of the file behind the
    // link.
    EXPECT_TRUE(fs::exists(work.folder + "/link.lws.vacuize.json"));

    // The same -o without --in-place is refused in the test above. The scene is still unconverted
    // at this point, so this run starts from the bytes the link led to and must end with the same
    // result.
    ASSERT_EQ(runConvert({work.scene, "-o", work.scene, "--in-place"}, &report), 0) << report;
    EXPECT_EQ(fileContent(work.scene), fileContent(work.folder + "/link.lws"));
    EXPECT_EQ(entryCount(work.folder), 6u) << "scene, link, both sidecars, the object, out/ and no temporary";
}

TEST(SceneFileCommand, DryRunAndCheckWriteNothing) {
    Workspace work("dry-run");
    std::string report;
    // A dry run needs neither -o nor --output-dir. It still goes through the conversion, since its
    // summary has the real count of objects.
    ASSERT_EQ(runConvert({work.scene, "--dry-run"}, &report), 0) << report;
    EXPECT_NE(report.find("objects converted: 1, nulls renamed: 0"), std::string::npos) << report;
    // --check is given the kept scenes where they lie, not copies, so it must not write beside
    // them.
    for (const std::string &scene : keptScenes()) {
        EXPECT_EQ(runConvert({"--check", sceneFilesPath(scene)}, &report), 0) << report;
        EXPECT_NE(report.find(": reads and writes back the same bytes"), std::string::npos) << report;
    }
    // A folder is refused by --check as well, with the exit code of bad input.
    EXPECT_EQ(runConvert({"--check", work.folder}, &report), 2) << report;
    // Still the three entries the workspace was made with, so no sidecar came from the dry run or
    // the checks.
    EXPECT_EQ(entryCount(work.folder), 3u);
    EXPECT_EQ(entryCount(work.output), 0u);
}

// The plug-in's refusal in plain words, with what to do about it.
TEST(SceneFileCommand, APlugInRefusalIsAPlainSentenceWithAHint) {
    Workspace work("refusal");
    // One object and one light, without a CurrentObject line. Nothing is selected unless an option
    // does it, and "Sun" is a name that belongs to a light.
    writeFile(work.scene, "LWSC\n3\n\nLoadObjectLayer 1 simple_cube.lwo\nShadowOptions 7\n\nAmbientColor 1 1 1\n"
                          "\nAddLight\nLightName Sun\n");
    struct Case {
        std::vector<std::string> selection;
        std::string sentence, hint;
    };
    const std::vector<Case> cases = {
        {{}, "Vacuize stopped: At least one object must be selected.", "--select NAME (once for each name) or --select-all"},
        {{"--select", "Sun"}, "Vacuize stopped: Vacuize only works on objects.", "The first selected item must be an object"},
    };
    for (const Case &entry : cases) {
        std::vector<std::string> arguments = {work.scene, "-o", work.output + "/x.lws"};
        arguments.insert(arguments.end(), entry.selection.begin(), entry.selection.end());
        std::string report;
        // 1 and not 2: the command line and the scene were accepted, and the plug-in itself
        // stopped.
        EXPECT_EQ(runConvert(arguments, &report), 1) << report;
        EXPECT_NE(report.find(entry.sentence), std::string::npos) << report;
        EXPECT_NE(report.find(entry.hint), std::string::npos) << report;
        // Pieces of the raw form of a message. One of them in the report would mean that the
        // refusal was passed on without being put into words.
        for (const char *syntax : {"error \"", "\" none", "(result"}) EXPECT_EQ(report.find(syntax), std::string::npos) << report;
        EXPECT_EQ(entryCount(work.output), 0u);
    }
}

// Each scene in its own worker: a failed scene stops no other and leaves
// nothing; a line for each scene, a total, and the worst exit code.
TEST(SceneFileCommand, ManyScenesAtOnce) {
    Workspace work("batch");
    fs::create_directories(work.folder + "/more");
    fs::copy_file(sceneFilesPath("samples/geometry/ballcone.lws"), work.folder + "/more/ballcone.lws");
    writeFile(work.folder + "/more/broken.lws", "LWSC\n3\n\nLoadObjectLayer 1 a.lwo\n");
    // The same expectations hold for one scene at a time and for three at once, so neither the
    // order of finishing nor a shared state may change the result.
    for (const char *jobs : {"1", "3"}) {
        // Each round starts with an empty output folder. Otherwise the second would meet the first
        // one's files, while the total has to say "0 up to date".
        fs::remove_all(work.output);
        fs::create_directory(work.output);
        std::string report;
        // runStandin gets the subcommand as its first argument, unlike runConvert. Two scenes
        // succeed and one exits with 2, and the whole run takes the worst of them, 2.
        EXPECT_EQ(runStandin({"convert", work.scene, work.folder + "/more/broken.lws", work.folder + "/more/ballcone.lws",
                              "--output-dir", work.output, "--select-all", "--jobs", jobs},
                             &report),
                  2)
            << report;
        EXPECT_NE(report.find(work.scene + ": objects converted: 1,"), std::string::npos) << report;
        EXPECT_NE(report.find("/more/ballcone.lws: objects converted: 2,"), std::string::npos) << report;
        EXPECT_NE(report.find("/more/broken.lws: failed (exit 2, bad input); nothing written"), std::string::npos) << report;
        EXPECT_NE(report.find("broken.lws: line 4: "), std::string::npos) << "the scene's own message:\n" << report;
        // The three objects are one from scene.lws and two from ballcone.lws; the failed scene
        // adds none.
        EXPECT_NE(report.find("total: 3 scenes, 2 done (0 up to date), 1 failed; objects converted: 3,"),
                  std::string::npos)
            << report;
        // Each output at its scene's place below the scenes' common folder.
        EXPECT_EQ(entryCount(work.output), 3u) << report;
        // The common folder of the scenes is the workspace's, so ballcone.lws keeps its "more/"
        // below the output folder. The three entries counted are scene.lws, its sidecar and more.
        EXPECT_TRUE(fileExists(work.output + "/scene.lws.vacuize.json"));
        EXPECT_TRUE(fileExists(work.output + "/more/ballcone.lws.vacuize.json"));
        EXPECT_FALSE(fileExists(work.output + "/more/broken.lws"));
    }
    std::string report;
    // The last round's outputs are still in place, so this run meets existing files. Without the
    // broken scene the worst code is 0.
    EXPECT_EQ(runStandin({"convert", work.scene, work.folder + "/more/ballcone.lws", "--output-dir", work.output,
                          "--select-all"},
                         &report),
              0)
        << report;
}

// On a terminal (here a pseudo-terminal that `script` gives), a progress
// line counts the scenes and objects done; elsewhere there is none.
TEST(SceneFileCommand, AProgressLineOnATerminal) {
    // The shell returns a non-zero code when the program is missing, and the test is then skipped
    // rather than failed.
    if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script program for a terminal";
    Workspace work("progress");
    fs::copy_file(sceneFilesPath("samples/geometry/ballcone.lws"), work.folder + "/ballcone.lws");
    std::string command = std::string(STANDIN_PATH) + " convert " + work.scene + " " + work.folder +
                          "/ballcone.lws --output-dir " + work.output + " --select-all";
    // -q leaves out the program's own messages, -c gives the command to run and -e passes on its
    // exit code, which pclose returns below. The typescript goes to /dev/null, as the same text
    // arrives through the pipe.
    FILE *pipe = popen(("script -qec '" + command + "' /dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string shown;
    char buffer[4096];
    // Reads until the pipe ends, before pclose waits for the process: a child that still had
    // output to write could otherwise block on a full pipe.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) shown.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << shown;
    // The carriage return puts the line back at its start, so the next count overwrites it. The
    // first one is shown before any scene is done.
    EXPECT_NE(shown.find("\rconverting: 0 of 2 scenes done, 0 objects done"), std::string::npos) << shown;
    EXPECT_NE(shown.find("total: 2 scenes, 2 done (0 up to date), 0 failed"), std::string::npos) << shown;
    std::string report;
    // The same conversion with its output captured by runStandin and not shown on a terminal, so
    // the progress text must be absent.
    EXPECT_EQ(runStandin({"convert", work.scene, work.folder + "/ballcone.lws", "--output-dir", work.output,
                          "--select-all"},
                         &report),
              0);
    EXPECT_EQ(report.find("converting: "), std::string::npos) << report;
}

TEST(SceneFileCommand, APicturesFolderThatCannotBeWritten) {
    Workspace work("pictures-read-only");
    fs::create_directory(work.folder + "/pictures");
    // Reading and entering are allowed, writing is not. Others get the same rights as the owner
    // because the run may be made by a user who does not own the folder.
    fs::permissions(work.folder + "/pictures", fs::perms::owner_read | fs::perms::owner_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
    // Open to everybody, so that the other user could write the scene and the pictures folder is
    // the only thing left to refuse.
    fs::permissions(work.output, fs::perms::all);
    // The check is made where the run is: the child's output stays there.
    std::string words = "--pictures " + work.folder + "/pictures: cannot write into it";
    // Root is not held back by permission bits, so the run needs an ordinary user. Only a number
    // comes back, so a missing message is coded into it: 102 means exit code 2 without the
    // expected words.
    int code = asUserNotRoot([&]() {
        std::string report;
        int exit = runStandin({"convert", work.scene, "-o", work.output + "/x.lws", "--pictures", work.folder + "/pictures"},
                              &report);
        return report.find(words) == std::string::npos ? 100 + exit : exit;
    });
    fs::permissions(work.folder + "/pictures", fs::perms::owner_all);
    EXPECT_EQ(code, 2) << "100 and more: the message lacks \"" << words << "\"";
    EXPECT_EQ(entryCount(work.output), 0u);
}

}  // namespace
