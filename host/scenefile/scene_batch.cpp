// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "scenefile/system_calls.h"

namespace {

// Converts scenes in worker processes, several at a time, and prints a result for each and a
// total. A worker reports through text lines on its output, written by WorkerProgress and
// workerSummaryLine and parsed by readLine, so both sides must agree on words and order. Each
// thread in runSceneBatch claims a scene, follows its process to the end and reports it under a
// lock, while the calling thread redraws the progress line.
const char summaryWord[] = "summary";
const char progressWord[] = "progress";
const size_t keptErrorBytes = 1 << 20;  // of a worker's error stream

// objects is atomic because the display loop reads it while the worker's thread is still writing
// it. The other fields are left to that thread until it has finished.
struct SceneRun {
    std::atomic<size_t> objects{0};
    int code = CONVERT_DONE;
    bool hasSummary = false;
    ConvertSummary summary;
    std::string errors;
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
        // All five numbers must parse; a line cut short leaves hasSummary false, and runWorker
        // then treats the run as crashed.
        run.hasSummary = static_cast<bool>(words >> s.objectsConverted >> s.nullsRenamed >> s.bonesRemoved >>
                                           s.serversRemoved >> s.shadowOptionsSwitched);
    }
}

void runWorker(const BatchScene &scene, SceneRun &run) {
    WorkerProcess worker;
    std::string error;
    if (!worker.start(scene.workerArguments, &error)) {
        run.code = CONVERT_BAD_INPUT;
        run.errors = "standin convert: " + scene.scenePath + ": cannot start a worker: " + error + "\n";
        return;
    }
    // Both streams are drained at once: read one after the other, a worker blocked on a full error
    // pipe would never finish its output.
    std::thread errorReader([&]() {
        char buffer[4096];
        while (size_t got = worker.read(2, buffer, sizeof buffer)) {
            // Past the limit the text is dropped but still read, so that the worker can go on
            // writing.
            if (run.errors.size() < keptErrorBytes) run.errors.append(buffer, got);
        }
    });
    std::string pending;
    char buffer[4096];
    while (size_t got = worker.read(1, buffer, sizeof buffer)) {
        pending.append(buffer, got);
        size_t end;
        // A read can end in the middle of a line, so the rest waits in pending: "progress 1"
        // followed by "2" and a line break is taken as 12.
        while ((end = pending.find('\n')) != std::string::npos) {
            readLine(pending.substr(0, end), run);
            pending.erase(0, end + 1);
        }
        if (pending.size() > keptErrorBytes) pending.clear();
    }
    // The reader thread appends to run.errors, so it must have ended before the text is searched
    // and extended below.
    errorReader.join();
    run.code = worker.wait();
    // An exit code that claims success does not count without the summary.
    if (run.code == CONVERT_DONE && !run.hasSummary) run.code = CONVERT_CRASHED;
    if (run.code == CONVERT_CRASHED && run.errors.find("crash") == std::string::npos) {
        run.errors += "standin convert: " + scene.scenePath + ": the worker crashed\n";
    }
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
        // Spaces cover what is left of a longer line before it: after 60 characters, a line of 55
        // gets 5 of them.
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
    // Counts that come within 50 ms of the last one sent are dropped, not held back, so the last
    // progress line can lag behind the true number.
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
    std::vector<std::unique_ptr<SceneRun>> runs;
    // SceneRun holds an atomic and cannot be moved, so the vector keeps pointers.
    for (size_t i = 0; i < scenes.size(); ++i) runs.emplace_back(new SceneRun);
    std::atomic<size_t> next{0};
    size_t finished = 0;
    std::mutex state;
    std::condition_variable ended;
    ProgressDisplay progress(progressLine, errors);
    ConvertSummary total;
    int worst = CONVERT_DONE;

    // Called with the lock held, which keeps one scene's error text and result line together and
    // guards total and worst.
    auto report = [&](size_t i) {
        SceneRun &run = *runs[i];
        progress.clear();
        errors << run.errors << std::flush;
        out << scenes[i].scenePath << ": ";
        if (run.code == CONVERT_DONE) {
            out << summaryText(run.summary) << (scenes[i].outputPath.empty() ? "" : "; wrote " + scenes[i].outputPath);
            total.add(run.summary);
            // The summary's figures replace the last progress count, which may be behind.
            run.objects = run.summary.objectsConverted + run.summary.nullsRenamed;
        } else {
            out << "failed (exit " << run.code << ", " << failure(run.code) << "); nothing written";
        }
        out << "\n" << std::flush;
        worst = std::max(worst, run.code);
    };
    auto work = [&]() {
        // The atomic increment gives each index to one thread only; a thread stops when its index
        // is past the last scene.
        for (size_t i; (i = next++) < scenes.size();) {
            runWorker(scenes[i], *runs[i]);
            std::lock_guard<std::mutex> lock(state);
            report(i);
            ++finished;
            ended.notify_all();
        }
    };
    std::vector<std::thread> workers;
    // With 8 jobs and 3 scenes, 3 threads are started.
    for (unsigned k = 0; k < std::min<size_t>(jobs, scenes.size()); ++k) workers.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(state);
        while (finished < scenes.size()) {
            size_t objects = 0;
            for (const auto &run : runs) objects += run->objects;
            progress.show(finished, scenes.size(), objects);
            // Waiting releases the lock so that workers can report. The timeout redraws the object
            // count even when no scene has ended.
            ended.wait_for(lock, std::chrono::milliseconds(100));
        }
        progress.clear();
    }
    for (std::thread &worker : workers) worker.join();
    size_t done = 0;
    for (const auto &run : runs) done += run->code == CONVERT_DONE;
    out << "total: " << scenes.size() << " scenes, " << done << " done, " << scenes.size() - done
        << " failed; " << summaryText(total) << "\n";
    return worst;
}
