if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    message(FATAL_ERROR "g++ ${CMAKE_CXX_COMPILER_VERSION} miscompiles coroutines. Use clang 19.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_compile_options(
    -pthread
    -ffp-contract=off # One seed gives one game, whether or not the processor fuses multiply and add.
    -Wall -Wextra -Wpedantic -Wimplicit-fallthrough -Wnon-virtual-dtor -Werror
    -Wno-missing-field-initializers
    -Wno-deprecated-declarations) # libstdc++ 12's own std::stable_sort sets this one off.
add_link_options(-pthread)

if(NOT CMAKE_BUILD_TYPE)
    # Line tables are enough for a crash report, and cost next to nothing to build.
    add_compile_options($<IF:$<BOOL:${DRENNHOLT_SANITIZE}>,-O1,-O2> -g1)
endif()

if(DRENNHOLT_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
