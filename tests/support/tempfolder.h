#pragma once
// Test helpers for files: whole-file reading and writing, and a fixture: a fresh folder that is the working
// directory for the test, with HOME and TMPDIR pointed at folders inside it (TMP, TEMP and TEMPDIR unset), so
// no test touches the real home or the shared /tmp. Everything is put back and removed afterwards.

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vector.h"

// A Vector's elements in a standard vector, which the test macros compare and print.
inline std::vector<std::string> elementsOf(const Vector<std::string>& list) {
    return std::vector<std::string>(list.begin(), list.end());
}

inline void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
    ASSERT_TRUE(out.good()) << path;
}

// The file's bytes, or "" when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets and unsets environment variables, restoring every one it touched when it goes.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& entry : _saved) {
            if (entry.second.first) {
                setenv(entry.first.c_str(), entry.second.second.c_str(), 1);
            } else {
                unsetenv(entry.first.c_str());
            }
        }
    }

    void set(const std::string& name, const std::string& value) {
        remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        remember(name);
        unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name) {
        if (_saved.count(name) == 0) {
            const char* value = std::getenv(name.c_str());
            _saved[name] = {value != nullptr, value != nullptr ? value : ""};
        }
    }

    std::map<std::string, std::pair<bool, std::string>> _saved;  // name -> (was set, old value)
};

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[PATH_MAX] = {};
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        _savedDirectory = cwd;
        char pattern[] = "/tmp/veltram-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        home = root + "/home";
        tmp = root + "/tmp";
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
        ASSERT_EQ(chdir(root.c_str()), 0);
        environment.set("HOME", home);
        environment.set("TMPDIR", tmp);
        for (const char* name : {"TMP", "TEMP", "TEMPDIR"}) {
            environment.unset(name);
        }
    }

    void TearDown() override {
        if (!_savedDirectory.empty()) {
            EXPECT_EQ(chdir(_savedDirectory.c_str()), 0);
        }
        if (!root.empty()) {
            nftw(
                root.c_str(),
                [](const char* path, const struct stat*, int, FTW*) { return std::remove(path); }, 16,
                FTW_DEPTH | FTW_PHYS);
        }
    }

    ScopedEnvironment environment;
    std::string root;  // the test's working directory
    std::string home;  // HOME
    std::string tmp;   // TMPDIR

private:
    std::string _savedDirectory;
};
