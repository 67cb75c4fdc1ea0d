// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// The worker processes of a batch: started with their output read through
// pipes, the machine's processor count, and a short pause between looks.
#ifndef STANDIN_PLATFORM_PROCESSES_H
#define STANDIN_PLATFORM_PROCESSES_H

#include <cstdint>
#include <string>
#include <vector>

// How many processors the machine has; at least 1.
unsigned processorCount();

// How many workers may run at once within the open-file limit (each holds
// two pipes, and a worker's batch keeps files of its own); at least 1.
unsigned workerLimit();

// Sleeps a few milliseconds, for a loop that waits on its workers.
void pauseBriefly();

// A program run with its standard output and error read through pipes,
// without waiting: one thread watches any number of them. A worker ends
// with the process that started it, however that one ends (on Linux it is
// killed when its parent dies, on Windows it is in a job that ends with
// the starting process).
class WorkerProcess {
public:
    WorkerProcess() = default;
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess &) = delete;
    WorkerProcess &operator=(const WorkerProcess &) = delete;

    bool start(const std::vector<std::string> &arguments, std::string *error);
    // Appends what the stream (1 the output, 2 the error stream) holds now,
    // without waiting; false once the stream has ended.
    bool readAvailable(int stream, std::string *into);
    // Waits for the end (once both streams have ended); the exit code, or 3
    // for a crash.
    int wait();
    // Kills it at once; wait() then gives its end.
    void kill();
    // The system's reason when reading a stream or waiting failed, else "":
    // the worker's output or exit code is then not known.
    const std::string &failure() const { return failure_; }

private:
    intptr_t process_ = -1;
    intptr_t output_ = -1;
    intptr_t errors_ = -1;
    std::string failure_;
};

#endif
