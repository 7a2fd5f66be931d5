# Every test names its case in words: a parameterised test whose parameter
# has no PrintTo or name generator gets a hex dump of its memory in its name
# ("GetParam() = 64-byte object <85-DD ...>"). Run as a script (cmake -P) with
# BUILD_DIR; it lists the tests as ctest names them.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -N
                RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ctest -N failed (${rc}): ${err}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*-byte object <[^\n]*" dumps "${listing}")
if(dumps)
    string(REPLACE ";" "\n" dumps "${dumps}")
    message(FATAL_ERROR "tests named with a memory dump:\n${dumps}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+:" names "${listing}")
list(LENGTH names count)
if(count EQUAL 0)
    message(FATAL_ERROR "no tests listed in ${BUILD_DIR}")
endif()
