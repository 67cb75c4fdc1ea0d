// The vacuize program's command line as a pipeline uses it: each row is a
// command line, its exit code and the words its messages must hold. The
// traps found in the old command line each have a row: options before the
// scene, values that swallow scenes, --output-dir keeping only file names,
// a batch run twice, warnings without their scene, parser messages without
// the program's name, - as an output, no way to look at a scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_scenefile_support.h"

namespace {

namespace fs = std::filesystem;

// Two shots with a scene of the same name each, a converted scene, a scene
// whose object file is missing on three lines, and a null with an object
// below it.
struct Shots {
    Shots() : folder(emptyTestFolder("command-lines")) {
        for (const char *shot : {"a", "b"}) {
            fs::create_directories(folder + "/shots/" + shot);
            fs::copy_file(sceneFilesPath("samples/LWS/move_x.lws"), folder + "/shots/" + shot + "/01.lws");
            fs::copy_file(sceneFilesPath("samples/LWS/simple_cube.lwo"), folder + "/shots/" + shot + "/simple_cube.lwo");
        }
        fs::copy_file(sceneFilesPath("expected/move_x_current.lws"), folder + "/converted.lws");
        std::ofstream(folder + "/missing.lws") << "LWSC\n3\n\nLoadObjectLayer 1 gone.lwo\nLoadObjectLayer 1 gone.lwo\n"
                                                  "LoadObjectLayer 1 gone.lwo\nAmbientColor 1 1 1\n";
        std::ofstream(folder + "/pivot.lws") << "LWSC\n3\n\nAddNullObject Pivot\nLoadObjectLayer 1 gone.lwo\n"
                                                "ParentItem 10000000\nAmbientColor 1 1 1\n";
        fs::create_directories(folder + "/out");
    }
    std::string folder;
    std::string shot(const char *name) const { return folder + "/shots/" + name + "/01.lws"; }
};

struct Row {
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::string> words;  // all in the output and errors
};

void expectRows(const std::vector<Row> &rows) {
    for (const Row &row : rows) {
        std::string report, line;
        for (const std::string &argument : row.arguments) line += " " + argument;
        EXPECT_EQ(runVacuizeProgram(row.arguments, &report), row.exitCode) << line << "\n" << report;
        for (const std::string &words : row.words) {
            EXPECT_NE(report.find(words), std::string::npos) << line << "\nwants: " << words << "\n" << report;
        }
    }
}

TEST(VacuizeCommandLines, EachTrapOfTheOldCommandLineIsARow) {
    Shots s;
    const std::string a = s.shot("a"), b = s.shot("b"), out = s.folder + "/out";
    expectRows({
        // An option before the scene takes one value, with or without =.
        {{"convert", "--select", "simple_cube", a, "-o", out + "/x.lws"}, 0, {"objects converted: 1"}},
        {{"convert", "--select=simple_cube", a, "-o", out + "/y.lws"}, 0, {"objects converted: 1"}},
        // In a batch, the scene after --select is a scene.
        {{"convert", a, "--select", "simple_cube", b, "--output-dir", out + "/batch"}, 0,
         {a + ": objects converted: 1", b + ": objects converted: 1"}},
        // --output-dir mirrors the folders; a clash left names both inputs.
        {{"convert", a, b, "--output-dir", out + "/mirror", "--select-all"}, 0,
         {"wrote " + out + "/mirror/a/01.lws", "wrote " + out + "/mirror/b/01.lws"}},
        {{"convert", a, s.folder + "/shots/a/../a/01.lws", "--output-dir", out + "/clash"}, 2,
         {"vacuize: ", a + " and " + s.folder + "/shots/a/../a/01.lws would both be written"}},
        // The same batch again: up to date, and --force converts anyway.
        {{"convert", a, b, "--output-dir", out + "/mirror", "--select-all"}, 0,
         {a + ": up to date", b + ": up to date", "2 done (2 up to date)"}},
        {{"convert", a, b, "--output-dir", out + "/mirror", "--select-all", "--force"}, 0,
         {a + ": objects converted: 1"}},
        // An already converted scene has nothing to convert.
        {{"convert", s.folder + "/converted.lws", "--select-all", "-o", out + "/again.lws"}, 0,
         {"nothing to convert"}},
        // A missing object file: once, naming the scene and its lines; --quiet says nothing.
        {{"convert", s.folder + "/missing.lws", "--select-all", "--dry-run"}, 0,
         {s.folder + "/missing.lws: warning: gone.lwo: the object file is not found; 3 lines, from line 4, load it"}},
        // The parser: the program's name, the nearest option, plain ranges, --version, help.
        {{"convert", "--jobs", "0", a, "--dry-run"}, 2, {"vacuize: --jobs: Value 0 not in range 1 to 1024"}},
        {{"convert", "--selec", "simple_cube", a, "--dry-run"}, 2, {"vacuize: ", "did you mean --select?"}},
        {{"conver", a, "--dry-run"}, 2, {"vacuize: ", "did you mean convert?"}},
        {{"convert", "--version"}, 0, {"vacuize "}},
        {{"list", "--version"}, 0, {"vacuize "}},
        {{"help", "convert"}, 0, {"Usage: vacuize convert [OPTIONS] FILE...", "--output-dir DIR"}},
        // - is standard input, never an output; -o naming a folder points to --output-dir.
        {{"convert", a, "-o", "-"}, 2, {"vacuize: -o -: an output is a file"}},
        {{"convert", a, "-o", out}, 2, {"give --output-dir " + out}},
        // Looking at a scene: names that come close, and --descendants.
        {{"convert", a, "--select", "simple_cub", "--dry-run"}, 2,
         {"--select simple_cub: no item of the scene has that name; the closest names: \"simple_cube\""}},
        {{"convert", s.folder + "/pivot.lws", "--select", "Pivot", "--dry-run"}, 0,
         {"1 loaded object is below the selected items; give --descendants"}},
        {{"list", a}, 0, {"10000000  object", "simple_cube.lwo", "yes"}},
        {{"list", "--json", s.folder + "/missing.lws"}, 0, {"\"file\":\"gone.lwo\"", "\"found\":false"}},
        // Patterns of names and of files.
        {{"convert", a, "--select-pattern", "simple_*", "--dry-run"}, 0, {"objects converted: 1"}},
        {{"convert", a, "--select-file", "*.lwo", "--dry-run"}, 0, {"objects converted: 1"}},
        {{"convert", a, "--select-pattern", "nothing*", "--dry-run"}, 2, {"--select-pattern nothing*: no item's name"}},
        // A share of the inputs.
        {{"convert", a, b, "--shard", "3/2", "--dry-run"}, 2, {"vacuize: --shard 3/2: give K/N"}},
    });
    std::string quiet;
    EXPECT_EQ(runVacuizeProgram({"convert", s.folder + "/missing.lws", "--select-all", "--dry-run", "--quiet"}, &quiet), 0);
    EXPECT_EQ(quiet, "") << quiet;
}

// Every option the tool's help lists, alone and with a value after =.
std::vector<std::string> namesLikeEveryOption() {
    std::string help;
    EXPECT_EQ(runVacuizeProgram({"convert", "--help"}, &help), 0);
    std::vector<std::string> names = {"--worker", "--", "-"};
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) != 0) continue;
        std::istringstream words(line);
        for (std::string word; words >> word && word[0] == '-';) {
            if (word.back() == ',') word.pop_back();
            names.push_back(word);
            names.push_back(word + "=evil.lws");
        }
    }
    EXPECT_GT(names.size(), 40u) << help;
    return names;
}

