// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/file_facts.h"

#include "platform/system_path.h"
#include "platform/system_reason.h"

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>

#include <vector>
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

// One part of this process's token: its user, or the owner it gives the
// files it makes (an administrator's elevated token gives them to the
// Administrators group); empty when it cannot be read.
std::vector<char> tokenPart(TOKEN_INFORMATION_CLASS part) {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, part, nullptr, 0, &size);
    std::vector<char> data(size);
    if (size == 0 || !GetTokenInformation(token, part, data.data(), size, &size)) data.clear();
    CloseHandle(token);
    return data;
}

// Whether the open file's owner is this process's user, or the owner its
// token gives new files: what a file this tool made has.
bool ownedByThisProcess(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    std::vector<char> user = tokenPart(TokenUser), madeBy = tokenPart(TokenOwner);
    bool owned = owner && ((!user.empty() && EqualSid(owner, reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid)) ||
                           (!madeBy.empty() && EqualSid(owner, reinterpret_cast<TOKEN_OWNER *>(madeBy.data())->Owner)));
    LocalFree(descriptor);
    return owned;
}

}  // namespace

FileFacts fileFacts(const std::string &path, Links links, std::string *reason) {
    FileFacts facts;
    facts.version = "none";
    facts.kind = entryKind(path, links, reason);
    if (facts.kind == EntryKind::Missing) return facts;
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == Links::Kept ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    auto open = [&](DWORD access) {
        return CreateFileW(systemPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, flags, nullptr);
    };
    // The owner is read through the handle. A file whose owner this user
    // may not read is another's: it is still looked at.
    HANDLE handle = open(READ_CONTROL);
    bool ownerReadable = handle != INVALID_HANDLE_VALUE;
    if (!ownerReadable) handle = open(0);
    BY_HANDLE_FILE_INFORMATION info;
    bool known = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    if (known && links == Links::Kept && facts.kind == EntryKind::File && !knownByItsName(handle, path)) {
        facts.kind = EntryKind::Link;
    }
    bool owned = known && ownerReadable && ownedByThisProcess(handle);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!known) {
        facts.version = "unknown";
        if (reason && reason->empty()) *reason = lastSystemReason();
        return facts;
    }
    facts.links = info.nNumberOfLinks;
    facts.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    facts.ownedByRunner = owned;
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
