// The console's settings file without a window: its place, the text written, reading it back, and the
// careful handling of a fixed name in a shared temporary folder.

#include "settingsfile.h"

#include "errorexception.h"
#include "fileutils.h"
#include "gconsolewindow.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <future>
#include <string>
#include <vector>

namespace {

// What a console would receive, in order, as "key=value".
struct RecordingTarget {
    // One vector serves all three setters, so the order of calls across different keys can be
    // compared too.
    std::vector<std::string> calls;
    // The closures hold the address of this struct, so it must stay alive and in place while the
    // returned target is used. Font comes first here, unlike in the saved file. The three setters
    // look alike, so a swapped pair would show only as values recorded under the wrong key.
    consolesettings::SettingsTarget target() {
        return {[this](const std::string& v) { calls.push_back("font=" + v); },
                [this](const std::string& v) { calls.push_back("background=" + v); },
                [this](const std::string& v) { calls.push_back("foreground=" + v); }};
    }
};

// Stops after parseSettings and leaves applySettings out, so a test sees what the reader accepts,
// before anything is handed to a console.
std::vector<std::string> parsed(const std::string& text) {
    std::vector<std::string> result;
    for (const consolesettings::Setting& setting : consolesettings::parseSettings(text)) {
        result.push_back(setting.key + "=" + setting.value);
    }
    return result;
}

// Uses lstat, which describes a symbolic link itself and not what it points to, so the tests can
// tell a link from a regular file under the same name. The result holds the file type as well as
// the permissions; callers mask it with 0777 to compare permissions alone.
mode_t modeOf(const std::string& path) {
    // Zeroed because a failed lstat fills nothing in. EXPECT_EQ lets the function go on, and the 0
    // returned then counts as neither a regular file nor a link.
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

}  // namespace

class ConsoleSettingsFile : public TempFolderTest {
protected:
    // Spelled out and not taken from settingsFilePath, so the tests of saving and loading do not
    // depend on how the folder is looked up.
    std::string path() const { return tmp + "/vtl-jar-settings.txt"; }
};

TEST_F(ConsoleSettingsFile, LiesInTheTemporaryFolderWithTheSeparatorAlwaysAdded) {
    EXPECT_EQ(consolesettings::settingsFilePath(GConsoleWindow::CONFIG_FILE_NAME),
              tmp + "/vtl-jar-settings.txt");
    // The folder is looked up at each call, so the new value changes the next answer. It ends in a
    // separator and still gets another, which gives "/x//"; the system reads that as one.
    environment.set("TMPDIR", "/x/");
    EXPECT_EQ(consolesettings::settingsFilePath(GConsoleWindow::CONFIG_FILE_NAME),
              "/x//vtl-jar-settings.txt");
    // All four go, so that none of them can supply the folder and the fallback to /tmp shows.
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        environment.unset(name);
    }
    EXPECT_EQ(consolesettings::settingsFilePath(GConsoleWindow::CONFIG_FILE_NAME),
              "/tmp/vtl-jar-settings.txt");
}

TEST_F(ConsoleSettingsFile, IsWrittenByteForByteAsAPrivateRegularFile) {
    // The arguments are background, foreground and font, in the order of the lines in the file.
    // All are strings, so a mixed-up pair would compile and show only in the text compared below.
    ASSERT_TRUE(consolesettings::saveSettingsFile(path(), "#ABCDEF", "#654321", "Monospace-14"));
    EXPECT_EQ(
        readFile(path()),
        "# Veltram library configuration file\nbackground=#ABCDEF\nforeground=#654321\nfont=Monospace-14\n");
    EXPECT_TRUE(S_ISREG(modeOf(path())));
    // Group and others get no access, which matters in a folder that several users may share.
    EXPECT_EQ(modeOf(path()) & 0777, 0600u);

    // A second save replaces the first whole, and leaves no temporary file behind.
    ASSERT_TRUE(consolesettings::saveSettingsFile(path(), "white", "black", "Dialog-bold-9"));
    // This text is three bytes shorter than the first, so writing over the old file without
    // cutting it would leave old bytes at the end.
    EXPECT_EQ(
        readFile(path()),
        "# Veltram library configuration file\nbackground=white\nforeground=black\nfont=Dialog-bold-9\n");
    EXPECT_EQ(elementsOf(listDirectory(tmp)), std::vector<std::string>{"vtl-jar-settings.txt"});
}

