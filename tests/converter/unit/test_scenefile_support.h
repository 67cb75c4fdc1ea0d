// Shared by the scene-file tests: where their files are, and reading them.
#ifndef VACUIZE_TEST_SCENEFILE_SUPPORT_H
#define VACUIZE_TEST_SCENEFILE_SUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "scenefile/conversion_job.h"

// tests/converter/scenefiles/ with a slash, or a path below it.
std::string sceneFilesPath(const std::string &relative = "");

std::string fileContent(const std::string &path);
bool fileExists(const std::string &path);

// Every scene kept for the tests, relative to tests/converter/scenefiles/: the
// samples and the hand-written scenes.
std::vector<std::string> keptScenes();

// A fresh, empty folder for one test's output.
std::string emptyTestFolder(const std::string &name);

// Runs `vacuize convert ARGUMENTS...` in this process (one scene at a time:
// a batch runs the standin program); *report gets its output and errors,
// kept out of the test log.
int runConvert(std::vector<std::string> arguments, std::string *report = nullptr);

// Runs `vacuize restore ARGUMENTS...` in this process; *report as above.
int runRestore(std::vector<std::string> arguments, std::string *report = nullptr);

// One scene converted from text in this process with the real module:
// in.lws and out.lws in a fresh folder of that name.
struct ConvertRun {
    int code = 0;
    std::string summary;  // the output stream
    std::string errors;
    std::string output;  // empty when nothing was written
};
ConvertRun convertText(const std::string &sceneText, const ConvertOptions &options, const std::string &name);

// Runs the standin program with the arguments (each passed as it is);
// *report gets its output and errors.
int runStandin(const std::vector<std::string> &arguments, std::string *report = nullptr);

// The same for the vacuize program.
int runVacuizeProgram(const std::vector<std::string> &arguments, std::string *report = nullptr);

// The same for any program, run in folder when one is given.
int runProgram(const char *program, const std::vector<std::string> &arguments, std::string *report = nullptr,
               const std::string &folder = "");

// Runs what a user who is not root would run: root writes into read-only
// folders, so as root it runs in a child process as the user nobody. The
// result of run, or -1 when no such child could run.
int asUserNotRoot(const std::function<int()> &run);

#endif
