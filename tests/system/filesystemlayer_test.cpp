/*
 * Checks the filelib_ functions against the real file system: tilde and back-slash expansion, the
 * choice of temporary folder, creating, listing, querying and deleting entries, and the working
 * directory. The fixture makes a fresh folder the working directory, so relative names such as
 * "plain" or "d" land inside it. Changes made through its environment member are undone when the
 * test object goes. Failures are compared by the message text that messageOf takes from the
 * ErrorException, while the queries and the delete are expected to finish without raising.
 */
#include "filesystemlayer.h"

#include "errormessage.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace platform;

namespace {

// Takes setup and cleanup from TempFolderTest unchanged, so the working directory holds just
// "home" and "tmp" when a test body starts.
class FileSystemLayer : public TempFolderTest {};

TEST_F(FileSystemLayer, ExpandsTildeAndBackSlashes) {
    // The expansion does not ask whether the home folder exists, so a made-up one keeps the wanted
    // values fixed.
    environment.set("HOME", "/home/u");
    struct Case {
        const char* path;
        const char* want;
    };
    // A tilde counts only as the first character: "a~b" and "/abs/~x" come back as they are.
    // Back-slashes turn wherever they stand, so "~\\x" is read as "~/x" and gives "/home/u/x".
    const Case cases[] = {
        {"", ""},
        {"~", "/home/u"},
        {"~/notes.txt", "/home/u/notes.txt"},
        {"~\\x", "/home/u/x"},
        {"a~b", "a~b"},
        {"dir\\sub\\f.txt", "dir/sub/f.txt"},
        {"/abs/~x", "/abs/~x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(filelib_expandPathname(c.path), c.want);
    }

    // The home folder's own back-slashes are turned too.
    environment.set("HOME", "C:\\home");
    EXPECT_EQ(filelib_expandPathname("~/a"), "C:/home/a");

    EXPECT_EQ(messageOf([] { filelib_expandPathname("~nosuchuser_zz/x"); }), "expandPathname: No such user");
}

TEST_F(FileSystemLayer, ExpandsFromThePasswordDatabase) {
    // getpwuid may answer static storage that a later password lookup overwrites, so both fields
    // are copied into strings before the layer is called.
    const passwd* self = getpwuid(getuid());
    ASSERT_NE(self, nullptr);
    const std::string selfHome = self->pw_dir;
    const std::string selfName = self->pw_name;

    EXPECT_EQ(filelib_expandPathname("~" + selfName + "/x"), selfHome + "/x");
    EXPECT_EQ(filelib_expandPathname("~" + selfName), selfHome);
    if (getpwnam("root") != nullptr) {
        EXPECT_EQ(filelib_expandPathname("~root/x"), std::string(getpwnam("root")->pw_dir) + "/x");
    }
    // Without HOME a bare tilde falls back to the user's entry in the password database.
    environment.unset("HOME");
    EXPECT_EQ(filelib_expandPathname("~/f"), selfHome + "/f");
}

TEST_F(FileSystemLayer, TempDirectoryIsTheFirstSetVariable) {
    struct Case {
        const char* tmpdir;
        const char* tmp;
        const char* temp;
        const char* tempdir;
        const char* want;
    };
    // The columns stand in order of precedence, and nullptr means unset. The value comes back
    // unchanged, so "/a/" keeps its slash, and "/tmp" is the answer when none is set.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "/tmp"},
        {nullptr, "/var/t", nullptr, nullptr, "/var/t"},
        {"/a/", "/b", "/c", "/d", "/a/"},
        {nullptr, nullptr, "/c", "/d", "/c"},
        {nullptr, nullptr, nullptr, "/d", "/d"},
        {"", "/b", nullptr, nullptr, ""},  // set but empty counts
    };
    for (const Case& c : cases) {
        const char* values[] = {c.tmpdir, c.tmp, c.temp, c.tempdir};
        const char* names[] = {"TMPDIR", "TMP", "TEMP", "TEMPDIR"};
        for (int i = 0; i < 4; i++) {
            // Each row sets or unsets all four names; otherwise a value from the row before, or
            // the fixture's own TMPDIR, could decide the answer.
            if (values[i] == nullptr) {
                environment.unset(names[i]);
            } else {
                environment.set(names[i], values[i]);
            }
        }
        SCOPED_TRACE(c.want);
        EXPECT_EQ(filelib_getTempDirectory(), c.want);
    }
}

TEST_F(FileSystemLayer, CreatesOneDirectory) {
    filelib_createDirectory("newdir/");
    EXPECT_TRUE(filelib_isDirectory("newdir"));
    filelib_createDirectory("newdir");  // already there: accepted

    writeFile("plain", "x");
    EXPECT_EQ(messageOf([] { filelib_createDirectory("plain"); }), "createDirectory: File exists");
    EXPECT_EQ(messageOf([] { filelib_createDirectory("missing/child"); }),
              "createDirectory: No such file or directory");
    // The failed call must not have made the parent on its way.
    EXPECT_FALSE(filelib_fileExists("missing"));
}

TEST_F(FileSystemLayer, ListsSortedEntriesWithoutDotAndDotDot) {
    ASSERT_EQ(mkdir("d", 0700), 0);
    for (const char* name : {"d/b", "d/a", "d/C", "d/.hidden"}) {
        writeFile(name, "");
    }
    // The old entry shows that a successful listing replaces the contents instead of adding to
    // them.
    Vector<std::string> list = {"old"};
    filelib_listDirectory("d", list);
    // The order is by byte value: '.' is 46, 'C' is 67 and 'a' is 97, so capitals come before
    // small letters.
    EXPECT_EQ(elementsOf(list), std::vector<std::string>({".hidden", "C", "a", "b"}));

    // An empty path lists the working directory.
    filelib_listDirectory("", list);
    EXPECT_EQ(elementsOf(list), std::vector<std::string>({"d", "home", "tmp"}));

    // When the folder cannot be opened, the caller's list must stay as it was.
    list = {"kept"};
    EXPECT_EQ(messageOf([&] { filelib_listDirectory("missing", list); }),
              "listDirectory: Can't open \"missing\"");
    EXPECT_EQ(elementsOf(list), std::vector<std::string>({"kept"}));
    writeFile("plain", "");
    EXPECT_EQ(messageOf([&] { filelib_listDirectory("plain", list); }),
              "listDirectory: Can't open \"plain\"");
}

TEST_F(FileSystemLayer, QueriesNeverRaise) {
    writeFile("f", "x");
    ASSERT_EQ(mkdir("d", 0700), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    ASSERT_EQ(symlink("f", "tofile"), 0);
    struct Case {
        const char* path;
        bool exists, file, directory, link;
    };
    // The first three queries follow links and the last looks at the name itself: "tofile" is both
    // a file and a link, while "dangling" is a link that does not exist. Looking below a plain
    // file, as in "f/inside", is a plain false.
    const Case cases[] = {
        {"f", true, true, false, false},          {"d", true, false, true, false},
        {"dangling", false, false, false, true},  {"tofile", true, true, false, true},
        {"missing", false, false, false, false},  {"", false, false, false, false},
        {"f/inside", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(filelib_fileExists(c.path), c.exists);
        EXPECT_EQ(filelib_isFile(c.path), c.file);
        EXPECT_EQ(filelib_isDirectory(c.path), c.directory);
        EXPECT_EQ(filelib_isSymbolicLink(c.path), c.link);
    }
    // No expansion in the layer's queries.
    writeFile(home + "/h", "");
    // HOME is this very folder, so a query that expanded the tilde would find the file.
    EXPECT_FALSE(filelib_fileExists("~/h"));
}

TEST_F(FileSystemLayer, DeletesFilesAndEmptyDirectoriesSilently) {
    writeFile("f", "x");
    ASSERT_EQ(mkdir("empty", 0700), 0);
    ASSERT_EQ(mkdir("full", 0700), 0);
    writeFile("full/x", "");
    // An empty directory goes the same way as a file. The full one and the missing name are passed
    // over without an error, which would end the test here.
    filelib_deleteFile("f");
    filelib_deleteFile("empty");
    filelib_deleteFile("full");
    filelib_deleteFile("missing");
    EXPECT_FALSE(filelib_fileExists("f"));
    EXPECT_FALSE(filelib_fileExists("empty"));
    EXPECT_TRUE(filelib_fileExists("full/x"));
}

TEST_F(FileSystemLayer, WorkingDirectoryAndAbsolutePaths) {
    // The folder's path is resolved first, since /tmp may itself be a link and the working
    // directory is reported with links resolved.
    const std::string canonicalRoot = filelib_getAbsolutePath(root);
    ASSERT_FALSE(canonicalRoot.empty());
    EXPECT_EQ(filelib_getCurrentDirectory(), canonicalRoot);

    ASSERT_EQ(mkdir("d", 0700), 0);
    ASSERT_EQ(symlink("d", "link"), 0);
    // The path goes through the link to d, back up to the root and into home; the "." and the last
    // slash drop out.
    EXPECT_EQ(filelib_getAbsolutePath("link/../home/./"), canonicalRoot + "/home");
    EXPECT_EQ(filelib_getAbsolutePath("link"), canonicalRoot + "/d");
    // A path that cannot be resolved answers "" and does not raise.
    EXPECT_EQ(filelib_getAbsolutePath("missing/x"), "");

    filelib_setCurrentDirectory("d");
    EXPECT_EQ(filelib_getCurrentDirectory(), canonicalRoot + "/d");
    EXPECT_EQ(messageOf([] { filelib_setCurrentDirectory("/nonexistent_zz"); }),
              "setCurrentDirectory: No such file or directory");

    // A working directory that has been removed has no path any more.
    ASSERT_EQ(rmdir((canonicalRoot + "/d").c_str()), 0);
    // TearDown changes back to a saved absolute path, so it works from a removed directory too.
    EXPECT_EQ(messageOf([] { filelib_getCurrentDirectory(); }),
              "getCurrentDirectory: No such file or directory");
}

TEST_F(FileSystemLayer, FixedSeparators) {
    EXPECT_EQ(filelib_getDirectoryPathSeparator(), "/");
    EXPECT_EQ(filelib_getSearchPathSeparator(), ":");
}

}  // namespace
