# The start-up, exit and crash tests run the scenario program as a child process, so they need its path and
# need it built first.
add_dependencies(system_tests scenario_program)
target_compile_definitions(system_tests PRIVATE SCENARIO_PROGRAM="$<TARGET_FILE:scenario_program>")
