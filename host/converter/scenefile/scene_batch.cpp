// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_batch.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "platform/interrupts.h"
#include "platform/processes.h"
#include "scenefile/message_prefix.h"
#include "scenefile/output_files.h"
#include "scenefile/scene_result.h"
#include "scenefile/sidecar_writer.h"

namespace {

const char summaryWord[] = "summary";
const char progressWord[] = "progress";
const char warningWord[] = "warning";
const size_t keptErrorBytes = 1 << 20;  // of a worker's error stream

// One scene's worker and what it has told so far.
struct SceneRun {
    std::unique_ptr<WorkerProcess> worker;
    std::string output;  // not yet read into lines
    size_t objects = 0;
    int code = CONVERT_DONE;
    bool hasSummary = false;
    SceneReport report;
    std::string errors;
    std::chrono::steady_clock::time_point started;
    double seconds = 0;
    bool outcomeUnknown = false;  // its output or exit code could not be had
};

// The status as one word of a summary line, and back.
const SceneStatus statuses[] = {SceneStatus::Converted, SceneStatus::UpToDate, SceneStatus::NothingToConvert};

std::string statusWord(SceneStatus status) {
    std::string word = statusText(status);
    for (char &character : word) character = character == ' ' ? '-' : character;
    return word;
}

void readLine(const std::string &line, SceneRun &run) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == progressWord) {
        size_t objects = 0;
        if (words >> objects) run.objects = objects;
    } else if (word == warningWord) {
        run.report.warnings.push_back(line.substr(sizeof warningWord));
    } else if (word == summaryWord) {
        std::string status;
        ConvertSummary &s = run.report.summary;
        run.hasSummary = static_cast<bool>(words >> status >> s.objectsConverted >> s.nullsRenamed >>
                                           s.bonesRemoved >> s.serversRemoved >> s.shadowOptionsSwitched);
        for (SceneStatus known : statuses) {
            if (status == statusWord(known)) run.report.status = known;
        }
    }
}

void startWorker(const BatchScene &scene, SceneRun &run) {
    run.started = std::chrono::steady_clock::now();
    run.worker.reset(new WorkerProcess);
    std::string error;
    if (!run.worker->start(scene.workerArguments, &error)) {
        run.worker.reset();
        run.code = CONVERT_BAD_INPUT;
        run.errors = messagePrefix() + scene.scenePath + ": cannot start a worker: " + error + "\n";
    }
}

// A worker that died on the way leaves what a killed write leaves: its
// output's journal says what to remove or complete, checked as any write
// checks it.
void cleanUpAfter(const BatchScene &scene, SceneRun &run) {
    if (scene.outputPath.empty()) return;
    try {
        std::string done = recoverOutputPair(scene.outputPath, sidecarPath(scene.outputPath));
        if (!done.empty()) run.errors += messagePrefix() + "note: " + done + "\n";
    } catch (const OutputError &error) {
        run.errors += messagePrefix() + error.what() + "\n";
    }
}

// Takes in what the worker wrote; true once it has ended.
bool pollWorker(const BatchScene &scene, SceneRun &run) {
    if (!run.worker) return true;
    bool outputOpen = run.worker->readAvailable(1, &run.output);
    bool errorsOpen = run.worker->readAvailable(2, &run.errors);
    if (run.errors.size() > keptErrorBytes) run.errors.resize(keptErrorBytes);
    for (size_t end; (end = run.output.find('\n')) != std::string::npos; run.output.erase(0, end + 1)) {
        readLine(run.output.substr(0, end), run);
    }
    if (run.output.size() > keptErrorBytes) run.output.clear();
    if (outputOpen || errorsOpen) return false;
    run.code = run.worker->wait();
    if (!run.worker->failure().empty()) {
        run.code = CONVERT_BAD_INPUT;
        run.outcomeUnknown = true;
        run.errors += messagePrefix() + scene.scenePath + ": cannot follow its worker: " + run.worker->failure() + "\n";
    }
    run.worker.reset();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count();
    if (run.code == CONVERT_DONE && !run.hasSummary) run.code = CONVERT_CRASHED;
    if (run.code == CONVERT_CRASHED && run.errors.find("crash") == std::string::npos) {
        run.errors += messagePrefix() + scene.scenePath + ": the worker crashed\n";
    }
    if (run.code == CONVERT_CRASHED) cleanUpAfter(scene, run);
    return true;
}

const char *failure(int code) {
    switch (code) {
    case CONVERT_REFUSED: return "refused by the plug-in";
    case CONVERT_BAD_INPUT: return "bad input";
    default: return "crashed";
    }
}

class ProgressDisplay {
public:
    ProgressDisplay(bool shown, std::ostream &errors) : shown_(shown), errors_(errors) {}
    void show(size_t scenesDone, size_t scenes, size_t objects) {
        if (!shown_) return;
        std::string line = "converting: " + std::to_string(scenesDone) + " of " + std::to_string(scenes) +
                           " scenes done, " + std::to_string(objects) + " objects done";
        errors_ << "\r" << line << std::string(width_ > line.size() ? width_ - line.size() : 0, ' ') << std::flush;
        width_ = line.size();
    }
    void clear() {
        if (!shown_ || width_ == 0) return;
        errors_ << "\r" << std::string(width_, ' ') << "\r" << std::flush;
        width_ = 0;
    }

private:
    bool shown_;
    std::ostream &errors_;
    size_t width_ = 0;
};

