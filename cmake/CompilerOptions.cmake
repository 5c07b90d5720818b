# SPDX-License-Identifier: GPL-3.0-or-later
# Our own code builds clean of warnings. Floating-point contraction is off so
# that no fused multiply-add moves a diagnostic boundary on any machine.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Werror -ffp-contract=off)
elseif(MSVC)
    add_compile_options(/W4 /WX /fp:precise)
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
