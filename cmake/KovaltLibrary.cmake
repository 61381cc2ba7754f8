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
endfunction()

# Every tst_*.cpp in a test folder is one QtTest executable and one CTest test, run offscreen.
function(kovalt_tests folder)
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
    foreach(_test ${_tests})
        get_filename_component(_name ${_test} NAME_WE)
        add_executable(${_name} ${_test})
        target_link_libraries(${_name} PRIVATE kovalt_testsupport Qt6::Test ${ARGN})
        add_test(NAME ${folder}/${_name} COMMAND ${_name})
        set_tests_properties(${folder}/${_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype"
            TIMEOUT 600)
    endforeach()
endfunction()
