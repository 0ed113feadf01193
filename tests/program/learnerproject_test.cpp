// A learner's own CMake project that takes the library in with add_subdirectory(), as the README shows:
// configured (not built) in a temporary folder, and the compile command of its program read from CMake's
// compile database.

#include "childprocess.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// The compile command of main.cpp for the target, as one line of the compile database.
std::string compileCommandOf(const std::string& database, const std::string& target) {
    const std::string object = "CMakeFiles/" + target + ".dir/main.cpp.o";
    size_t lineStart = 0;
    while (lineStart < database.size()) {
        size_t lineEnd = database.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = database.size();
        }
        const std::string line = database.substr(lineStart, lineEnd - lineStart);
        if (line.find("\"command\"") != std::string::npos && line.find(object) != std::string::npos) {
            return line;
        }
        lineStart = lineEnd + 1;
    }
    return "";
}

class LearnerProject : public TempFolderTest {};

// The library's headers need C++17: a program that links the library is compiled so, even when its own
// project asks for less (an old template's CMAKE_CXX_STANDARD), without relying on the compiler's default.
TEST_F(LearnerProject, AProgramLinkingTheLibraryIsCompiledAsCxx17WhateverItsProjectAsksFor) {
    writeFile(root + "/main.cpp", "#include \"console.h\"\nint studentMain() {\n    return 0;\n}\n");
    writeFile(root + "/CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.16)\n"
              "project(myprogram LANGUAGES CXX)\n"
              "add_subdirectory(" VELTRAM_SOURCE_DIR
              " ${CMAKE_BINARY_DIR}/veltram)\n"
              "foreach(standard 11 14)\n"
              "    add_executable(asks${standard} main.cpp)\n"
              "    set_target_properties(asks${standard} PROPERTIES CXX_STANDARD ${standard})\n"
              "    target_link_libraries(asks${standard} PRIVATE veltram)\n"
              "endforeach()\n");
    const ChildOutcome configured =
        ChildProcess(CMAKE_COMMAND)
            .withArguments({"-S", root, "-B", root + "/build", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"})
            .withErrorInOutput()
            .withTimeLimit(std::chrono::seconds(100))
            .run();
    ASSERT_EQ(configured.exitCode, 0) << configured.out;
    const std::string database = readFile(root + "/build/compile_commands.json");
    for (const char* target : {"asks11", "asks14"}) {
        SCOPED_TRACE(target);
        const std::string command = compileCommandOf(database, target);
        ASSERT_NE(command, "") << database;
        EXPECT_TRUE(command.find("-std=gnu++17") != std::string::npos ||
                    command.find("-std=c++17") != std::string::npos)
            << command;
    }
}

}  // namespace
