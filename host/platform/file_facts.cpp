// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/file_facts.h"

#include "platform/system_path.h"
#include "platform/system_reason.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

std::string identityOf(const BY_HANDLE_FILE_INFORMATION &info) {
    return std::to_string(info.dwVolumeSerialNumber) + "-" +
           std::to_string((static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

// Whether the open file is known by the name it was opened by: a link that
// the system does not show as one (a Unix link under Wine) gives its
// target's name.
bool knownByItsName(HANDLE handle, const std::string &path) {
    wchar_t found[32768];
    DWORD length = GetFinalPathNameByHandleW(handle, found, 32768, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= 32768) return true;
    std::wstring name = systemPath(path).filename().wstring(), final(found, length);
    size_t cut = final.find_last_of(L"\\/");
    final = cut == std::wstring::npos ? final : final.substr(cut + 1);
    return CompareStringOrdinal(name.c_str(), -1, final.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

FileFacts fileFacts(const std::string &path, Links links, std::string *reason) {
    FileFacts facts;
    facts.version = "none";
    facts.kind = entryKind(path, links, reason);
    if (facts.kind == EntryKind::Missing) return facts;
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == Links::Kept ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE handle = CreateFileW(systemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, flags, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    bool known = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    if (known && links == Links::Kept && facts.kind == EntryKind::File && !knownByItsName(handle, path)) {
        facts.kind = EntryKind::Link;
    }
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!known) {
        facts.version = "unknown";
        if (reason && reason->empty()) *reason = lastSystemReason();
        return facts;
    }
    facts.links = info.nNumberOfLinks;
    facts.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    facts.ownedByRunner = true;
    facts.identity = identityOf(info);
    uint64_t written = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                       info.ftLastWriteTime.dwLowDateTime;
    facts.version = facts.identity + "-" + std::to_string(facts.size) + "-" + std::to_string(written);
    return facts;
}

std::string openFileIdentity(const SystemFile &file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handleOf(file.handle_), &info)) return "";
    return identityOf(info);
}

#else

namespace {

std::string identityOf(const struct stat &entry) {
    return std::to_string(static_cast<uint64_t>(entry.st_dev)) + "-" + std::to_string(static_cast<uint64_t>(entry.st_ino));
}

}  // namespace

FileFacts fileFacts(const std::string &path, Links links, std::string *reason) {
    FileFacts facts;
    facts.version = "none";
    facts.kind = entryKind(path, links, reason);
    struct stat entry;
    int result = links == Links::Kept ? lstat(path.c_str(), &entry) : stat(path.c_str(), &entry);
    if (facts.kind == EntryKind::Missing || result != 0) {
        if (facts.kind != EntryKind::Missing) {
            facts.version = "unknown";
            if (reason && reason->empty()) *reason = lastSystemReason();
        }
        return facts;
    }
    facts.links = static_cast<uint64_t>(entry.st_nlink);
    facts.size = static_cast<uint64_t>(entry.st_size);
    facts.ownedByRunner = entry.st_uid == geteuid();
    facts.identity = identityOf(entry);
    facts.version = facts.identity + "-" + std::to_string(facts.size) + "-" +
                    std::to_string(static_cast<long long>(entry.st_mtim.tv_sec)) + "." +
                    std::to_string(static_cast<long long>(entry.st_mtim.tv_nsec));
    return facts;
}

std::string openFileIdentity(const SystemFile &file) {
    struct stat entry;
    if (fstat(static_cast<int>(file.handle_), &entry) != 0) return "";
    return identityOf(entry);
}

#endif
