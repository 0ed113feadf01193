#pragma once
// The scenario program (tests/scenarios) as a child process: a program on the library's own entry that acts
// out the scenario it is given. An executable whose tests use this defines SCENARIO_PROGRAM, its path.

#include "childprocess.h"

#include <string>

// The scenario program set up to act out the scenario, without a display. Its own fault handlers must see
// the faults, and it ends with threads still running: the sanitizers are told to stay out of both. A
// launcher (a shell that sets up the standard input, say) may run in its place and start it.
inline ChildProcess scenarioProcess(const std::string& scenario,
                                    const std::string& launcher = SCENARIO_PROGRAM) {
    return ChildProcess(launcher)
        .set("VELTRAM_SCENARIO", scenario)
        .set("QT_QPA_PLATFORM", "offscreen")
        .set("ASAN_OPTIONS",
             "detect_leaks=0:handle_segv=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0:"
             "use_sigaltstack=0:allow_user_segv_handler=1:detect_stack_use_after_return=0");
}

inline ChildOutcome runScenario(const std::string& scenario) {
    return scenarioProcess(scenario).run();
}

// The same on a platform whose open windows keep the process alive, as a display's do (on the offscreen
// platform the process ends with the program thread, since no one could close its windows). The minimal
// platform needs no X server.
inline ChildOutcome runScenarioWithWindowsThatStay(const std::string& scenario) {
    return scenarioProcess(scenario).set("QT_QPA_PLATFORM", "minimal").run();
}

// The notice of a program that runs without a display, on standard error.
inline const char* const NO_DISPLAY_NOTICE = "(no display found: running without windows)\n";

// The crash report as the scenario program writes it.
inline std::string crashReport(const std::string& message, const std::string& details) {
    return "\n*** VELTRAM LIBRARY\n"
           "*** The scenario_program program has terminated unexpectedly (crashed)\n"
           "*** " +
           message + "\n\n    " + details +
           "\n\n*** To get more information about a program crash,\n"
           "*** run your program again under the debugger.\n\n";
}

// What the scenario program writes when it ends as a closed window would.
inline const char* const WINDOW_CLOSE_EXIT = "\n\n[Program exiting due to window close event]\n";
