# The scenario program: a program built the way a learner's is, with the library's own entry, whose
# studentMain acts out the case named by VELTRAM_SCENARIO. scenarios_tests runs it as a child process.
add_executable(scenario_program ${CMAKE_CURRENT_LIST_DIR}/scenarioprogram.cpp)
target_link_libraries(scenario_program PRIVATE veltram)
veltram_warnings(scenario_program)

add_dependencies(scenarios_tests scenario_program)
target_compile_definitions(scenarios_tests PRIVATE SCENARIO_PROGRAM="$<TARGET_FILE:scenario_program>")
