// Only regular files of bounded size are read: a path naming a folder, a
// device or a pipe is refused at once with what it is, never read forever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/FileAccess.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// One refusal case: `expected` is a fragment looked for inside the error text, so the wording
// around it may change without failing the test.
struct RefusedFile {
    const char* what;
    std::string path;
    const char* expected;
};

TEST(ReadRegularFile, RefusesWhatIsNotARegularFileOfBoundedSize) {
    test::TempDir dir;
    const std::string fifo = (dir.Path() / "pipe").string();
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir.Write("large.json", std::string(2000, ' '));
    const RefusedFile cases[] = {
        {"missing", (dir.Path() / "none.json").string(), "cannot open the file (No such file"},
        {"folder", dir.Path().string(), "is a folder"},
        {"endless device", "/dev/zero", "not a regular file"},
        {"pipe nobody writes to", fifo, "not a regular file"},
        {"over the cap", large, "larger than 1000 bytes"},
    };
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.what);
        std::string contents = "untouched";
        std::string error;
        EXPECT_FALSE(ReadRegularFile(c.path, 1000, contents, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(ReadRegularFile, ReadsAFileUpToTheCap) {
    test::TempDir dir;
    const std::string text(1000, 'x');
    std::string contents;
    std::string error;
    // The file is exactly as long as the cap, 1000 bytes against 1000, so the limit is inclusive.
    EXPECT_TRUE(ReadRegularFile(dir.Write("exact.txt", text), 1000, contents, error)) << error;
    EXPECT_EQ(contents, text);
}

TEST(StaysInside, FollowsLinksToWhereTheyLead) {
    test::TempDir dir;
    const auto root = dir.Path() / "assets";
    dir.Write("assets/templates/inside.json", "{}");
    dir.Write("outside/secret.json", "{}");
    namespace fs = std::filesystem;
    // The link's own path lies under the root and only its target does not, so comparing path text
    // alone would accept it.
    fs::create_symlink(dir.Path() / "outside" / "secret.json",
                       root / "templates" / "file_link.json");
    // Here the way out is a folder in the middle of the path, not its last part.
    fs::create_directory_symlink(dir.Path() / "outside", root / "folder_link");
    fs::create_symlink(root / "templates" / "inside.json", root / "inner_link.json");

    EXPECT_TRUE(StaysInside(root, "templates/inside.json"));
    EXPECT_TRUE(StaysInside(root, "inner_link.json"));
    // A missing file is no reason to refuse, as long as the folder it would be in lies inside.
    EXPECT_TRUE(StaysInside(root, "templates/not_written_yet.json"));
    EXPECT_FALSE(StaysInside(root, "templates/file_link.json"));
    EXPECT_FALSE(StaysInside(root, "folder_link/secret.json"));
    // The file does not exist, but the folder link before it must still be followed, or the way
    // out would go unnoticed.
    EXPECT_FALSE(StaysInside(root, "folder_link/none.json"));
    // A root reached through a link of its own is still the root.
    fs::create_directory_symlink(root, dir.Path() / "assets_link");
    // Holds only if the root is resolved like the path: a target under assets does not begin with
    // assets_link.
    EXPECT_TRUE(StaysInside(dir.Path() / "assets_link", "templates/inside.json"));
    EXPECT_FALSE(StaysInside(dir.Path() / "assets_link", "templates/file_link.json"));
}

}  // namespace
}  // namespace lapout
