# The dialog program: a program on the library's own entry that shows the dialog named by VELTRAM_DIALOG and
# prints the answer. Built twice, with the console and without it; the tests run both as child processes
# without a display, so they need their paths and need them built first.
add_executable(dialog_program ${CMAKE_CURRENT_LIST_DIR}/dialogprogram.cpp)
add_executable(dialog_program_console ${CMAKE_CURRENT_LIST_DIR}/dialogprogram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialogprogramconsole.cpp)
foreach(program dialog_program dialog_program_console)
    target_link_libraries(${program} PRIVATE veltram)
    veltram_warnings(${program})
    add_dependencies(graphics_tests ${program})
endforeach()
target_compile_definitions(graphics_tests PRIVATE DIALOG_PROGRAM="$<TARGET_FILE:dialog_program>"
    DIALOG_PROGRAM_CONSOLE="$<TARGET_FILE:dialog_program_console>")
