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
function(tolvane_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
