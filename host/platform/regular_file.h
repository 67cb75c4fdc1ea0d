// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Reading input files: only regular files are opened, so that a fifo, a
// device or a folder given as a scene, an object or a module is refused at
// once instead of blocking or being read without end.
#ifndef STANDIN_PLATFORM_REGULAR_FILE_H
#define STANDIN_PLATFORM_REGULAR_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // False, with a sentence naming the path in *error, when the path is
    // not a regular file that can be opened for reading.
    bool open(const std::string &path, std::string *error);
    uint64_t size() const { return size_; }  // when it was opened
    // Up to count bytes; 0 at the end, -1 on an error (see lastError()).
    long long read(void *buffer, size_t count);
    bool seek(uint64_t offset);  // from the start
    std::string lastError() const;

private:
    int descriptor_ = -1;
    uint64_t size_ = 0;
    int error_ = 0;
};

// The whole content of the regular file at path; false with a sentence
// naming the path in *error.
bool readRegularFile(const std::string &path, std::string *content, std::string *error);

#endif
