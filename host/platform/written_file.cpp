// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/written_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/call_faults.h"
#include "platform/system_path.h"

bool writeWholeFile(const std::string &path, const std::string &content, std::string *error) {
    // The stream reports failure only through its state, so errno is cleared first; a value found
    // afterwards does not stem from an earlier call.
    errno = 0;
    if (callFails(SystemCall::Open)) {
        *error = std::strerror(errno);
        return false;
    }
    std::ofstream file(systemPath(path), std::ios::binary | std::ios::trunc);
    // Flushing here brings out errors such as a full disk while they can still be reported; in the
    // destructor they would go unnoticed.
    if (file && file.write(content.data(), static_cast<std::streamsize>(content.size())) && file.flush()) return true;
    *error = errno != 0 ? std::strerror(errno) : "cannot be written";
    return false;
}

std::unique_ptr<std::ostream> openFileStream(const std::string &path) {
    if (callFails(SystemCall::Open)) return nullptr;
    auto file = std::make_unique<std::ofstream>(systemPath(path), std::ios::binary | std::ios::trunc);
    if (!file->is_open()) return nullptr;
    return file;
}
