/*
 * Gives the scene-file tests their input files and several ways to run the converter. A command
 * can run inside the test process, with gtest capturing what it prints, or as a child program
 * whose output comes back through a pipe. A third way skips the command line and calls the
 * conversion directly on text written to a fresh folder. Each way returns the exit code and hands
 * the messages back as text, so tests can compare both.
 */
#include "test_scenefile_support.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "restore/restore_command.h"
#include "scratch_folders.h"
#include "scenefile/convert_command.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/vacuize_app.h"

std::string sceneFilesPath(const std::string &relative) {
    return std::string(VACUIZE_SOURCE_DIR) + "/tests/converter/scenefiles/" + relative;
}

// Binary mode keeps CRLF and other bytes as they are. A file that can't be opened gives an empty
// string, the same as an empty file.
std::string fileContent(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool fileExists(const std::string &path) { return std::filesystem::exists(path); }

std::vector<std::string> keptScenes() {
    return {"samples/LWS/move_x.lws",          "samples/LWS/move_xz_bezier.lws",
            "samples/LWS/move_x_oldformat_6.lws", "samples/LWS/move_x_oldformat_56.lws",
            "samples/geometry/ballcone.lws",   "scenes/rig_v5.lws",
            "scenes/parents_v3_crlf.lws",      "scenes/old_v1.lws",
            "scenes/bones_v3.lws",             "scenes/ik_rig_v3.lws",
            "scenes/ik_rig_v5.lws"};
}

std::string emptyTestFolder(const std::string &name) { return scratchFolder("vacuize-scenefile-" + name); }

namespace {

// `vacuize ARGUMENTS...` in this process, restore among its commands, with
// what it printed in *report.
int runVacuizeHere(const std::vector<std::string> &arguments, std::string *report) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = runVacuize(arguments, VACUIZE_MODULE_PATH, "0.0.0", {addRestoreCommand});
    std::string out = testing::internal::GetCapturedStdout();
    std::string errors = testing::internal::GetCapturedStderr();
    // Standard output comes first and the errors after it, whatever order they were printed in.
    if (report) *report = out + errors;
    return code;
}

}  // namespace

int runConvert(std::vector<std::string> arguments, std::string *report) {
    arguments.insert(arguments.begin(), "convert");
    return runVacuizeHere(arguments, report);
}

int runRestore(std::vector<std::string> arguments, std::string *report) {
    arguments.insert(arguments.begin(), "restore");
    return runVacuizeHere(arguments, report);
}

ConvertRun convertText(const std::string &sceneText, const ConvertOptions &options, const std::string &name) {
    std::string folder = emptyTestFolder(name);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the conversion opens it.
    std::ofstream(folder + "/in.lws", std::ios::binary) << sceneText;
    ConvertRequest request;
    request.scenePath = folder + "/in.lws";
    request.outputPath = folder + "/out.lws";
    request.options = options;
    request.setup.modulePath = VACUIZE_MODULE_PATH;
    std::ostringstream out, err;
    ConvertRun run;
    run.code = convertSceneFile(request, out, err);
    run.summary = out.str();
    run.errors = err.str();
    if (fileExists(request.outputPath)) run.output = fileContent(request.outputPath);
    // The sidecar must exist exactly when the output holds bytes. An output file that exists but
    // is empty counts as nothing written.
    EXPECT_EQ(fileExists(request.outputPath + ".vacuize.json"), !run.output.empty());
    return run;
}

int runStandin(const std::vector<std::string> &arguments, std::string *report) {
    return runProgram(STANDIN_PATH, arguments, report);
}

int runVacuizeProgram(const std::vector<std::string> &arguments, std::string *report) {
    return runProgram(VACUIZE_PATH, arguments, report);
}

int runProgram(const char *program, const std::vector<std::string> &arguments, std::string *report,
               const std::string &folder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        // Both streams share one pipe, so the report keeps them in the order they were written.
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // The folder changes only in the child, so the test process stays where it is. The child
        // leaves with _exit, which does not flush stdio buffers copied from the parent or run its
        // exit handlers.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        std::vector<char *> argv = {const_cast<char *>(program)};
        for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    // The parent has to drop its own write end, or the read loop below would never see the end of
    // the output.
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    // Reading to the end comes before waitpid: a child that fills the pipe blocks until somebody
    // reads, so waiting first could hang both.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (report) *report = output;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int asUserNotRoot(const std::function<int()> &run) {
    if (geteuid() != 0) return run();
    pid_t child = fork();
    if (child == 0) {
        const gid_t nobody = 65534;
        // The order matters: setgroups and setgid need root's rights, which setuid gives up for
        // good.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(255);
        _exit(run());
    }
    int status = 0;
    // 255 marks a child that could not change user, so a run that itself returns 255 also comes
    // back as -1. Only the low 8 bits of a result survive the exit status, and gtest failures
    // recorded in the child are not seen by the parent.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}
