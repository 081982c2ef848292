# Runs after a test executable is linked: lists its cases and writes one
# CTest test per suite, so each suite runs in one process (a process per case
# cost more than most cases themselves). Called with -D EXE= -D OUT= -D DIR=
# -D ENV= (a |-list) -D TIMEOUT=.
string(REPLACE "|" ";" ENV "${ENV}")
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${DIR}" OUTPUT_VARIABLE listing ERROR_VARIABLE errors
  RESULT_VARIABLE rc TIMEOUT ${TIMEOUT})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end in "." (typed suites add
  # a comment after it); case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${DIR}]==] "
      "ENVIRONMENT [==[${ENV}]==])\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
