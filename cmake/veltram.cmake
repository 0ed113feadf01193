# The one library target, `veltram`: every source under library/ and testing/, and the
# compiled-in resources. A static archive, so the entry file that defines `main` is linked
# only into executables that do not define their own (test executables do).
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

function(veltram_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

set(VELTRAM_SOURCE_DIRS
    library/collections library/util library/system library/interactors
    library/graphics library/console testing)

set(VELTRAM_SOURCES)
set(VELTRAM_INCLUDE_DIRS)
foreach(dir IN LISTS VELTRAM_SOURCE_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
        ${VELTRAM_ROOT}/${dir}/*.cpp ${VELTRAM_ROOT}/${dir}/*.h)
    list(APPEND VELTRAM_SOURCES ${found})
    list(APPEND VELTRAM_INCLUDE_DIRS ${VELTRAM_ROOT}/${dir})
endforeach()
# The image resources: start-up registers the bundle named veltram when the build compiles it in.
# (A glob, so that adding the file later makes the next build configure again.)
file(GLOB VELTRAM_RESOURCES CONFIGURE_DEPENDS ${VELTRAM_ROOT}/resources/veltram.qrc)

add_library(veltram STATIC ${VELTRAM_SOURCES} ${VELTRAM_RESOURCES})
target_include_directories(veltram PUBLIC ${VELTRAM_INCLUDE_DIRS})
if(VELTRAM_RESOURCES)
    target_compile_definitions(veltram PRIVATE VELTRAM_HAS_RESOURCES=1)
endif()
target_link_libraries(veltram PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Threads::Threads ${CMAKE_DL_LIBS})
veltram_warnings(veltram)
