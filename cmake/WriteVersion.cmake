# Writes the program's version header: CMake's project version, and the commit when the sources are
# a git checkout. Run at every build (cmake -P), it rewrites the header only when its text changes,
# so a build without a new commit recompiles nothing.
#   -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=...
set(_commit "")
find_program(_git git)
if(_git AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${_git}" -C "${SOURCE_DIR}" rev-parse --short=10 HEAD
        OUTPUT_VARIABLE _commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _failed)
    if(_failed)
        set(_commit "")
    endif()
endif()
set(_text "// Written by cmake/WriteVersion.cmake at build time.\n#pragma once\n#define KOVALT_VERSION \"${VERSION}\"\n#define KOVALT_COMMIT \"${_commit}\"\n")
set(_old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" _old)
endif()
if(NOT _old STREQUAL _text)
    file(WRITE "${OUTPUT}" "${_text}")
endif()
