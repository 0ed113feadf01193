# The program tests start the built word-count program as a child process, so they need its path and
# need it built first.
target_compile_definitions(program_tests PRIVATE WORDCOUNT_PATH="$<TARGET_FILE:wordcount>")
add_dependencies(program_tests wordcount)
# The end-to-end test on the real X server saves a screenshot of the console window here.
target_compile_definitions(program_tests PRIVATE CONSOLE_SCREENSHOT_PATH="${CMAKE_CURRENT_BINARY_DIR}/console-screenshot.png")
# The learner-project test configures a project of its own around this source tree.
target_compile_definitions(program_tests PRIVATE VELTRAM_SOURCE_DIR="${VELTRAM_ROOT}" CMAKE_COMMAND="${CMAKE_COMMAND}")
