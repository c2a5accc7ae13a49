# lectoria-convert's command line: every option on unless --off KEY, output exactly the
# converted text, and a usage message with status 2 for anything it does not know.
foreach(variable CONVERT WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} not set")
  endif()
endforeach()

function(run_case name input expected_status expected_output)
  file(WRITE ${WORK}/cli_${name}.in "${input}")
  execute_process(COMMAND ${CONVERT} ${ARGN} INPUT_FILE ${WORK}/cli_${name}.in
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${name}: status ${status}, expected ${expected_status}")
  endif()
  if(expected_status EQUAL 2)
    if(NOT errors MATCHES "usage: lectoria-convert" OR NOT output STREQUAL "")
      message(FATAL_ERROR "${name}: no usage message, or output '${output}'")
    endif()
  elseif(NOT output STREQUAL expected_output)
    message(FATAL_ERROR "${name}: output '${output}', expected '${expected_output}'")
  endif()
endfunction()

run_case(all_on "Genesis 1\n\n1 In the beginning(A) God\ncreated.[a] 2 The LORD - said\n" 0
         "In the beginning God created. The lord-said")
run_case(off_join "a.\nb.\n" 0 "a.\nb." --off joinLines)
run_case(off_two "a.\n\nb.\n" 0 "a.\n\nb." --off joinLines --off blankLines)
run_case(empty "" 0 "")
run_case(utf8 "café “naïve” ÉCOLE.\n" 0 "café “naïve” école.")
run_case(unknown_key "x" 2 "" --off autoConvert)
run_case(missing_key "x" 2 "" --off)
run_case(unknown_argument "x" 2 "" --on joinLines)
run_case(stray_word "x" 2 "" joinLines)
