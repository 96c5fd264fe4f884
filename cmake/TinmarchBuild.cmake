# Shared compile settings and helpers for every target of the project.

set(TINMARCH_WARNINGS -Wall -Wextra)
if(TINMARCH_WERROR)
    list(APPEND TINMARCH_WARNINGS -Werror)
endif()

# A player's build is small as well as fast: -O2 rather than -O3, and each
# program and plug-in keeps only the functions of the static libraries it
# reaches (every plug-in carries its own copy of the lower layers).
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(-Wl,--gc-sections -Wl,-O1 -Wl,-z,pack-relative-relocs)
    # Whole-program optimisation drops what no caller reaches across the
    # static libraries: the game's code is about a quarter smaller, and all of
    # it is resident once the title runs.
    include(CheckIPOSupported)
    check_ipo_supported(RESULT TINMARCH_IPO OUTPUT TINMARCH_IPO_WHY LANGUAGES C CXX)
    if(TINMARCH_IPO)
        set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    else()
        message(STATUS "Link-time optimisation not available: ${TINMARCH_IPO_WHY}")
    endif()
endif()

if(TINMARCH_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(TINMARCH_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (libFuzzer)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# tinmarch_library(<name> SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...])
# One library per source folder; the folder's parent is on the include path so
# headers are included as "<folder>/<Header>.h".
function(tinmarch_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${TINMARCH_WARNINGS})
    if(ARG_DEPENDS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    endif()
    if(ARG_PRIVATE_DEPENDS)
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPENDS})
    endif()
endfunction()

# tinmarch_test(<name> SOURCES ... DEPENDS ... [LABELS label])
# A GoogleTest executable whose cases ctest lists one by one. Tests run headless
# on SDL's dummy drivers (tests/testkit/TestMain.cpp); those labelled "xvfb"
# need a display and run under Xvfb with TINMARCH_TEST_DISPLAY set.
function(tinmarch_test name)
    cmake_parse_arguments(ARG "" "LABELS" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${TINMARCH_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} testkit_main GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                             ${CMAKE_BINARY_DIR}/tests)
    # Only single-valued properties survive gtest_discover_tests.
    set(properties "")
    if(ARG_LABELS)
        set(properties PROPERTIES LABELS ${ARG_LABELS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests ${properties})
endfunction()

# tinmarch_fuzzer(<name> SOURCES ... DEPENDS ... [CORPUS dir])
# A libFuzzer target that ctest runs for TINMARCH_FUZZ_SECONDS on a copy of its
# seed corpus, so runs never write into the committed seeds.
function(tinmarch_fuzzer name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${TINMARCH_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    set(seeds "")
    if(ARG_CORPUS)
        set(seeds ${PROJECT_SOURCE_DIR}/fuzz/corpus/${ARG_CORPUS})
    endif()
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run-fuzzer.sh $<TARGET_FILE:${name}>
                     ${TINMARCH_FUZZ_SECONDS} ${seeds})
    set_tests_properties(${name} PROPERTIES LABELS fuzz
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# tinmarch_display_test(<name> COMMAND ... [ENVIRONMENT ...])
# A test that needs a real window: it runs on a private Xvfb display of its
# own (scripts/with-display.sh), so such tests run side by side. Labelled
# "xvfb"; the other test runs exclude that label.
function(tinmarch_display_test name)
    cmake_parse_arguments(ARG "" "" "COMMAND;ENVIRONMENT" ${ARGN})
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display.sh ${ARG_COMMAND}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${name} PROPERTIES LABELS xvfb)
    if(ARG_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
endfunction()
