# SPDX-License-Identifier: GPL-3.0-or-later
# Our own code builds clean of warnings, and every build shows them. They are
# errors where we choose so (TOLVANE_WERROR, which the Makefile turns on), not
# in a user's or packager's build, where a newer compiler's new warning must
# not stop the build. Floating-point contraction is off so that no fused
# multiply-add moves a diagnostic boundary on any machine.
option(TOLVANE_WERROR "Treat compiler warnings as errors" OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -ffp-contract=off)
    if(TOLVANE_WERROR)
        add_compile_options(-Werror)
    endif()
elseif(MSVC)
    add_compile_options(/W4 /fp:precise)
    if(TOLVANE_WERROR)
        add_compile_options(/WX)
    endif()
endif()

# Adds a GoogleTest executable and registers each of its tests with CTest.
# QT_FREE marks a test of the Qt-free code: no moc or uic scan, the CTest label
# qt_free. `make test` runs those tests under the sanitizers in the build that
# has no Qt at all, so its sanitizer build with Qt does without them
# (TOLVANE_QT_FREE_TESTS=OFF).
option(TOLVANE_QT_FREE_TESTS "Build the tests of the Qt-free engine, output and platform core" ON)
function(tolvane_add_test name)
    cmake_parse_arguments(ARG "QT_FREE" "" "SOURCES;LIBS" ${ARGN})
    if(ARG_QT_FREE AND NOT TOLVANE_QT_FREE_TESTS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(TOLVANE_WEB)
        # Run by Node.js, CMake's emulator for emscripten's programs, with
        # the machine's files, which some tests read.
        target_link_options(${name} PRIVATE -sNODERAWFS=1)
        add_test(NAME ${name} COMMAND ${name})
        return()
    endif()
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(ARG_QT_FREE)
        set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
        list(APPEND properties LABELS qt_free)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# A program run by hand (pictures of windows and artwork for a look by eye),
# not by a test: left out of the default build; `make build` builds every
# one through the target tolvane_tools, so that they keep compiling.
add_custom_target(tolvane_tools)
function(tolvane_add_tool name)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARGN})
    add_dependencies(tolvane_tools ${name})
endfunction()