// One scene's line for people: its warnings, then how it ended.
void reportHuman(const BatchScene &scene, const SceneRun &run, std::ostream &human) {
    for (const std::string &warning : run.report.warnings) {
        human << messagePrefix() << scene.scenePath << ": warning: " << warning << "\n";
    }
    human << scene.scenePath << ": ";
    if (run.code != CONVERT_DONE) {
        human << "failed (exit " << run.code << ", " << failure(run.code) << "); "
              << (run.outcomeUnknown ? "whether it wrote its output is not known" : "nothing written");
    } else if (run.report.status == SceneStatus::NothingToConvert) {
        human << "nothing to convert: the scene has no loaded object";
    } else if (run.report.status == SceneStatus::UpToDate) {
        human << "up to date: " << scene.outputPath;
    } else {
        human << summaryText(run.report.summary) << (scene.outputPath.empty() ? "" : "; wrote " + scene.outputPath);
    }
    human << "\n" << std::flush;
}

SceneResult resultOf(const BatchScene &scene, const SceneRun &run) {
    SceneResult result;
    result.input = scene.scenePath;
    result.output = scene.outputPath;
    result.status = run.code == CONVERT_DONE ? run.report.status : SceneStatus::Failed;
    result.exitCode = run.code;
    result.counts = run.report.summary;
    result.warnings = run.report.warnings;
    result.seconds = run.seconds;
    return result;
}

// Stops the running workers at once and clears what each left: a pair
// already renamed stays whole, and no temporary or journal stays.
void stopWorkers(const std::vector<BatchScene> &scenes, std::vector<SceneRun> &runs, const std::vector<size_t> &running,
                 std::ostream &errors) {
    for (size_t i : running) {
        if (runs[i].worker) runs[i].worker->kill();
    }
    for (size_t i : running) {
        // A worker that could not start has nothing to stop or clean up.
        if (!runs[i].worker) continue;
        runs[i].worker->wait();
        runs[i].worker.reset();
        runs[i].errors.clear();
        cleanUpAfter(scenes[i], runs[i]);
        errors << runs[i].errors;
    }
}

}  // namespace

void WorkerProgress::operator()(size_t converted) {
    if (!progressClockDue(converted)) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(50)) return;
    last_ = now;
    *out_ << progressWord << " " << converted << "\n" << std::flush;
}

std::string workerSummaryLines(const SceneReport &report) {
    std::string lines;
    for (const std::string &warning : report.warnings) lines += std::string(warningWord) + " " + warning + "\n";
    const ConvertSummary &summary = report.summary;
    return lines + summaryWord + " " + statusWord(report.status) + " " + std::to_string(summary.objectsConverted) + " " +
           std::to_string(summary.nullsRenamed) + " " + std::to_string(summary.bonesRemoved) + " " +
           std::to_string(summary.serversRemoved) + " " + std::to_string(summary.shadowOptionsSwitched) + "\n";
}

int runSceneBatch(const std::vector<BatchScene> &scenes, unsigned jobs, bool progressLine, std::ostream &out,
                  std::ostream &errors, const BatchOutput &output, size_t upToDate) {
    // Interrupts are only noted: the loop stops the workers and cleans up.
    deferInterrupts(true);
    jobs = std::min(jobs, workerLimit());
    std::vector<SceneRun> runs(scenes.size());
    std::vector<size_t> running;
    size_t next = 0, finished = 0, done = upToDate;
    ProgressDisplay progress(progressLine && !output.quiet, errors);
    ConvertSummary total;
    int worst = CONVERT_DONE;
    std::ostream &human = output.json ? errors : out;
    auto report = [&](size_t i) {
        SceneRun &run = runs[i];
        progress.clear();
        errors << run.errors << std::flush;
        if (!output.quiet) reportHuman(scenes[i], run, human);
        if (output.json) out << sceneResultJson(resultOf(scenes[i], run)) << std::flush;
        if (run.code == CONVERT_DONE) {
            total.add(run.report.summary);
            run.objects = run.report.summary.objectsConverted + run.report.summary.nullsRenamed;
            ++done;
        }
        worst = std::max(worst, run.code);
        ++finished;
    };
    // Shown before the first worker starts: starting the others can take
    // longer than a small scene's conversion.
    progress.show(0, scenes.size(), 0);
    auto lastShown = std::chrono::steady_clock::now();
    while (finished < scenes.size()) {
        if (interrupted()) {
            progress.clear();
            stopWorkers(scenes, runs, running, errors);
            errors << messagePrefix() << "interrupted: " << done << " of " << scenes.size() + upToDate << " scenes done"
                   << std::endl;
            return interruptExitCode();
        }
        while (running.size() < jobs && next < scenes.size()) {
            startWorker(scenes[next], runs[next]);
            running.push_back(next++);
        }
        for (size_t k = 0; k < running.size();) {
            size_t i = running[k];
            if (!pollWorker(scenes[i], runs[i])) {
                ++k;
                continue;
            }
            report(i);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
        }
        auto now = std::chrono::steady_clock::now();
        if (now - lastShown >= std::chrono::milliseconds(100)) {
            size_t objects = 0;
            for (const SceneRun &run : runs) objects += run.objects;
            progress.show(finished, scenes.size(), objects);
            lastShown = now;
        }
        if (finished < scenes.size()) pauseBriefly();
    }
    progress.clear();
    size_t all = scenes.size() + upToDate;
    if (!output.quiet) {
        human << "total: " << all << " scenes, " << done << " done (" << upToDate << " up to date), " << all - done
              << " failed; " << summaryText(total) << "\n";
    }
    return worst;
}
