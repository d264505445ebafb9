# korvell_add_tests(LABEL label DIR dir TESTS files... LIBS libs... [MAIN target] [ENV vars...])
# Each of the TESTS (*_test.cpp files, relative to DIR) becomes one GoogleTest executable
# registered with CTest under LABEL. MAIN names a library whose main() replaces GoogleTest's own
# (the Qt tests need a QApplication before the first test runs). Either main exits with 77 when
# tests were skipped and none failed, and CTest shows the executable as skipped. Every file
# listed is recorded, so that a test file left out of the lists is found
# (korvell_check_tests_listed).
function(korvell_add_tests)
    cmake_parse_arguments(ARG "" "LABEL;DIR;MAIN" "TESTS;LIBS;ENV" ${ARGN})
    foreach(test IN LISTS ARG_TESTS)
        set(source ${ARG_DIR}/${test})
        set_property(GLOBAL APPEND PROPERTY KORVELL_LISTED_TESTS ${source})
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

# korvell_check_tests_listed(DIR dir): a unit test that fails while a *_test.cpp file under DIR
# is in no korvell_add_tests list, since such a file would never be built or run.
function(korvell_check_tests_listed)
    cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
    get_property(listed GLOBAL PROPERTY KORVELL_LISTED_TESTS)
    set(listing ${CMAKE_CURRENT_BINARY_DIR}/listed_tests.txt)
    list(JOIN listed "\n" text)
    file(WRITE ${listing} "${text}\n")
    add_test(NAME unit_every_test_file_is_listed
             COMMAND ${CMAKE_COMMAND} -DDIR=${ARG_DIR} -DLISTING=${listing}
                     -P ${PROJECT_SOURCE_DIR}/cmake/KorvellCheckTestsListed.cmake)
    set_tests_properties(unit_every_test_file_is_listed PROPERTIES LABELS unit)
endfunction()