TEST_F(ConsoleSettingsFile, WhatIsWrittenReadsBackToTheSameValues) {
    ASSERT_TRUE(consolesettings::saveSettingsFile(path(), "#ABCDEF", "red", "Monospace-bold-14"));
    RecordingTarget console;
    ASSERT_TRUE(consolesettings::loadSettingsFile(path(), console.target()));
    // The calls follow the order of the lines in the file, not the order of the setters in the
    // target.
    EXPECT_EQ(console.calls,
              (std::vector<std::string>{"background=#ABCDEF", "foreground=red", "font=Monospace-bold-14"}));
}

TEST(ConsoleSettingsText, ReaderSkipsWhatItDoesNotRecognise) {
    struct Case {
        const char* text;
        std::vector<std::string> want;
    };
    // Blanks around a line are dropped, but one between key and "=" makes the key unknown. Keys
    // match in capitals too and come out in lower case. A value ends at a second "=", so
    // "#00ff00=junk" gives "#00ff00". Repeated keys are both kept, in order; choosing between them
    // is left to whoever applies them.
    const Case cases[] = {
        {"   FONT=Monospace-20  \n", {"font=Monospace-20"}},
        {"Font=Monospace-20", {"font=Monospace-20"}},  // a last line without a line feed
        {"font = Monospace-20\n", {}},                 // the key ends in a blank
        {"font =Monospace-20\n", {}},
        {"#background=red\n", {}},
        {"background=\n", {}},
        {"background\n", {}},
        {"\n\n   \n", {}},
        {"colour=red\n", {}},
        {"foreground=#00ff00=junk\n", {"foreground=#00ff00"}},
        {"font=A-10\nfont=B-11\n", {"font=A-10", "font=B-11"}},
        {"\r\nbackground=blue\r\n", {"background=blue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed(c.text), c.want);
    }
}

TEST(ConsoleSettingsText, BadColoursAndRefusedValuesAreSkippedAndTheRestApplied) {
    std::vector<std::string> calls;
    // Built by hand because its font setter has to be able to refuse a value. The throw comes
    // before the push, so a refused font leaves no entry in calls.
    consolesettings::SettingsTarget target{[&](const std::string& v) {
                                               if (v == "refused") {
                                                   throw ErrorException("refused font");
                                               }
                                               calls.push_back("font=" + v);
                                           },
                                           [&](const std::string& v) { calls.push_back("background=" + v); },
                                           [&](const std::string& v) { calls.push_back("foreground=" + v); }};
    // Six lines lead to three calls: the two bad colours never reach a setter, and the exception
    // for "refused" must end inside applySettings without stopping the lines after it.
    consolesettings::applySettings(consolesettings::parseSettings("background=notacolour\n"
                                                                  "font=refused\n"
                                                                  "foreground=#xyz\n"
                                                                  "foreground=green\n"
                                                                  "font=Monospace-13\n"
                                                                  "font=Monospace-16\n"),
                                   target);
    // In file order; the last of two font lines is the one left in force.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"foreground=green", "font=Monospace-13", "font=Monospace-16"}));
}

TEST(ConsoleSettingsText, AFontSizeOutsideTheConsolesRangeIsABadValue) {
    struct Case {
        const char* font;
        bool applied;
    };
    // The accepted sizes run from 4 to 255, with 3 and 256 just outside. The size may be the first
    // or the second token after the family: "Monospace-bold-100000" fails on its second, while in
    // "Monospace-12-bold-999999" the tokens 12 and bold are used up before the large number. An
    // accepted font is passed on with its text unchanged.
    const Case cases[] = {
        {"Monospace-2147483647", false},
        {"Monospace-99999999999999999999", false},  // beyond an int
        {"Monospace-bold-100000", false},
        {"Monospace-3", false},
        {"Monospace-0", false},
        {"Monospace-256", false},
        {"Monospace-4", true},
        {"Monospace-255", true},
        {"Monospace-bold-14", true},
        {"Monospace-italic", true},  // no size: the current one stays
        {"Monospace", true},
        {"Monospace-12-bold-999999", true},  // only two tokens after the family count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        // A new recorder for each case keeps the calls of one out of the next.
        RecordingTarget console;
        consolesettings::applySettings(consolesettings::parseSettings(std::string("font=") + c.font + "\n"),
                                       console.target());
        EXPECT_EQ(console.calls, c.applied ? std::vector<std::string>{std::string("font=") + c.font}
                                           : std::vector<std::string>{});
    }
}

TEST_F(ConsoleSettingsFile, OnlyASmallRegularFileOfThisUserIsRead) {
    // Shared by all five refusals below, so the single check at the end shows that none of them
    // applied a setting.
    RecordingTarget console;
    // No file: nothing applied, nothing created.
    EXPECT_FALSE(consolesettings::loadSettingsFile(path(), console.target()));
    EXPECT_FALSE(fileExists(path()));

    // A file over the size limit.
    writeFile(path(), "font=Big-10\n" + std::string(consolesettings::SIZE_LIMIT, '#'));
    // The file begins with a valid line and is 12 bytes over the limit. A reader that merely
    // stopped at the limit would still apply Big-10.
    EXPECT_FALSE(consolesettings::loadSettingsFile(path(), console.target()));
    // Each obstacle is removed before the next, because all of them take the same name and mkfifo,
    // mkdir and symlink fail on one that exists.
    ASSERT_EQ(unlink(path().c_str()), 0);

    // A named pipe: refused at once instead of blocking the console's start.
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    EXPECT_FALSE(consolesettings::loadSettingsFile(path(), console.target()));
    ASSERT_EQ(unlink(path().c_str()), 0);

    // A folder.
    ASSERT_EQ(mkdir(path().c_str(), 0700), 0);
    // A folder can be opened for reading, so a successful open alone does not prove there is a
    // file to read.
    EXPECT_FALSE(consolesettings::loadSettingsFile(path(), console.target()));
    ASSERT_EQ(rmdir(path().c_str()), 0);

    // A link to a good settings file is not followed.
    const std::string elsewhere = root + "/elsewhere.txt";
    // The content is valid and the file is small, so the link is the one reason left to refuse it.
    writeFile(elsewhere, "font=Linked-10\n");
    ASSERT_EQ(symlink(elsewhere.c_str(), path().c_str()), 0);
    EXPECT_FALSE(consolesettings::loadSettingsFile(path(), console.target()));
    EXPECT_TRUE(console.calls.empty());
}

TEST_F(ConsoleSettingsFile, AFileOfAnotherUserIsNotRead) {
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user";
    }
    writeFile(path(), "font=Planted-10\n");
    // Root can open the file whoever owns it, so the refusal has to come from a check of the owner
    // and not from a failed open.
    ASSERT_EQ(chown(path().c_str(), 65534, 65534), 0);
    RecordingTarget console;
    EXPECT_FALSE(consolesettings::loadSettingsFile(path(), console.target()));
    EXPECT_TRUE(console.calls.empty());
}

TEST_F(ConsoleSettingsFile, ALinkPlantedAtTheNameIsReplacedNotWrittenThrough) {
    const std::string victim = home + "/.profile";
    writeFile(victim, "precious\n");
    ASSERT_EQ(symlink(victim.c_str(), path().c_str()), 0);
    // The link is no error: the save succeeds and puts a regular file in its place. Compare
    // replaceFileText, which writes through a link.
    ASSERT_TRUE(consolesettings::saveSettingsFile(path(), "white", "black", "Monospace-12"));
    EXPECT_EQ(readFile(victim), "precious\n");
    EXPECT_TRUE(S_ISREG(modeOf(path())));
    EXPECT_EQ(
        readFile(path()),
        "# Veltram library configuration file\nbackground=white\nforeground=black\nfont=Monospace-12\n");
}

TEST_F(ConsoleSettingsFile, AFailedWriteReportsFalseAndKeepsTheOldFile) {
    writeFile(path(), "font=Old-10\n");
    // Permission checks do not stop root, so the failure has to be caused in a different way for
    // each kind of user.
    if (getuid() == 0) {
        // Root writes into any folder; a missing folder fails for everyone.
        EXPECT_FALSE(consolesettings::saveSettingsFile(tmp + "/missing/vtl-jar-settings.txt", "white",
                                                       "black", "Monospace-12"));
    } else {
        // Without write permission the folder takes no new names and no renames, so a replacement
        // file cannot be put in place.
        ASSERT_EQ(chmod(tmp.c_str(), 0500), 0);
        EXPECT_FALSE(consolesettings::saveSettingsFile(path(), "white", "black", "Monospace-12"));
        // Given back so that the folder's entries can be removed after the test.
        ASSERT_EQ(chmod(tmp.c_str(), 0700), 0);
    }
    EXPECT_EQ(readFile(path()), "font=Old-10\n");
}

class ConsoleFiles : public TempFolderTest {};

TEST_F(ConsoleFiles, ReplacingATextKeepsTheFilesModeAndFollowsAChosenLink) {
    const std::string file = root + "/out.txt";
    writeFile(file, "old");
    // 0640 is neither the private mode of the settings file nor a usual default, so it can only be
    // there afterwards if it was carried over.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    std::string problem;
    ASSERT_TRUE(consolefiles::replaceFileText(file, "new text\n", problem)) << problem;
    EXPECT_EQ(readFile(file), "new text\n");
    EXPECT_EQ(modeOf(file) & 0777, 0640u);

    const std::string link = root + "/link.txt";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    ASSERT_TRUE(consolefiles::replaceFileText(link, "through the link", problem)) << problem;
    EXPECT_EQ(readFile(file), "through the link");
    // modeOf does not follow links, so this shows that the link itself survived while its target
    // got the new text.
    EXPECT_TRUE(S_ISLNK(modeOf(link)));

    EXPECT_FALSE(consolefiles::replaceFileText(root + "/no/such/folder/x.txt", "x", problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(consolefiles::replaceFileText(root, "x", problem));  // a folder
    EXPECT_EQ(problem, "not a regular file");
}

TEST_F(ConsoleFiles, AReadOnlyFileIsRefusedAndKeptWhole) {
    // Refused for every user, root too, whom the permission check alone would let through.
    for (mode_t mode : {0444, 0400, 0555}) {
        // The trace prints the mode in decimal: 0444 shows as 292, 0400 as 256 and 0555 as 365.
        SCOPED_TRACE(mode);
        const std::string file = root + "/readonly.txt";
        writeFile(file, "kept");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        std::string problem;
        EXPECT_FALSE(consolefiles::replaceFileText(file, "new", problem));
        EXPECT_EQ(problem, "the file is read-only");
        EXPECT_EQ(readFile(file), "kept");
        EXPECT_EQ(modeOf(file) & 0777, mode);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        ASSERT_EQ(unlink(file.c_str()), 0);
    }
}

TEST_F(ConsoleFiles, TheTemporaryFileOfAPrivateFileIsPrivateFromItsCreation) {
    const std::string folder = root + "/private";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string file = folder + "/secret.txt";
    writeFile(file, "old");
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    // With this mask a file created with mode 0666 would come out as 0644, readable by everyone,
    // so a temporary file narrowed only afterwards would be noticed.
    const mode_t savedMask = umask(022);

    // The temporary file is seen the moment it is made, while the large text is still going in.
    const int watcher = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // Watching starts after secret.txt exists, so the first creation reported is the temporary
    // file. A rename is a different kind of event and does not count as one.
    ASSERT_GE(inotify_add_watch(watcher, folder.c_str(), IN_CREATE), 0);
    // Needs its own thread at once: a deferred call would run only at get(), after the rename.
    // Returns the permissions seen, or -1 if the file could not be looked at.
    auto seenMode = std::async(std::launch::async, [watcher, folder]() -> long {
        alignas(inotify_event) char buffer[4096];
        const ssize_t count = read(watcher, buffer, sizeof buffer);
        if (count <= 0) {
            return -1;
        }
        const auto* event = reinterpret_cast<const inotify_event*>(buffer);
        struct stat info {};
        if (event->len == 0 || stat((folder + "/" + event->name).c_str(), &info) != 0) {
            return -1;
        }
        return static_cast<long>(info.st_mode & 0777);
    });
    std::string problem;
    // The text is 64 MiB, which keeps the temporary file in the folder long enough for the other
    // thread to look at it.
    ASSERT_TRUE(consolefiles::replaceFileText(file, std::string(64 * 1024 * 1024, 's'), problem)) << problem;
    umask(savedMask);
    // Waits for the reading thread to finish; closing the watcher before that would take the
    // descriptor away from its read.
    const long mode = seenMode.get();
    close(watcher);
    // Gone before it could be looked at: the rename had already happened, and the file is the target.
    if (mode >= 0) {
        EXPECT_EQ(mode, 0600);
    }
    EXPECT_EQ(modeOf(file) & 0777, 0600u);
}
