# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, as dpkg-buildflags hands them to every Debian
# package with hardening=+all: fortified libc calls, the stack protector,
# format-string checks, full RELRO and immediate binding; and a
# position-independent executable. The build type keeps its own optimisation
# and debug information, so -O and -g are left out, and so is the prefix map
# of the folder that dpkg-buildflags was asked from.
#
# On by default where dpkg-buildflags is installed, so that the Debian
# package (packaging/) is hardened however the build was configured. The
# sanitizer and fuzzing builds turn it off: the sanitizers bring their own
# checked libc calls.
find_program(TOLVANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(TOLVANE_DPKG_BUILDFLAGS)
    set(tolvane_hardening_default ON)
else()
    set(tolvane_hardening_default OFF)
endif()
option(TOLVANE_HARDENING "Compile and link with Debian's hardening flags (dpkg-buildflags)"
    ${tolvane_hardening_default})
if(NOT TOLVANE_HARDENING)
    return()
endif()
if(NOT TOLVANE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "TOLVANE_HARDENING needs dpkg-buildflags (Debian package dpkg-dev)")
endif()

function(tolvane_dpkg_buildflags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${TOLVANE_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g[0-9]*|O[0-9sgz]*|f(file|debug|macro)-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

tolvane_dpkg_buildflags(CPPFLAGS tolvane_cppflags)
tolvane_dpkg_buildflags(CXXFLAGS tolvane_cxxflags)
tolvane_dpkg_buildflags(LDFLAGS tolvane_ldflags)

# glibc fortifies only optimised code and warns at -O0, so a Debug build
# goes without.
foreach(flag IN LISTS tolvane_cppflags tolvane_cxxflags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
    else()
        add_compile_options(${flag})
    endif()
endforeach()
add_link_options(${tolvane_ldflags})

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
list(JOIN tolvane_cppflags " " cppflags)
list(JOIN tolvane_cxxflags " " cxxflags)
list(JOIN tolvane_ldflags " " ldflags)
message(STATUS "Hardening (dpkg-buildflags): ${cppflags} ${cxxflags} ${ldflags}, PIE")
