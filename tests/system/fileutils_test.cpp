/*
 * Checks the file functions that programs call: taking names apart, matching patterns, opening,
 * reading and writing files, searching paths and prompting for names. The name and pattern tests
 * are text work and need no fixture; the others run in a fresh folder with a HOME of its own. Two
 * questions recur. One is whether a function expands "~" and back-slashes or uses the name
 * unchanged. The other is how it fails: by its answer and the stream's state, or by an
 * ErrorException whose message is compared.
 */
#include "fileutils.h"

#include "errormessage.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

class FileUtils : public TempFolderTest {};

TEST(FileNames, TakeNamesApartAtEitherSeparator) {
    struct Case {
        const char* name;
        const char* head;
        const char* tail;
        const char* extension;
        const char* root;
    };
    // The last separator of either kind splits head from tail, and a separator at the very start
    // gives the head "/", even for "\\x". The extension is sought in the tail only, from its last
    // dot: "a.d/file" has none, "a.tar.gz" has ".gz", and ".profile" is all extension, which
    // leaves its root empty. The root is otherwise the name as written, back-slashes included.
    const Case cases[] = {
        {"a/b/c.txt", "a/b", "c.txt", ".txt", "a/b/c"},
        {"a/b/", "a/b", "", "", "a/b/"},
        {"/x", "/", "x", "", "/x"},
        {"x", "", "x", "", "x"},
        {"a.d/file", "a.d", "file", "", "a.d/file"},
        {".profile", "", ".profile", ".profile", ""},
        {"a.tar.gz", "", "a.tar.gz", ".gz", "a.tar"},
        {"\\x", "/", "x", "", "\\x"},
        {"a\\b\\c.txt", "a\\b", "c.txt", ".txt", "a\\b\\c"},
        {"a.d\\file", "a.d", "file", "", "a.d\\file"},
        {"dir/a/b.c", "dir/a", "b.c", ".c", "dir/a/b"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(getHead(c.name), c.head);
        EXPECT_EQ(getTail(c.name), c.tail);
        EXPECT_EQ(getExtension(c.name), c.extension);
        EXPECT_EQ(getRoot(c.name), c.root);
    }
}

TEST(FileNames, DefaultExtensionSuppliesOrForces) {
    struct Case {
        const char* name;
        const char* extension;
        const char* want;
    };
    // A plain extension is added only when the name has none, and the dot of a folder such as
    // "a.d" does not count. A star forces the change: "a.tar.gz" with "*.zip" loses ".gz" and
    // becomes "a.tar.zip", and "*" alone just removes. No dot is supplied, so "foo" with "txt"
    // gives "footxt".
    const Case cases[] = {
        {"foo", ".txt", "foo.txt"}, {"foo.c", ".txt", "foo.c"},           {"foo.c", "*.txt", "foo.txt"},
        {"foo.c", "*", "foo"},      {"a.d/file", ".txt", "a.d/file.txt"}, {"foo", "txt", "footxt"},
        {"", ".txt", ".txt"},       {"foo", "*.txt", "foo.txt"},          {"a.tar.gz", "*.zip", "a.tar.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " + " + c.extension);
        EXPECT_EQ(defaultExtension(c.name, c.extension), c.want);
    }
}

TEST(FilenamePattern, MatchesWholeNames) {
    struct Case {
        const char* name;
        const char* pattern;
        bool want;
    };
    // A star may take nothing and also passes over slashes, while '?' needs exactly one byte. A
    // ']' right after '[' closes an empty class, which matches nothing, and "[^]" therefore
    // matches any one byte. As signed bytes 0xC3 is -61, 0x80 is -128, 0xFF is -1 and 'a' is 97:
    // the range from 0x80 to 'a' holds 0xC3, while the range from 'a' to 0xFF runs backwards and
    // holds nothing.
    const Case cases[] = {
        {"notes.txt", "*.txt", true},
        {"dir/notes.txt", "*.txt", true},
        {"notes.TXT", "*.txt", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"bx", "[a-c]x", true},
        {"dx", "[a-c]x", false},
        {"bx", "[^a-c]x", false},
        {"dx", "[^a-c]x", true},
        {"a", "a*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"x", "[]x", false},
        {"zx", "[]x", false},
        {"zx", "[^]x", true},
        {"x", "[^]x", false},
        {"]", "[Z-]]", true},  // a range may end in ']'
        {"b", "[ab]", true},
        {"*", "[*]", true},  // '*' in a class is a literal
        {"abcabc", "*abc", true},
        {"abcab", "a*b*c", false},
        {"aXbYc", "a*b*c", true},
        {"\xC3\xA9", "\xC3?", true},  // bytes, not characters
        {"\xC3", "[a-\xFF]", false},
        {"\xC3", "[\x80-a]", true},  // ranges compare signed bytes: 0xC3 lies between 0x80 and 'a'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(matchFilenamePattern(c.name, c.pattern), c.want);
    }
}

TEST(FilenamePattern, UnclosedClassRaisesWhenReached) {
    const std::string missing = "matchFilenamePattern: missing ]";
    // Each pattern comes to its open class while characters of "abc" are left to match. In "[a-]"
    // the ']' is taken as the end of the range, so nothing closes the class.
    for (const char* pattern : {"[", "[ab", "[a-]", "[^", "a*[", "*[x-"}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(messageOf([&] { matchFilenamePattern("abc", pattern); }), missing);
    }
    // Not reached: the name is used up, or an earlier character fails.
    EXPECT_FALSE(matchFilenamePattern("", "["));
    EXPECT_FALSE(matchFilenamePattern("x", "x*["));
    EXPECT_FALSE(matchFilenamePattern("abc", "b["));
}

TEST(FilenamePattern, ManyStarsStayFast) {
    // Backtracking over every star would try about 60^15 ways before giving up.
    const std::string name(60, 'a');
    // No time limit is asserted: a matcher that tried every way would show as a test that does not
    // come to an end. The name lacks the final "b", which forces a full search before the answer
    // is false.
    EXPECT_FALSE(matchFilenamePattern(name, "a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(matchFilenamePattern(name + "b", "a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_FALSE(matchFilenamePattern(std::string(5000, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST_F(FileUtils, OpenFileExpandsAndNeverRaises) {
    writeFile("plain.txt", "hello\n");
    writeFile(home + "/inhome.txt", "home\n");
    ASSERT_EQ(mkdir("dir", 0700), 0);
    writeFile("dir/f.txt", "nested\n");

    struct Case {
        const char* name;
        bool opens;
        const char* firstLine;
    };
    const Case cases[] = {
        {"plain.txt", true, "hello"},
        {"~/inhome.txt", true, "home"},
        {"dir\\f.txt", true, "nested"},
        {"missing.txt", false, ""},
        {"dir", false, ""},
        {"~", false, ""},
        {"~nosuchuser_zz/x", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ifstream input;
        bool opened = false;
        // Expanding an unknown user raises elsewhere, as isFile does below, but here it must turn
        // into a false answer with the stream failed. Folders need their own check too, since
        // Linux lets a folder be opened for reading.
        EXPECT_NO_THROW(opened = openFile(input, c.name));
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(input.fail(), !c.opens);
        if (c.opens) {
            std::string line;
            std::getline(input, line);
            EXPECT_EQ(line, c.firstLine);
        }
    }

    // A stream that already has a file open keeps it.
    std::ifstream input;
    ASSERT_TRUE(openFile(input, "plain.txt"));
    EXPECT_FALSE(openFile(input, "dir/f.txt"));
    // The refused call may leave the fail bit set, and getline would then read nothing from the
    // file that is still open.
    input.clear();
    std::string line;
    std::getline(input, line);
    EXPECT_EQ(line, "hello");
}

TEST_F(FileUtils, OpenFileForOutputTruncatesOrCreates) {
    writeFile("old.txt", "old contents");
    std::ofstream output;
    ASSERT_TRUE(openFile(output, "old.txt"));
    output << "new";
    // Closing writes out the stream's buffer; before that the file may not hold the new text yet.
    output.close();
    EXPECT_EQ(readFile("old.txt"), "new");

    std::ofstream inHome;
    ASSERT_TRUE(openFile(inHome, "~/made.txt"));
    inHome << "x";
    inHome.close();
    EXPECT_EQ(readFile(home + "/made.txt"), "x");

    std::ofstream bad;
    EXPECT_FALSE(openFile(bad, "nodir/x.txt"));
    EXPECT_FALSE(openFile(bad, "~nosuchuser_zz/x"));
    EXPECT_FALSE(openFile(bad, "."));
}

TEST_F(FileUtils, ReadsLinesFromAStream) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not begin another: "x\ny\n" and "x\ny" both give two
    // lines, "\n" gives one empty line and "" gives none. Carriage returns stay in the line.
    const Case cases[] = {
        {"x\ny\n", {"x", "y"}}, {"x\ny", {"x", "y"}},     {"a\r\nb\r\n", {"a\r", "b\r"}}, {"", {}},
        {"\n", {""}},           {"\n\nz", {"", "", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream input(c.text);
        Vector<std::string> lines = {"stale"};
        readEntireFile(input, lines);
        EXPECT_EQ(elementsOf(lines), c.lines);
    }
    // A stream that was never opened counts as having no lines, and the old entry still goes.
    std::ifstream notOpen;
    Vector<std::string> lines = {"stale"};
    readEntireFile(notOpen, lines);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(FileUtils, ReadsWholeFilesByName) {
    std::string big;
    // 251 is odd, so the pattern does not repeat in step with blocks of a power of two: byte 4096
    // has the value 80, not 0. A block lost or read twice would show in the comparison.
    for (int i = 0; i < 200000; i++) {
        big += static_cast<char>(i % 251);  // NULs and bytes >= 0x80 too, across several blocks
    }
    writeFile("big.bin", big);
    std::string text = "untouched";
    ASSERT_TRUE(readEntireFile("big.bin", text));
    EXPECT_EQ(text, big);

    // The string is checked once, after all three failures: a failed read must leave the caller's
    // text alone.
    text = "untouched";
    EXPECT_FALSE(readEntireFile("missing.txt", text));
    ASSERT_EQ(mkdir("dir", 0700), 0);
    EXPECT_FALSE(readEntireFile("dir", text));  // a folder is not an empty file
    writeFile(home + "/h.txt", "h");
    EXPECT_FALSE(readEntireFile("~/h.txt", text));  // names are used unchanged
    EXPECT_EQ(text, "untouched");

    // The form that answers the text has no other way to tell of a failure, so it raises.
    EXPECT_EQ(readEntireFile("big.bin"), big);
    EXPECT_EQ(messageOf([] { readEntireFile("missing.txt"); }),
              "input file not found or cannot be opened: missing.txt");
}

TEST_F(FileUtils, ReadsAndRewindsStreams) {
    std::istringstream input("first\nsecond");
    std::string line;
    std::getline(input, line);
    // Reading begins where the stream stands, so the line already taken by getline is not in the
    // answer.
    EXPECT_EQ(readEntireStream(input), "second");
    EXPECT_TRUE(input.eof());
    EXPECT_TRUE(input.fail());
    // Going back takes more than a new position: with the fail bit still set, the next read would
    // give nothing.
    rewindStream(input);
    std::string text = "old";
    readEntireStream(input, text);
    EXPECT_EQ(text, "first\nsecond");
    std::istringstream empty("");
    EXPECT_EQ(readEntireStream(empty), "");
}

TEST_F(FileUtils, WritesWholeFiles) {
    // The third argument chooses between adding to the file and replacing it; left out, it
    // replaces, as the empty text further down shows.
    EXPECT_TRUE(writeEntireFile("new.txt", "one", true));  // append creates a missing file
    EXPECT_TRUE(writeEntireFile("new.txt", "+two", true));
    EXPECT_EQ(readFile("new.txt"), "one+two");
    EXPECT_TRUE(writeEntireFile("new.txt", "three", false));
    EXPECT_EQ(readFile("new.txt"), "three");
    EXPECT_TRUE(writeEntireFile("new.txt", ""));
    EXPECT_EQ(readFile("new.txt"), "");

    EXPECT_FALSE(writeEntireFile("nodir/x.txt", "x"));
    EXPECT_FALSE(writeEntireFile(".", "x"));
    EXPECT_FALSE(writeEntireFile("~/x.txt", "x"));  // unchanged name: there is no folder "~"
    // Not every system has this device, which refuses each write as if the disk were full.
    if (fileExists("/dev/full")) {
        EXPECT_FALSE(writeEntireFile("/dev/full", "no room"));  // the failure shows only when flushing
    }
}

TEST_F(FileUtils, QueriesExpandOrNotAsDocumented) {
    writeFile(home + "/h.txt", "12345");
    ASSERT_EQ(mkdir((home + "/sub").c_str(), 0700), 0);
    // One file gets different answers by function: fileSize and fileExists use the name unchanged,
    // so "~/h.txt" is -1 and false, while isFile and isDirectory expand it first. With the
    // expansion comes its error, so isFile raises for an unknown user instead of answering false.
    EXPECT_EQ(fileSize(home + "/h.txt"), 5);
    EXPECT_EQ(fileSize("~/h.txt"), -1);
    EXPECT_EQ(fileSize("missing"), -1);
    EXPECT_FALSE(fileExists("~/h.txt"));
    EXPECT_TRUE(isFile("~/h.txt"));
    EXPECT_TRUE(isDirectory("~/sub"));
    EXPECT_TRUE(isDirectory("~\\sub"));
    EXPECT_FALSE(isFile("~/sub"));
    ASSERT_EQ(symlink("missing", "link"), 0);
    EXPECT_TRUE(isSymbolicLink("link"));
    EXPECT_FALSE(fileExists("link"));
    EXPECT_EQ(messageOf([] { isFile("~nosuchuser_zz/x"); }), "expandPathname: No such user");
}

TEST_F(FileUtils, CreatesDirectoryPaths) {
    // Missing parents are made on the way, so one call gives all three levels.
    createDirectoryPath("d1/d2/d3");
    EXPECT_TRUE(isDirectory("d1/d2/d3"));
    createDirectoryPath("d1/d2/d3/");  // all there already
    createDirectoryPath(root + "/abs/x");
    EXPECT_TRUE(isDirectory("abs/x"));
    // The back-slash becomes a separator after expansion, so this makes "in" and then "home"
    // inside it.
    createDirectoryPath("~/in\\home");
    EXPECT_TRUE(isDirectory(home + "/in/home"));
    // An empty path asks for nothing and must not raise.
    createDirectoryPath("");

    writeFile("file", "");
    // Finding the text at position 0 makes this a test of the beginning only; the system's reason
    // after it is left open.
    EXPECT_EQ(messageOf([] { createDirectoryPath("file/sub"); }).rfind("createDirectory: ", 0), 0u);
    createDirectory("~/single");
    EXPECT_TRUE(isDirectory(home + "/single"));
}

TEST_F(FileUtils, ListsRenamesAndDeletesExpandedNames) {
    writeFile(home + "/b", "");
    writeFile(home + "/a", "");
    EXPECT_EQ(elementsOf(listDirectory("~")), std::vector<std::string>({"a", "b"}));

    renameFile("~/a", "~/c");
    EXPECT_EQ(elementsOf(listDirectory("~")), std::vector<std::string>({"b", "c"}));
    deleteFile("~/b");
    // Renaming or deleting a name that is not there is passed over in silence, and "d" must not
    // appear in the listing after it.
    renameFile("~/missing", "~/d");
    deleteFile("~/missing");
    EXPECT_EQ(elementsOf(listDirectory(home)), std::vector<std::string>({"c"}));

    // The caller's list is emptied before the folder is found missing.
    Vector<std::string> list = {"stale"};
    // filelib_listDirectory keeps the list in the same case, so swapping one function for the
    // other changes what a caller sees.
    EXPECT_EQ(messageOf([&] { listDirectory("missing", list); }), "listDirectory: Can't open \"missing\"");
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FileUtils, WorkingDirectoryAndTemporaryFolder) {
    ASSERT_EQ(mkdir("d", 0700), 0);
    setCurrentDirectory("d");
    // The working directory comes back with links resolved, so the root is resolved before
    // comparing. The temporary folder is the text of TMPDIR as the fixture set it.
    EXPECT_EQ(getCurrentDirectory(), getAbsolutePath(root) + "/d");
    EXPECT_EQ(getTempDirectory(), tmp);
    EXPECT_EQ(getDirectoryPathSeparator(), "/");
    EXPECT_EQ(getSearchPathSeparator(), ":");
}

TEST_F(FileUtils, SearchesPaths) {
    ASSERT_EQ(mkdir("a", 0700), 0);
    ASSERT_EQ(mkdir("b:c", 0700), 0);
    writeFile("b:c/f", "found");
    std::ifstream input;
    // The semicolon decides, so "b:c" is one folder.
    EXPECT_EQ(openOnPath(input, "a;b:c", "f"), "b:c/f");
    std::string line;
    std::getline(input, line);
    EXPECT_EQ(line, "found");

    std::ifstream other;
    // With no semicolon the colon separates, so "a" and "b" are tried; neither has the file, and
    // the stream is left failed.
    EXPECT_EQ(openOnPath(other, "a:b", "f"), "");
    EXPECT_TRUE(other.fail());
    std::ifstream untouched;
    // An empty search path has no folder to try, so the stream is not touched at all.
    EXPECT_EQ(openOnPath(untouched, "", "f"), "");
    EXPECT_TRUE(untouched.good());

    if (isFile("/etc/hosts")) {
        EXPECT_EQ(findOnPath("/no:/etc", "hosts"), "/etc/hosts");
    }
    // The semicolons decide again: the parts are "::a", an empty one, "b:c" and another empty one.
    // Neither "::a" nor the empty part before "b:c" yields the file, and the search goes on
    // without an error.
    EXPECT_EQ(findOnPath("::a;;b:c;", "f"), "b:c/f");
    EXPECT_EQ(findOnPath("a", "f"), "");

    std::ofstream output;
    // For output the file need not exist yet: the first folder in which it can be opened wins.
    // "missing" cannot take it, so it is created in "a".
    EXPECT_EQ(openOnPath(output, "missing:a", "new.txt"), "a/new.txt");
    output << "w";
    output.close();
    EXPECT_EQ(readFile("a/new.txt"), "w");
}

// Runs a call with the standard input reading the given text and answers everything written to the
// standard output.
template <typename Call>
std::string withConsole(const std::string& input, Call call) {
    // Both string streams must outlive the call, since std::cin and std::cout use their buffers
    // until the old ones are put back.
    std::istringstream in(input);
    std::ostringstream out;
    std::streambuf* oldIn = std::cin.rdbuf(in.rdbuf());
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    try {
        call();
    } catch (...) {
        // The buffers go with this function, so the old ones must be back before the exception
        // leaves it; otherwise the standard streams would point at destroyed objects.
        std::cin.rdbuf(oldIn);
        std::cout.rdbuf(oldOut);
        std::cin.clear();
        // The text written so far is lost on this way out. A caller that wants both text and error
        // catches inside the call, as the end-of-input test does.
        throw;
    }
    std::cin.rdbuf(oldIn);
    std::cout.rdbuf(oldOut);
    std::cin.clear();
    return out.str();
}

TEST_F(FileUtils, PromptsUntilANameOpens) {
    writeFile("good.txt", "g");
    const std::string again = "Unable to open that file.  Try again.\n";
    std::string name;

    std::ifstream input;
    // The empty prompt prints nothing, and the empty line opens no file, so the retry message
    // comes first. From then on "Input file: " stands in for the empty prompt: "nofile" fails
    // after it, and "good.txt" is read after the second one.
    EXPECT_EQ(withConsole("\nnofile\ngood.txt\n", [&] { name = promptUserForFile(input, "", ""); }),
              again + "Input file: " + again + "Input file: ");
    EXPECT_EQ(name, "good.txt");
    EXPECT_TRUE(input.is_open());

    std::ofstream output;
    // A prompt without a space at its end gets one, and the caller's retry text gets a line end.
    // The prompt given is repeated after the failure, not replaced by the default.
    EXPECT_EQ(withConsole("nodir/x\nout.txt\n", [&] { name = promptUserForFile(output, "Save to", "No."); }),
              "Save to No.\nSave to ");
    EXPECT_EQ(name, "out.txt");

    std::ofstream output2;
    // With both texts left out, the prompt shown after a failure depends on the stream's
    // direction: an output stream asks for "Output file: ".
    EXPECT_EQ(withConsole("\nout2.txt\n", [&] { name = promptUserForFile(output2); }),
              again + "Output file: ");

    // This form takes no stream and answers the first name that can be opened. The prompt already
    // ends in a space, so none is added.
    EXPECT_EQ(withConsole("dir\ngood.txt\n", [&] { name = promptUserForFile("File: "); }),
              "File: " + again + "File: ");
    EXPECT_EQ(name, "good.txt");
}

TEST_F(FileUtils, PromptEndsAtTheEndOfInput) {
    std::ifstream input;
    std::string message;
    std::string output =
        withConsole("nofile\n", [&] { message = messageOf([&] { promptUserForFile(input); }); });
    EXPECT_EQ(message, "getLine: End of input reached while waiting for line.");
    EXPECT_EQ(output, "Unable to open that file.  Try again.\nInput file: ");
}

}  // namespace
