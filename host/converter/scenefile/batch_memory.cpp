// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/batch_memory.h"

#include <algorithm>
#include <functional>

#include "platform/regular_file.h"

// Estimates how many scenes can run at once without parsing them. declaredObjects counts lines in
// a streamed read, workerPeakBytes turns a count into bytes, and jobsWithinMemory adds these up,
// largest first.
uint64_t workerPeakBytes(uint64_t objects) { return workerBaseBytes + objects * workerBytesPerObject; }

uint64_t declaredObjects(const std::string &scenePath) {
    RegularFile file;
    std::string error;
    if (!file.open(scenePath, &error)) return 0;
    static const std::string word = "\nLoadObject";
    std::string buffer(1 << 20, '\0');
    std::string carried = "\n";  // the file's start counts as a line start
    uint64_t count = 0;
    for (long long got; (got = file.read(&buffer[0], buffer.size())) > 0;) {
        std::string piece = carried + buffer.substr(0, static_cast<size_t>(got));
        for (size_t at = 0; (at = piece.find(word, at)) != std::string::npos; at += word.size()) ++count;
        // Carries the last 10 characters, one fewer than the word's 11: a word cut by the buffer's
        // end is found whole next time, and none is counted twice.
        carried = piece.substr(piece.size() - std::min(piece.size(), word.size() - 1));
    }
    return count;
}

unsigned jobsWithinMemory(std::vector<uint64_t> objectCounts, uint64_t available, unsigned processors) {
    unsigned most = std::max(1u, std::min<unsigned>(processors, static_cast<unsigned>(objectCounts.size())));
    if (available == 0) return most;
    std::sort(objectCounts.begin(), objectCounts.end(), std::greater<uint64_t>());
    unsigned jobs = 0;
    uint64_t used = 0;
    for (uint64_t objects : objectCounts) {
        if (jobs == most) break;
        uint64_t need = workerPeakBytes(objects);
        // The first scene is taken even if it does not fit. With 100 MiB available and scenes of
        // no objects, two take 96 MiB and a third would need 144, so 2 run.
        if (jobs > 0 && used + need > available) break;
        used += need;
        ++jobs;
    }
    return std::max(1u, jobs);
}
