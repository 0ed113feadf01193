#pragma once
// Runs a program as a child process with a scripted standard input and collects its standard output, its
// standard error and how it ended. A child still running after the time limit is killed and the test fails,
// so a hang shows as a failure rather than as a test that never ends. Every test that starts a program (the
// scenario program, the word-count program, a test executable itself) goes through it.
//
//   const ChildOutcome outcome = ChildProcess(PROGRAM).set("NAME", "value").withInput("line\n").run();
//   EXPECT_EQ(outcome.exitCode, 0);
//
// A program that the test drives while it runs (through its windows) is started instead, with its output
// going to files; it is ended by force if it outlives the object.
//
//   RunningChild program = ChildProcess(PROGRAM).start(outPath, errPath);
//   ASSERT_TRUE(program.started());
//   EXPECT_EQ(program.waitForExit(std::chrono::seconds(20)), 0);

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct ChildOutcome {
    int exitCode = -1;  // -1 when ended by a signal or never started
    int signal = 0;     // the signal that ended it, or 0
    std::string out;
    std::string err;
};

// A child that start left running. Its standard input is empty and its standard output and error go to
// files, so that nothing it writes can block on a pipe the test is not reading at that moment.
class RunningChild {
public:
    explicit RunningChild(pid_t pid) : _pid(pid) {}
    ~RunningChild() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    bool started() const { return _pid > 0; }

    // The exit status, or -1 when it has not ended normally within the time.
    int waitForExit(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t _pid = -1;
};

class ChildProcess {
public:
    // argv[0] is the program's path unless withArgument0 says otherwise.
    explicit ChildProcess(std::string program) : _program(program), _argument0(std::move(program)) {}

    // This test executable again, running only the tests the filter names, disabled ones included: a case
    // that must crash, hang or end the process runs there, and the test that starts it judges how it ended.
    static ChildProcess thisTestExecutable(const std::string& filter) {
        ChildProcess child(thisExecutablePath());
        child.withArguments({"--gtest_filter=" + filter, "--gtest_also_run_disabled_tests"});
        return child;
    }
    static std::string thisExecutablePath() {
        char self[PATH_MAX] = {};
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0) {
            ADD_FAILURE() << "cannot read /proc/self/exe: " << std::strerror(errno);
            return "";
        }
        return std::string(self, static_cast<size_t>(length));
    }

    ChildProcess& withArgument0(std::string name) {
        _argument0 = std::move(name);
        return *this;
    }
    ChildProcess& withArguments(std::vector<std::string> arguments) {
        _arguments = std::move(arguments);
        return *this;
    }
    ChildProcess& withInput(std::string input) {
        _input = std::move(input);
        return *this;
    }
    // The child's environment is this process's with these changes.
    ChildProcess& set(const std::string& name, const std::string& value) {
        _changes[name] = value;
        return *this;
    }
    ChildProcess& unset(const std::string& name) {
        _changes[name] = std::nullopt;
        return *this;
    }
    // Standard error into the same pipe as standard output, so that out holds both in the order written.
    ChildProcess& withErrorInOutput() {
        _errorInOutput = true;
        return *this;
    }
    ChildProcess& withTimeLimit(std::chrono::seconds limit) {
        _timeLimit = limit;
        return *this;
    }

