// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Files and directory entries: what stands at a path, files created new and
// exclusively, replacing and removing an entry, flushing to the disk.
#ifndef STANDIN_PLATFORM_FILES_H
#define STANDIN_PLATFORM_FILES_H

#include <cstddef>
#include <cstdint>
#include <string>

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

// Other is a fifo, a device or a socket; Unknown is what the system would
// not say (no right to look, a loop of links), which no caller may take
// for a file.
enum class EntryKind { Missing, File, Link, Folder, Other, Unknown };

// Whether the path's last part, when a link, is looked at or followed.
enum class Links { Kept, Followed };

// What stands at path, found without opening it for reading: opening a fifo
// would wait for a writer, and a device never ends. Link only when links
// are kept. Unknown puts the system's reason in *reason, when given.
EntryKind entryKind(const std::string &path, Links links = Links::Kept, std::string *reason = nullptr);

enum class CreateResult { Created, Exists, Failed };

// Creates path as a new regular file, never opening what is there already
// (a file, a link, a fifo): Exists then.
CreateResult createNewFile(const std::string &path, SystemFile *file, std::string *error);

// Gives from's content the name to, replacing the entry there (a link there
// is replaced, not what it points to).
bool replaceEntry(const std::string &from, const std::string &to, std::string *error);
bool removeEntry(const std::string &path);
// Makes the folder's entries (the renames in it) last; best effort.
void flushFolder(const std::string &folder);

// A name part no other process can predict: 16 hex digits.
std::string unpredictableName();

// Whether a path may begin with a drive or volume name ("C:"), as on Windows.
bool pathsHaveDrives();

#endif
