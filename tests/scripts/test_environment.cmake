# Every test gets the whole environment tests/CMakeLists.txt gives it: each
# gtest case and each install test has every variable of ENVIRONMENT, the home
# in the build folder among them. Run as a script (cmake -P) with BUILD_DIR
# and ENVIRONMENT (the variables, commas for the list's semicolons); it reads
# the tests as ctest lists them.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} --show-only=json-v1
                RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ctest --show-only failed (${rc}): ${err}")
endif()
# The gtest cases, by their filter, and the install tests, by their step.
string(REGEX MATCHALL "\"--gtest_filter=" cases "${listing}")
string(REGEX MATCHALL "\"-DANKETER_STEP=" steps "${listing}")
list(LENGTH cases case_count)
list(LENGTH steps step_count)
math(EXPR expected "${case_count} + ${step_count}")
if(case_count EQUAL 0)
    message(FATAL_ERROR "no gtest cases listed in ${BUILD_DIR}")
endif()
string(REPLACE "," ";" variables "${ENVIRONMENT}")
foreach(variable ${variables})
    string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" pattern "\"${variable}\"")
    string(REGEX MATCHALL "${pattern}" found "${listing}")
    list(LENGTH found count)
    if(NOT count EQUAL expected)
        message(SEND_ERROR "${variable} reaches ${count} of ${expected} tests")
    endif()
endforeach()
