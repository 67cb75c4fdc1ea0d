#include "scratch_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

std::vector<std::filesystem::path> &madeFolders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

class ScratchFolderCleanup : public testing::Environment {
public:
    void TearDown() override {
        if (testing::UnitTest::GetInstance()->failed_test_count() != 0) return;
        std::error_code ignored;
        for (const std::filesystem::path &folder : madeFolders()) std::filesystem::remove_all(folder, ignored);
        madeFolders().clear();
    }
};

// Registered before the tests start, as gtest asks of an environment.
testing::Environment *const cleanup = testing::AddGlobalTestEnvironment(new ScratchFolderCleanup);

}  // namespace

std::string scratchFolder(const std::string &name) {
    // One folder a process, so that runs of the tests at the same time
    // (CTest runs them in parallel) never share one.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    madeFolders().push_back(folder);
    return folder.string();
}
