// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The one platform-specific part of the converter: files created new and
// exclusively, a lock file that ends with its holder, replacing a directory
// entry, flushing to the disk, and the worker processes of a batch.
#ifndef STANDIN_SCENEFILE_SYSTEM_CALLS_H
#define STANDIN_SCENEFILE_SYSTEM_CALLS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An open file of the system, closed with the object.
class SystemFile {
public:
    SystemFile() = default;
    ~SystemFile();
    SystemFile(SystemFile &&other) noexcept;
    SystemFile &operator=(SystemFile &&other) noexcept;
    SystemFile(const SystemFile &) = delete;
    SystemFile &operator=(const SystemFile &) = delete;

    bool isOpen() const { return handle_ != -1; }
    // Each returns false with the system's reason in *error.
    bool write(const char *data, size_t size, std::string *error);
    bool flushToDisk(std::string *error);
    bool readWhole(std::string *content, std::string *error);
    bool truncate(std::string *error);  // empty and at its start again
    void close();

    intptr_t handle_ = -1;
};

enum class CreateResult { Created, Exists, Failed };

// Creates path as a new regular file, never opening what is there already
// (a file, a link, a fifo): Exists then.
CreateResult createNewFile(const std::string &path, SystemFile *file, std::string *error);

// Opens (create: or makes) the lock file and waits until this process alone
// holds it. A link, a fifo or a folder in its place is refused (where the
// system cannot tell a link, an existing file is only read: *fresh is then
// false, and renewLockFile gives one to write). The lock
// ends when the file is closed or the process ends, however it ends.
// Without create, a missing file gives false with an empty *error.
bool lockFile(const std::string &path, bool create, SystemFile *file, bool *fresh, std::string *error);

// Puts a new lock file in the place of one that was only read (not fresh),
// still held; nothing to do where lockFile gives only fresh ones.
bool renewLockFile(const std::string &path, SystemFile *file, std::string *error);

// Removes the lock file while it is held, then lets it go: whoever waits on
// it sees that it is gone and takes the new one. Never acts on what a link
// in its place leads to.
void removeLockFile(const std::string &path, SystemFile *file, bool fresh);

enum class EntryKind { Missing, File, Link, Folder, Other };

// What stands at path, the path's last part not followed: Other for a fifo,
// a device or a socket.
EntryKind entryKind(const std::string &path);

// Gives from's content the name to, replacing the entry there (a link there
// is replaced, not what it points to).
bool replaceEntry(const std::string &from, const std::string &to, std::string *error);
bool removeEntry(const std::string &path);
// Makes the folder's entries (the renames in it) last; best effort.
void flushFolder(const std::string &folder);
// New files take the permissions of an existing file they replace.
void copyPermissions(const std::string &from, const SystemFile &to);

// A name part no other process can predict: 16 hex digits.
std::string unpredictableName();

// Whether the stream (1 the output, 2 the error stream) is a terminal.
bool isTerminal(int stream);

// The running program's file.
std::string programPath();

// How many processors the machine has; at least 1.
unsigned processorCount();

// Sleeps a few milliseconds, for a loop that waits on its workers.
void pauseBriefly();

// A program run with its standard output and error read through pipes,
// without waiting: one thread watches any number of them.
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

private:
    intptr_t process_ = -1;
    intptr_t output_ = -1;
    intptr_t errors_ = -1;
};

#endif
