# lectoria-convert's command line: every option on unless --off KEY, output the converted text
# and a line end, the help on standard output, a bad argument named with status 2, and input
# that is no text refused with its reason and status 1, writing nothing.
foreach(variable CONVERT WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} not set")
  endif()
endforeach()
find_program(PRINTF printf REQUIRED)

# run_case(NAME [INPUT text | BYTES printf-format] STATUS n [OUTPUT text] [ERROR regex]
#          [ARGS arguments...]): BYTES makes input that a CMake string cannot hold (NUL bytes).
function(run_case name)
  cmake_parse_arguments(C "" "INPUT;BYTES;STATUS;OUTPUT;ERROR" "ARGS" ${ARGN})
  set(in ${WORK}/cli_${name}.in)
  if(DEFINED C_BYTES)
    execute_process(COMMAND ${PRINTF} "${C_BYTES}" OUTPUT_FILE ${in} RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "${name}: cannot make the input")
    endif()
  else()
    file(WRITE ${in} "${C_INPUT}")
  endif()
  execute_process(COMMAND ${CONVERT} ${C_ARGS} INPUT_FILE ${in}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL C_STATUS)
    message(FATAL_ERROR "${name}: status ${status}, expected ${C_STATUS}; errors: ${errors}")
  endif()
  if(C_STATUS EQUAL 2 AND NOT errors MATCHES "usage: lectoria-convert")
    message(FATAL_ERROR "${name}: no usage message, but '${errors}'")
  endif()
  if(NOT output STREQUAL "${C_OUTPUT}")
    message(FATAL_ERROR "${name}: output '${output}', expected '${C_OUTPUT}'")
  endif()
  if(DEFINED C_ERROR AND NOT errors MATCHES "${C_ERROR}")
    message(FATAL_ERROR "${name}: errors '${errors}' do not say '${C_ERROR}'")
  endif()
  if(C_STATUS EQUAL 0 AND NOT errors STREQUAL "")
    message(FATAL_ERROR "${name}: errors '${errors}' on success")
  endif()
endfunction()

run_case(all_on STATUS 0
         INPUT "Genesis 1\n\n1 In the beginning(A) God\ncreated.[a] 2 The LORD - said\n"
         OUTPUT "In the beginning God created. The lord-said\n")
run_case(off_join INPUT "a.\nb.\n" STATUS 0 OUTPUT "a.\nb.\n" ARGS --off joinLines)
run_case(off_two INPUT "a.\n\nb.\n" STATUS 0 OUTPUT "a.\n\nb.\n" ARGS --off joinLines --off blankLines)
run_case(no_final_line_end_in_input INPUT "1 In the beginning." STATUS 0
         OUTPUT "In the beginning.\n")
run_case(empty INPUT "" STATUS 0 OUTPUT "")
run_case(utf8 INPUT "café “naïve” ÉCOLE.\n" STATUS 0 OUTPUT "café “naïve” école.\n")
run_case(utf8_with_mark BYTES "\\357\\273\\2771 Light.\\n" STATUS 0 OUTPUT "Light.\n")
run_case(utf16le_with_mark BYTES "\\377\\3761\\000 \\000c\\000a\\000f\\000\\351\\000.\\000"
         STATUS 0 OUTPUT "café.\n")
run_case(utf16be_with_mark BYTES "\\376\\377\\000A\\000b\\000.\\000\\n" STATUS 0 OUTPUT "Ab.\n")
run_case(utf32le_with_mark
         BYTES "\\377\\376\\000\\000A\\000\\000\\000b\\000\\000\\000.\\000\\000\\000"
         STATUS 0 OUTPUT "Ab.\n")
run_case(utf32be_with_mark
         BYTES "\\000\\000\\376\\377\\000\\000\\000A\\000\\000\\000b\\000\\000\\000."
         STATUS 0 OUTPUT "Ab.\n")
# A text cut short inside its last character is refused in every encoding, as a cut-short UTF-8
# text is (latin1_letter_at_the_end).
run_case(utf16le_cut_short BYTES "\\377\\376A\\000.\\000\\n" STATUS 1
         ERROR "It is not UTF-16 text\\.")
run_case(utf16be_cut_short BYTES "\\376\\377\\000A\\000" STATUS 1
         ERROR "It is not UTF-16 text\\.")
run_case(utf32le_cut_short BYTES "\\377\\376\\000\\000A\\000\\000\\000.\\000\\000"
         STATUS 1 ERROR "It is not UTF-32 text\\.")
run_case(utf32be_cut_short BYTES "\\000\\000\\376\\377\\000\\000\\000A\\000"
         STATUS 1 ERROR "It is not UTF-32 text\\.")
run_case(latin1_letter_at_the_end BYTES "Caf\\351" STATUS 1 ERROR "It is not UTF-8 text\\.")
run_case(nul_bytes BYTES "1 In the beginning\\n\\177ELF\\002\\001\\000\\377 rest" STATUS 1
         ERROR "It is not a text file\\.")
run_case(utf16_without_mark BYTES "A\\000.\\000" STATUS 1 ERROR "It is not a text file\\.")
run_case(latin1 BYTES "caf\\351 \\311COLE.\\n" STATUS 1 ERROR "It is not UTF-8 text\\.")
run_case(unknown_key INPUT "x" STATUS 2 ERROR "'autoConvert'" ARGS --off autoConvert)
run_case(missing_key INPUT "x" STATUS 2 ERROR "--off needs" ARGS --off)
run_case(unknown_argument INPUT "x" STATUS 2 ERROR "'--on'" ARGS --on joinLines)
run_case(equals_form INPUT "x" STATUS 2 ERROR "'--off=joinLines'" ARGS --off=joinLines)
run_case(file_argument INPUT "x" STATUS 2 ERROR "'notes.txt'.*standard input" ARGS notes.txt)

# The help goes to standard output with status 0: what the tool does, where it reads and
# writes, and every option with what turning it off keeps.
execute_process(COMMAND ${CONVERT} --help INPUT_FILE ${WORK}/cli_empty.in
                OUTPUT_VARIABLE help ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "help: status ${status}, errors '${errors}'")
endif()
foreach(said "usage: lectoria-convert" "Cleans up scripture text" "standard input only"
        "standard output" "Every option is on unless turned off")
  if(NOT help MATCHES "${said}")
    message(FATAL_ERROR "help does not say '${said}':\n${help}")
  endif()
endforeach()
foreach(key leadingVerseNumbers leadingBookVerse trailingBookVerse parensReferences
        bracketReferences blankLines multipleSpaces titleLines titleLinesWithBlank joinLines changecaps)
  if(NOT help MATCHES "--off ${key} +keep")
    message(FATAL_ERROR "help has no line for --off ${key}:\n${help}")
  endif()
endforeach()
