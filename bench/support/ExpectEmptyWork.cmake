# Runs the benchmarks of EmptyWorkProbe.cpp (PROGRAM) once: the program must fail, naming the two
# that measured nothing and not the one that measured something.
execute_process(COMMAND ${PROGRAM} --benchmark_min_time=0 RESULT_VARIABLE result OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}${errors}")
if(result EQUAL 0)
  message(FATAL_ERROR "benchmarks that measured nothing passed")
endif()
foreach(expected "EMPTY WORK BM_EmptyWork: its work \"rows\" reads 0" "EMPTY WORK BM_UnstatedWork: states no work")
  string(FIND "${errors}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "not reported: ${expected}")
  endif()
endforeach()
string(FIND "${errors}" "BM_StatedWork" found)
if(NOT found EQUAL -1)
  message(FATAL_ERROR "a benchmark with work was reported")
endif()
