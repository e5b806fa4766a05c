# One static library per layer and one test program per library. A layer is all the sources in its folders.

function(znt_collect_sources out)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# znt_add_layer(<target> [FOLDERS <folder>...] [EXCEPT <source>...] [USES <lower layer or library>...])
function(znt_add_layer target)
    cmake_parse_arguments(arg "" "" "FOLDERS;EXCEPT;USES" ${ARGN})
    if(NOT arg_FOLDERS)
        set(arg_FOLDERS "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    znt_collect_sources(sources ${arg_FOLDERS})
    list(TRANSFORM arg_EXCEPT PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    list(REMOVE_ITEM sources ${arg_EXCEPT})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} PUBLIC ${arg_USES})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${arg_USES})
    endif()
endfunction()

# znt_add_tests(<program> [OWN_HEAP] FOLDERS <folder>... USES <layer>...)
# A program takes the module's heap, so that every block that a test leaves in use is counted, unless it stands
# in for the C allocator itself (OWN_HEAP). On Windows it then takes the threads library as its DLL
# (tests/CMakeLists.txt).
function(znt_add_tests program)
    cmake_parse_arguments(arg "OWN_HEAP" "" "FOLDERS;USES" ${ARGN})
    znt_collect_sources(sources ${arg_FOLDERS})
    if(NOT sources)
        return()
    endif()
    add_executable(${program} ${sources})
    target_link_libraries(${program} PRIVATE ${arg_USES} znt_test_main)
    if(NOT arg_OWN_HEAP)
        target_link_libraries(${program} PRIVATE znt_module_heap $<$<BOOL:${WIN32}>:znt_threads_library>)
    endif()
    if(NOT MSVC)
        # Optimising the tests themselves would take far longer than running them.
        target_compile_options(${program} PRIVATE $<$<CONFIG:Release>:-O0> $<$<BOOL:${MINGW}>:-Wa,-mbig-obj>)
    endif()
    add_test(NAME ${program} COMMAND ${program} --gtest_brief=1)
    # GCC 12's leak checker guesses the bounds of a loaded library's thread-local block, and crashes on a bad guess.
    set_tests_properties(${program} PROPERTIES
        ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::intercept_tls_get_addr=0")
endfunction()