    ChildOutcome run() const {
        preventCoreFiles();
        std::vector<std::string> environment = childEnvironment();
        std::vector<char*> envp = pointersTo(environment);
        std::vector<std::string> argvStrings = argumentStrings();
        std::vector<char*> argv = pointersTo(argvStrings);

        int inPipe[2];
        int outPipe[2];
        int errPipe[2];
        ChildOutcome outcome;
        if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0 ||
            pipe2(errPipe, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "cannot make pipes: " << std::strerror(errno);
            return outcome;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, _errorInOutput ? outPipe[1] : errPipe[1], STDERR_FILENO);
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, _program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(inPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << _program << ": " << std::strerror(spawned);
            close(inPipe[1]);
            close(outPipe[0]);
            close(errPipe[0]);
            return outcome;
        }
        // The input goes in while the output comes out, so that neither pipe's buffer can block the other.
        fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
        // A child that stops reading must not end this process by SIGPIPE.
        struct sigaction ignorePipe {};
        struct sigaction savedPipe {};
        ignorePipe.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignorePipe, &savedPipe);
        exchange(child, inPipe[1], outPipe[0], errPipe[0], outcome);
        sigaction(SIGPIPE, &savedPipe, nullptr);

        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            outcome.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            outcome.signal = WTERMSIG(status);
        }
        return outcome;
    }

    // Starts the child with an empty standard input and its standard output and error written to the files
    // (made afresh), and returns at once; the time limit does not apply.
    RunningChild start(const std::string& outPath, const std::string& errPath) const {
        preventCoreFiles();
        std::vector<std::string> environment = childEnvironment();
        std::vector<char*> envp = pointersTo(environment);
        std::vector<std::string> argvStrings = argumentStrings();
        std::vector<char*> argv = pointersTo(argvStrings);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, _program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << _program << ": " << std::strerror(spawned);
            return RunningChild(-1);
        }
        return RunningChild(child);
    }

private:
    // A child that crashes must not leave a core file behind.
    static void preventCoreFiles() {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }

    // The array a spawn takes: pointers into the strings, which must outlive it, and a null pointer last.
    static std::vector<char*> pointersTo(std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        for (std::string& text : strings) {
            pointers.push_back(text.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    std::vector<std::string> argumentStrings() const {
        std::vector<std::string> strings = {_argument0};
        strings.insert(strings.end(), _arguments.begin(), _arguments.end());
        return strings;
    }

    std::vector<std::string> childEnvironment() const {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; entry++) {
            const std::string variable = *entry;
            if (_changes.count(variable.substr(0, variable.find('='))) == 0) {
                environment.push_back(variable);
            }
        }
        for (const auto& [name, value] : _changes) {
            if (value) {
                environment.push_back(name + "=" + *value);
            }
        }
        return environment;
    }

    void exchange(pid_t child, int in, int out, int err, ChildOutcome& outcome) const {
        const auto deadline = std::chrono::steady_clock::now() + _timeLimit;
        size_t written = 0;
        if (_input.empty()) {
            close(in);
            in = -1;
        }
        pollfd fds[] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
        std::string* sinks[] = {&outcome.out, &outcome.err};
        while (fds[0].fd >= 0 || fds[1].fd >= 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << _program << " did not end within " << _timeLimit.count() << " s";
                kill(child, SIGKILL);
                break;
            }
            if (poll(fds, 3, 100) <= 0) {
                continue;
            }
            for (int i = 0; i < 2; i++) {
                if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                    char buffer[4096];
                    const ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
                    if (got > 0) {
                        sinks[i]->append(buffer, static_cast<size_t>(got));
                    } else {
                        close(fds[i].fd);
                        fds[i].fd = -1;
                    }
                }
            }
            if (fds[2].fd >= 0 && fds[2].revents != 0) {
                bool done = (fds[2].revents & POLLOUT) == 0;  // the child closed its end
                if (!done) {
                    const ssize_t put = write(fds[2].fd, _input.data() + written, _input.size() - written);
                    if (put > 0) {
                        written += static_cast<size_t>(put);
                    }
                    done = (put < 0 && errno != EAGAIN) || written == _input.size();
                }
                if (done) {
                    close(fds[2].fd);  // the end of the input
                    fds[2].fd = -1;
                }
            }
        }
        for (pollfd& fd : fds) {
            if (fd.fd >= 0) {
                close(fd.fd);
            }
        }
    }

    std::string _program;
    std::string _argument0;
    std::vector<std::string> _arguments;
    std::string _input;
    std::map<std::string, std::optional<std::string>> _changes;
    bool _errorInOutput = false;
    std::chrono::seconds _timeLimit{60};
};
