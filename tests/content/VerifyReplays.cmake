# Runs "tinmarch --verify" and checks its exit code and that every expected
# line is in its output, one line per file in order.
#   -DPROGRAM=<tinmarch> -DFILES=<replay;...> -DEXPECT=<text;...> -DEXIT=<code>
execute_process(COMMAND ${PROGRAM} --verify ${FILES}
                RESULT_VARIABLE code
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT code STREQUAL EXIT)
    message(FATAL_ERROR "exit code ${code}, not ${EXIT}:\n${output}${errors}")
endif()
string(REGEX REPLACE "\n$" "" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
list(LENGTH lines count)
list(LENGTH FILES files)
if(NOT count EQUAL files)
    message(FATAL_ERROR "${count} lines for ${files} files:\n${output}")
endif()
set(index 0)
foreach(expected IN LISTS EXPECT)
    list(GET lines ${index} line)
    string(FIND "${line}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "line ${index} \"${line}\" lacks \"${expected}\"")
    endif()
    math(EXPR index "${index} + 1")
endforeach()
