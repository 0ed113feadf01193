# The scenario program: a program built the way a learner's is, with the library's own entry, whose
# studentMain acts out the case named by VELTRAM_SCENARIO. Tests run it as a child process (support/scenarios.h).
add_executable(scenario_program ${CMAKE_CURRENT_LIST_DIR}/scenarioprogram.cpp)
target_link_libraries(scenario_program PRIVATE veltram)
target_include_directories(scenario_program PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
veltram_warnings(scenario_program)
