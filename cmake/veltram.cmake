# The library in two static archives:
#   veltram_core  every source under library/ and testing/ except the process entry, and the compiled-in
#                 resources. Tests and benchmarks link it with a main of their own.
#   veltram       the process entry (`main`, which runs the program's studentMain), on top of veltram_core.
#                 Programs link it.
# Neither depends on the order in which a linker reads archives: a test never sees a second `main`.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

function(veltram_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Every folder is globbed whole, so a new file in any of them joins veltram_core by itself.
set(VELTRAM_SOURCE_DIRS
    library/collections library/util library/system library/interactors
    library/graphics library/console testing)
set(VELTRAM_ENTRY_SOURCE ${VELTRAM_ROOT}/library/system/entry.cpp)

set(VELTRAM_SOURCES)
set(VELTRAM_INCLUDE_DIRS)
foreach(dir IN LISTS VELTRAM_SOURCE_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
        ${VELTRAM_ROOT}/${dir}/*.cpp ${VELTRAM_ROOT}/${dir}/*.h)
    list(APPEND VELTRAM_SOURCES ${found})
    list(APPEND VELTRAM_INCLUDE_DIRS ${VELTRAM_ROOT}/${dir})
endforeach()
list(REMOVE_ITEM VELTRAM_SOURCES ${VELTRAM_ENTRY_SOURCE})
# The image resources: start-up registers the bundle named veltram when the build compiles it in.
# (A glob, so that adding the file later makes the next build configure again.)
file(GLOB VELTRAM_RESOURCES CONFIGURE_DEPENDS ${VELTRAM_ROOT}/resources/veltram.qrc)

# The test runner's own style sheet; the runner registers it by name when it first shows results.
set(VELTRAM_TESTING_RESOURCES ${VELTRAM_ROOT}/testing/simpletest.qrc)

add_library(veltram_core STATIC ${VELTRAM_SOURCES} ${VELTRAM_RESOURCES} ${VELTRAM_TESTING_RESOURCES})
target_include_directories(veltram_core PUBLIC ${VELTRAM_INCLUDE_DIRS})
if(VELTRAM_RESOURCES)
    target_compile_definitions(veltram_core PRIVATE VELTRAM_HAS_RESOURCES=1)
endif()
target_link_libraries(veltram_core PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Threads::Threads ${CMAKE_DL_LIBS})
veltram_warnings(veltram_core)

add_library(veltram STATIC ${VELTRAM_ENTRY_SOURCE})
target_link_libraries(veltram PUBLIC veltram_core)
# A program's own calls of exit() go to the library's end (entry.cpp), from every file of the program.
target_link_options(veltram INTERFACE "LINKER:--wrap=exit")
veltram_warnings(veltram)
