// The parts of a path, from its text alone, as the system would take them
// apart: the folder, the last part, a name beside it and a name in a folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/path_parts.h"

namespace {

TEST(PlatformPathParts, FolderAndLastPart) {
    struct Case {
        std::string path;
        std::string folder;
        std::string folderOfFile;
        std::string last;
        std::string beside;  // of "x"
    };
    const Case cases[] = {
        {"scene.lws", "", ".", "scene.lws", "x"},
        {"shots/scene.lws", "shots", "shots", "scene.lws", "shots/x"},
        {"a/b//scene.lws", "a/b", "a/b", "scene.lws", "a/b//x"},
        {"/scene.lws", "/", "/", "scene.lws", "/x"},
        {"/", "/", "/", "", "/x"},
        {"shots/", "shots", "shots", "", "shots/x"},
        {"", "", ".", "", "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folderPart(c.path), c.folder);
        EXPECT_EQ(folderOfFile(c.path), c.folderOfFile);
        EXPECT_EQ(lastPathPart(c.path), c.last);
        EXPECT_EQ(besidePath(c.path, "x"), c.beside);
    }
}

TEST(PlatformPathParts, BackslashesAndDrivesAreTheSystemsRule) {
    struct Case {
        std::string path;
        std::string folder;  // where paths have drives, then where they have none
        std::string last;
        std::string folderWithout;
        std::string lastWithout;
    };
    const Case cases[] = {
        {"C:\\shots\\scene.lws", "C:\\shots", "scene.lws", "", "C:\\shots\\scene.lws"},
        {"C:\\scene.lws", "C:\\", "scene.lws", "", "C:\\scene.lws"},
        {"C:scene.lws", "C:", "scene.lws", "", "C:scene.lws"},
        {"shots\\a/scene.lws", "shots\\a", "scene.lws", "shots\\a", "scene.lws"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folderPart(c.path), pathsHaveDrives() ? c.folder : c.folderWithout);
        EXPECT_EQ(lastPathPart(c.path), pathsHaveDrives() ? c.last : c.lastWithout);
    }
}

TEST(PlatformPathParts, JoiningAddsASlashUnlessTheFolderEndsInASeparator) {
    // The same on every build, so that a batch names its outputs alike.
    struct Case {
        std::string folder;
        std::string joined;
    };
    const Case cases[] = {
        {"out", "out/x"},
        {"out/", "out/x"},
        {"out\\", "out\\x"},
        {"/", "/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(joinPath(c.folder, "x"), c.joined);
    }
}

}  // namespace