// A file name never becomes an option: a batch passes each scene to its
// worker after --, and a value given with = is that value, empty or not.
TEST(VacuizeCommandLines, SceneNamesThatLookLikeOptionsStayScenes) {
    Shots s;
    const std::vector<std::string> names = namesLikeEveryOption();
    fs::create_directories(s.folder + "/odd");
    // Given as they stand in the folder, as `vacuize convert -- *` gives them.
    std::vector<std::string> line = {"convert", "--output-dir", s.folder + "/odd-out", "--select-all", "--"};
    for (const std::string &name : names) {
        fs::copy_file(s.shot("a"), s.folder + "/odd/" + name);
        line.push_back(name == "-" ? "./-" : name);  // - alone is standard input
    }
    fs::copy_file(sceneFilesPath("samples/LWS/simple_cube.lwo"), s.folder + "/odd/simple_cube.lwo");
    std::string report;
    EXPECT_EQ(runProgram(VACUIZE_PATH, line, &report, s.folder + "/odd"), 0) << report;
    for (const std::string &name : names) {
        EXPECT_NE(fileContent(s.folder + "/odd-out/" + name).find("AddNullObject"), std::string::npos)
            << name << "\n" << report;
    }
    // --prefix= is an empty prefix and takes nothing after it.
    EXPECT_EQ(runVacuizeProgram({"convert", s.shot("a"), "--prefix=", "--suffix=_S", "-o", s.folder + "/out/e.lws"}, &report),
              0)
        << report;
    // The same through the old name, standin convert.
    EXPECT_EQ(runStandin({"convert", s.shot("a"), "--prefix=", "--suffix=_S", "-o", s.folder + "/out/f.lws"}, &report), 0)
        << report;
    for (const char *output : {"/out/e.lws", "/out/f.lws"}) {
        std::string converted = fileContent(s.folder + output);
        EXPECT_NE(converted.find("AddNullObject 10000000 simple_cube.lwo_S"), std::string::npos) << converted.substr(0, 400);
        EXPECT_EQ(converted.find("--suffix"), std::string::npos) << output;
    }
}

// "-" is standard input, for convert (with -o) and for list.
TEST(VacuizeCommandLines, StandardInputIsAScene) {
    Shots s;
    std::string out = s.folder + "/out/piped.lws";
    std::string line = std::string(VACUIZE_PATH) + " convert - --select-all -o " + out + " < " + s.shot("a") + " 2>&1";
    FILE *pipe = popen(line.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string shown;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) shown.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << shown;
    EXPECT_NE(shown.find("objects converted: 1"), std::string::npos) << shown;
    // The object file is looked for from the current folder, where it is not.
    EXPECT_NE(shown.find("-: warning: simple_cube.lwo: the object file is not found"), std::string::npos) << shown;
    EXPECT_NE(fileContent(out).find("AddNullObject"), std::string::npos);
    EXPECT_FALSE(fileExists(s.folder + "/-"));
    std::string listed = s.folder + "/listed.txt";
    EXPECT_EQ(std::system((std::string(VACUIZE_PATH) + " list - < " + s.shot("a") + " > " + listed).c_str()), 0);
    EXPECT_NE(fileContent(listed).find("10000000  object"), std::string::npos) << fileContent(listed);
}

}  // namespace
