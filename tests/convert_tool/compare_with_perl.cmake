# Generates a corpus, converts it with lectoria-convert and with convert.pl under a few option
# sets, and fails when the two outputs differ.
foreach(variable CONVERT CORPUS PERL SCRIPT WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} not set")
  endif()
endforeach()
set(input ${WORK}/perl_compare_input.txt)
execute_process(COMMAND ${CORPUS} 400000 OUTPUT_FILE ${input} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "corpus generation failed")
endif()
foreach(offs "" "--off;joinLines" "--off;blankLines;--off;multipleSpaces;--off;joinLines"
        "--off;titleLines;--off;titleLinesWithBlank;--off;changecaps")
  execute_process(COMMAND ${CONVERT} ${offs} INPUT_FILE ${input}
                  OUTPUT_FILE ${WORK}/perl_compare_tool.txt RESULT_VARIABLE tool_status)
  execute_process(COMMAND ${PERL} ${SCRIPT} ${offs} INPUT_FILE ${input}
                  OUTPUT_FILE ${WORK}/perl_compare_perl.txt RESULT_VARIABLE perl_status)
  if(NOT tool_status EQUAL 0 OR NOT perl_status EQUAL 0)
    message(FATAL_ERROR "a converter failed (${tool_status}, ${perl_status}) with '${offs}'")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/perl_compare_tool.txt
                          ${WORK}/perl_compare_perl.txt RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "lectoria-convert and convert.pl differ with options off: '${offs}'")
  endif()
endforeach()
