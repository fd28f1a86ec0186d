find_package(PkgConfig REQUIRED)

# Adds every folder that folders.txt lists, in its order.
function(drennholt_add_folders)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS folders.txt)
    file(STRINGS folders.txt folders REGEX "^[a-z]")
    foreach(folder IN LISTS folders)
        file(GLOB script CONFIGURE_DEPENDS ${folder}/CMakeLists.txt)
        if(script)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# The sources of the calling folder and of the folders below it.
function(drennholt_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(drennholt_precompile target)
    if(NOT target STREQUAL "core" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} REUSE_FROM core)
    endif()
endfunction()

# drennholt_library(name [PUBLIC libraries...] [PRIVATE libraries...])
# Makes the calling folder a library. A Main.cpp in it is left for drennholt_program.
function(drennholt_library name)
    drennholt_sources(sources)
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} ${ARGN})
    drennholt_precompile(${name})
endfunction()

# drennholt_program(name libraries...)
# Makes the calling folder's Main.cpp the program bin/<name>.
function(drennholt_program name)
    add_executable(${name} Main.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN})
    drennholt_precompile(${name})
endfunction()

# drennholt_tests(name libraries... [SERIAL] [NEEDS programs...])
# Makes the calling folder the test program <name>-tests. A suite whose name ends in "Slow" runs only in
# ./check thorough. SERIAL tests run while no other test does.
function(drennholt_tests name)
    cmake_parse_arguments(ARG "SERIAL" "" NEEDS ${ARGN})
    set(target ${name}-tests)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE test-support GTest::gtest_main ${ARG_UNPARSED_ARGUMENTS})
    drennholt_precompile(${target})
    if(ARG_NEEDS)
        add_dependencies(${target} ${ARG_NEEDS})
    endif()
    set(serial)
    if(ARG_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES TIMEOUT 600 ${serial})
endfunction()

# drennholt_fuzzer(name source libraries... COVERS libraries...)
# With the sanitizers, makes one source the libFuzzer program <name>-fuzzer, and a test that runs it for some
# seconds. The libraries after COVERS are built to guide it. The source defines what tests/fuzz/Fuzzer.h declares.
function(drennholt_fuzzer name source)
    if(NOT DRENNHOLT_SANITIZE)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" COVERS ${ARGN})
    set(target ${name}-fuzzer)
    add_executable(${target} ${source} ${PROJECT_SOURCE_DIR}/tests/fuzz/Fuzzer.cpp)
    target_link_libraries(${target} PRIVATE test-support ${ARG_COVERS} ${ARG_UNPARSED_ARGUMENTS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    foreach(covered IN LISTS ARG_COVERS)
        target_compile_options(${covered} PRIVATE -fsanitize=fuzzer-no-link)
    endforeach()
    add_test(NAME ${target} COMMAND ${target} -max_total_time=10 -timeout=60 -verbosity=0)
endfunction()
