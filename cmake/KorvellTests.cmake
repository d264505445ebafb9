# korvell_add_tests(LABEL label DIR dir LIBS libs... [MAIN target] [ENV vars...])
# Every *_test.cpp file in DIR and its subfolders becomes one GoogleTest executable registered
# with CTest under LABEL, so adding a test file needs no edit here. MAIN names a library whose main() replaces
# GoogleTest's own (the Qt tests need a QApplication before the first test runs). Either main exits
# with 77 when tests were skipped and none failed, and CTest shows the executable as skipped.
function(korvell_add_tests)
    cmake_parse_arguments(ARG "" "LABEL;DIR;MAIN" "LIBS;ENV" ${ARGN})
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${ARG_DIR}/*_test.cpp)
    foreach(source IN LISTS test_sources)
        get_filename_component(name ${source} NAME_WE)
        set(target ${ARG_LABEL}_${name})
        if(ARG_MAIN)
            add_executable(${target} ${source})
            target_link_libraries(${target} PRIVATE ${ARG_MAIN} GTest::gtest)
        else()
            add_executable(${target} ${source})
            target_link_libraries(${target} PRIVATE korvell_gtest_main GTest::gtest)
        endif()
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock korvell_options
                                                korvell_test_support)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                   ${CMAKE_BINARY_DIR}/tests)
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300
                                                   SKIP_RETURN_CODE 77)
        if(ARG_ENV)
            set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENV}")
        endif()
    endforeach()
endfunction()
