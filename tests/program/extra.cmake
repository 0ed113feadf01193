# The program tests start the built word-count program as a child process, so they need its path and
# need it built first.
target_compile_definitions(program_tests PRIVATE WORDCOUNT_PATH="$<TARGET_FILE:wordcount>")
add_dependencies(program_tests wordcount)
