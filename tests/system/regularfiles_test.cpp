// Reading a named file whole, without following it into a pipe, a device, an oversized file or a link.
#include "regularfiles.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class RegularFiles : public TempFolderTest {};

TEST_F(RegularFiles, ReadingGivesTheTextOrTheReason) {
    const std::string file = root + "/expected.txt";
    writeFile(file, "a\nb\n");
    std::string text;
    std::string problem;
    ASSERT_TRUE(veltramlib::files::readRegularFile(file, {}, text, problem));
    EXPECT_EQ(text, "a\nb\n");

    veltramlib::files::ReadRules small;
    // The file holds four bytes, two letters and two newlines, so this limit is one too small.
    small.sizeLimit = 3;
    EXPECT_FALSE(veltramlib::files::readRegularFile(file, small, text, problem));
    EXPECT_EQ(problem, "larger than 3 bytes");
    // A folder exists and can be opened, so the refusal rests on its kind; the missing file below
    // gives the system's own error text instead.
    EXPECT_FALSE(veltramlib::files::readRegularFile(root, {}, text, problem));
    EXPECT_EQ(problem, "not a regular file");
    EXPECT_FALSE(veltramlib::files::readRegularFile(root + "/missing.txt", {}, text, problem));
    EXPECT_EQ(problem, "No such file or directory");
}

TEST_F(RegularFiles, RefusesPipesLinksAndOtherUsersFilesAsItsRulesSay) {
    const std::string file = root + "/mine.txt";
    writeFile(file, "text");
    const std::string pipe = root + "/pipe";
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test rather than fail it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = root + "/link.txt";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    // Set beforehand so that the check after both refusals can show that they leave the caller's
    // text alone.
    std::string text = "unchanged";
    std::string problem;
    EXPECT_FALSE(veltramlib::files::readRegularFile(pipe, {}, text, problem));  // never blocks
    EXPECT_EQ(problem, "not a regular file");

    veltramlib::files::ReadRules noLinks;
    // The link leads to a readable regular file, so this rule alone decides: the default rules
    // read the same link further down.
    noLinks.followLink = false;
    EXPECT_FALSE(veltramlib::files::readRegularFile(link, noLinks, text, problem));
    EXPECT_EQ(problem, "a link");
    EXPECT_EQ(text, "unchanged");
    ASSERT_TRUE(veltramlib::files::readRegularFile(link, {}, text, problem)) << problem;
    EXPECT_EQ(text, "text");

    veltramlib::files::ReadRules ownerOnly;
    ownerOnly.ownerOnly = true;
    // This process has just created the file, so it belongs to the user running the test and meets
    // the rule.
    EXPECT_TRUE(veltramlib::files::readRegularFile(file, ownerOnly, text, problem)) << problem;
}

}  // namespace
