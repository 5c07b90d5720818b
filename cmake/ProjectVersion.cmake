# SPDX-License-Identifier: GPL-3.0-or-later
# The header project_version.h with PROJECT_VERSION, on every target's
# include path (the Qt-free build's too), so that no source repeats the
# version as a literal of its own.
set(TOLVANE_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/project_version.h.in
    ${TOLVANE_GENERATED_INCLUDE_DIR}/project_version.h @ONLY)
include_directories(${TOLVANE_GENERATED_INCLUDE_DIR})
