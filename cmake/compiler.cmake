# Language level, warnings and instrumentation for every target of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The layers end up inside one shared library that exports two functions and nothing else.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# The library, the host and the tests sit side by side, which is where the host looks for the library.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

find_program(ZNT_CCACHE ccache)
if(ZNT_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ZNT_CCACHE}")
endif()

if(MSVC)
    add_compile_options(/W3 /utf-8 /permissive- /bigobj)
else()
    # No fused multiply-add: every platform must compute the same records.
    add_compile_options(-Wall -Wextra -Wpedantic -Werror -ffp-contract=off)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12's optimiser reports scope guards that unlink themselves, and std::string's own operator+.
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-dangling-pointer> $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()

set(ZNT_SANITIZERS "" CACHE STRING "Comma-separated sanitizers, as -fsanitize takes them")
if(ZNT_SANITIZERS)
    add_compile_options(-fsanitize=${ZNT_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${ZNT_SANITIZERS})
endif()
