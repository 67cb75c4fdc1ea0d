// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_batch.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "platform/processes.h"
#include "scenefile/message_prefix.h"

namespace {

const char summaryWord[] = "summary";
const char progressWord[] = "progress";
const size_t keptErrorBytes = 1 << 20;  // of a worker's error stream

// One scene's worker and what it has told so far.
struct SceneRun {
    std::unique_ptr<WorkerProcess> worker;
    std::string output;  // not yet read into lines
    size_t objects = 0;
    int code = CONVERT_DONE;
    bool hasSummary = false;
    ConvertSummary summary;
    std::string errors;
    bool outcomeUnknown = false;  // its output or exit code could not be had
};

void readLine(const std::string &line, SceneRun &run) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == progressWord) {
        size_t objects = 0;
        if (words >> objects) run.objects = objects;
    } else if (word == summaryWord) {
        ConvertSummary &s = run.summary;
        run.hasSummary = static_cast<bool>(words >> s.objectsConverted >> s.nullsRenamed >> s.bonesRemoved >>
                                           s.serversRemoved >> s.shadowOptionsSwitched);
    }
}

void startWorker(const BatchScene &scene, SceneRun &run) {
    run.worker.reset(new WorkerProcess);
    std::string error;
    if (!run.worker->start(scene.workerArguments, &error)) {
        run.worker.reset();
        run.code = CONVERT_BAD_INPUT;
        run.errors = messagePrefix() + scene.scenePath + ": cannot start a worker: " + error + "\n";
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
    if (run.code == CONVERT_DONE && !run.hasSummary) run.code = CONVERT_CRASHED;
    if (run.code == CONVERT_CRASHED && run.errors.find("crash") == std::string::npos) {
        run.errors += messagePrefix() + scene.scenePath + ": the worker crashed\n";
    }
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

}  // namespace

void WorkerProgress::operator()(size_t converted) {
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(50)) return;
    last_ = now;
    *out_ << progressWord << " " << converted << "\n" << std::flush;
}

std::string workerSummaryLine(const ConvertSummary &summary) {
    return std::string(summaryWord) + " " + std::to_string(summary.objectsConverted) + " " +
           std::to_string(summary.nullsRenamed) + " " + std::to_string(summary.bonesRemoved) + " " +
           std::to_string(summary.serversRemoved) + " " + std::to_string(summary.shadowOptionsSwitched) + "\n";
}

int runSceneBatch(const std::vector<BatchScene> &scenes, unsigned jobs, bool progressLine, std::ostream &out,
                  std::ostream &errors) {
    std::vector<SceneRun> runs(scenes.size());
    std::vector<size_t> running;
    size_t next = 0, finished = 0, done = 0;
    ProgressDisplay progress(progressLine, errors);
    ConvertSummary total;
    int worst = CONVERT_DONE;
    auto report = [&](size_t i) {
        SceneRun &run = runs[i];
        progress.clear();
        errors << run.errors << std::flush;
        out << scenes[i].scenePath << ": ";
        if (run.code == CONVERT_DONE) {
            out << summaryText(run.summary) << (scenes[i].outputPath.empty() ? "" : "; wrote " + scenes[i].outputPath);
            total.add(run.summary);
            run.objects = run.summary.objectsConverted + run.summary.nullsRenamed;
            ++done;
        } else {
            out << "failed (exit " << run.code << ", " << failure(run.code) << "); "
                << (run.outcomeUnknown ? "whether it wrote its output is not known" : "nothing written");
        }
        out << "\n" << std::flush;
        worst = std::max(worst, run.code);
        ++finished;
    };
    auto lastShown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    while (finished < scenes.size()) {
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
    out << "total: " << scenes.size() << " scenes, " << done << " done, " << scenes.size() - done
        << " failed; " << summaryText(total) << "\n";
    return worst;
}
