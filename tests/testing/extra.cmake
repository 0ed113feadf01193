# A learner's program with tests of its own, linked with the library's own main; the runner's end-to-end
# tests start it as a child process, so they need its path (and its source, for the tests' lines) and need
# it built first.
add_executable(learner_program ${CMAKE_CURRENT_LIST_DIR}/learnerprogram.cpp)
target_link_libraries(learner_program PRIVATE veltram)
veltram_warnings(learner_program)
add_dependencies(testing_tests learner_program)
target_compile_definitions(testing_tests PRIVATE LEARNER_PROGRAM="$<TARGET_FILE:learner_program>"
    LEARNER_SOURCE="${CMAKE_CURRENT_LIST_DIR}/learnerprogram.cpp")
