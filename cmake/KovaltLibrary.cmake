# Precompiled headers: the Qt and standard headers every unit includes are compiled once per build, in
# three shared targets (core, widgets, and tests: made in the tests' own folder, as QtTest defines that
# folder in every unit), and reused by every library and test of that kind. The
# build's time is mostly these headers, compiled again for every unit otherwise.
option(KOVALT_PCH "Share precompiled Qt headers between the libraries and tests" ON)

# One shared set, `kovalt_pch_<kind>`: `header` (in cmake/pch) compiled with the libraries after it.
function(kovalt_pch_set kind header)
    set(_pch ${PROJECT_SOURCE_DIR}/cmake/pch)
    add_library(kovalt_pch_${kind} OBJECT ${_pch}/PchAnchor.cpp)
    target_link_libraries(kovalt_pch_${kind} PRIVATE ${ARGN})
    target_include_directories(kovalt_pch_${kind} PRIVATE ${_pch})
    target_precompile_headers(kovalt_pch_${kind} PRIVATE ${_pch}/${header})
endfunction()

if(KOVALT_PCH)
    kovalt_pch_set(core QtCorePch.h Qt6::Core)
    kovalt_pch_set(widgets QtWidgetsPch.h Qt6::Widgets)
endif()

# The precompiled headers `target` reuses: the widget set when it links a GUI library, else the core set.
function(kovalt_use_pch target kind)
    if(KOVALT_PCH)
        target_precompile_headers(${target} REUSE_FROM kovalt_pch_${kind})
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
    endif()
endfunction()

# One static library per source folder. Sources are collected from the folder itself, so adding a
# unit needs no edit here; the caller names what the library links.
function(kovalt_library name folder)
    file(GLOB _sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    # The entry point belongs to the executable, not to the library the tests link.
    list(FILTER _sources EXCLUDE REGEX "/Project1\\.cpp$")
    # An empty translation unit keeps a folder that holds no unit yet a valid library.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_anchor.cpp)
    if(NOT EXISTS ${_empty})
        file(WRITE ${_empty} "// anchor\n")
    endif()
    add_library(${name} STATIC ${_sources} ${_empty})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    if("${ARGN}" MATCHES "Qt6::(Widgets|PrintSupport)|kovalt_(ui|widgets|report|entry|scan)")
        kovalt_use_pch(${name} widgets)
    else()
        kovalt_use_pch(${name} core)
    endif()
endfunction()

# Every tst_*.cpp in a test folder is one QtTest executable and one CTest test, run offscreen.
function(kovalt_tests folder)
    if(KOVALT_PCH AND NOT TARGET kovalt_pch_tests)
        kovalt_pch_set(tests QtTestPch.h Qt6::Widgets Qt6::Test)
    endif()
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
    foreach(_test ${_tests})
        get_filename_component(_name ${_test} NAME_WE)
        add_executable(${_name} ${_test})
        target_link_libraries(${_name} PRIVATE kovalt_testsupport Qt6::Test ${ARGN})
        kovalt_use_pch(${_name} tests)
        add_test(NAME ${folder}/${_name} COMMAND ${_name})
        set_tests_properties(${folder}/${_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype"
            TIMEOUT 600)
    endforeach()
endfunction()
