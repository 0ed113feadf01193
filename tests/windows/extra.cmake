# The window program: a program on the library's own entry that opens a window with widgets, saves a
# screenshot of it and leaves the window to close after its main function has returned. The end-to-end test
# runs it as a child process on the real X server that the test command provides.
add_executable(window_program ${CMAKE_CURRENT_LIST_DIR}/windowprogram.cpp)
target_link_libraries(window_program PRIVATE veltram)
veltram_warnings(window_program)
add_dependencies(windows_tests window_program)
target_compile_definitions(windows_tests PRIVATE WINDOW_PROGRAM="$<TARGET_FILE:window_program>"
    SCREENSHOT_PATH="${CMAKE_CURRENT_BINARY_DIR}/window-screenshot.png")
