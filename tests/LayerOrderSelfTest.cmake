# Shows that LayerOrder.cmake passes a tree that keeps the layers and fails, naming file, line and
# include, once one include breaks them.
# cmake -DLAYER_ORDER=<LayerOrder.cmake> -DSCRATCH_DIR=<own folder> -P LayerOrderSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT LAYER_ORDER OR NOT SCRATCH_DIR)
    message(FATAL_ERROR "LAYER_ORDER and SCRATCH_DIR are needed")
endif()

# Name | file the include is added to | the include.
set(faults
    "upward include|conversion/Text.cpp|console/Messages.h"
    "program including another program|programs/a/main.cpp|programs/b/B.h"
    "program including another program's job|programs/a/main.cpp|jobs/b/BJob.h"
    "job including another program's job|jobs/a/AJob.h|jobs/b/BJob.h"
    "console layer including a program's job|console/Messages.cpp|jobs/a/AJob.h"
    "job including the console layer|jobs/a/AJob.h|console/Messages.h"
    "bare include of a header in the same folder|console/Messages.cpp|Messages.h"
    "bare include of a header in another folder|console/Messages.cpp|Text.h"
    "include relative to the including file|console/Messages.h|../conversion/Text.h"
    "upward include hidden by a dot-dot|conversion/Text.cpp|conversion/../console/Messages.h"
    "layer including a test|console/Messages.cpp|tests/a/Helper.h"
    "window standing on more than the code-table core|window/Form.cpp|console/Messages.h"
    "test with a bare include|tests/a/ATest.cpp|Helper.h"
    "bare include of a table beside it|conversion/Text.cpp|Names.inc")

# A small tree that keeps every rule, with each kind of include the check must let through.
function(write_clean_tree)
    file(REMOVE_RECURSE "${SCRATCH_DIR}")
    file(WRITE "${SCRATCH_DIR}/conversion/Text.h" "#pragma once\n")
    file(WRITE "${SCRATCH_DIR}/conversion/Names.inc" "\"one\",\n")
    file(WRITE "${SCRATCH_DIR}/conversion/Text.cpp"
        "#include \"conversion/Text.h\"\n\n#include <string>\n\n"
        "const char *names[] = {\n#include \"conversion/Names.inc\"\n};\n")
    file(WRITE "${SCRATCH_DIR}/console/Messages.h"
        "#pragma once\n\n#include \"conversion/Text.h\"\n")
    file(WRITE "${SCRATCH_DIR}/console/Messages.cpp" "#include \"console/Messages.h\"\n")
    file(WRITE "${SCRATCH_DIR}/jobs/Shared.h" "#pragma once\n\n#include \"conversion/Text.h\"\n")
    file(WRITE "${SCRATCH_DIR}/jobs/a/AJob.h" "#pragma once\n\n#include \"jobs/Shared.h\"\n")
    file(WRITE "${SCRATCH_DIR}/jobs/b/BJob.h" "#pragma once\n\n#include \"jobs/Shared.h\"\n")
    file(WRITE "${SCRATCH_DIR}/programs/a/A.h" "#pragma once\n\n#include \"jobs/a/AJob.h\"\n")
    file(WRITE "${SCRATCH_DIR}/programs/a/main.cpp"
        "#include \"programs/a/A.h\"\n#include \"console/Messages.h\"\n"
        "  #  include \"conversion/Text.h\"\n")
    file(WRITE "${SCRATCH_DIR}/programs/b/B.h" "#pragma once\n\n#include \"console/Messages.h\"\n")
    file(WRITE "${SCRATCH_DIR}/window/Form.cpp" "#include \"conversion/Text.h\"\n")
    file(WRITE "${SCRATCH_DIR}/tests/a/Helper.h" "#pragma once\n")
    file(WRITE "${SCRATCH_DIR}/tests/a/ATest.cpp"
        "#include \"tests/a/Helper.h\"\n#include \"programs/a/A.h\"\n#include \"programs/b/B.h\"\n"
        "#include <gtest/gtest.h>\n// #include \"Helper.h\"\n"
        "#include \"ATest.moc\"\n")
    file(WRITE "${SCRATCH_DIR}/tests/programs/firmware/lcd_strings.h" "#pragma once\n")
    file(WRITE "${SCRATCH_DIR}/tests/programs/firmware/uses_header.cpp"
        "#include \"lcd_strings.h\"\n")
endfunction()

function(check_tree result_var output_var)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SCRATCH_DIR} -P ${LAYER_ORDER}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_var} "${result}" PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

write_clean_tree()
check_tree(result output)
if(NOT result EQUAL 0)
    message(SEND_ERROR "the clean tree fails:\n${output}")
endif()

foreach(row IN LISTS faults)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 file)
    list(GET row 2 include)
    write_clean_tree()
    file(READ "${SCRATCH_DIR}/${file}" text)
    string(REGEX MATCHALL "\n" lines "${text}")
    list(LENGTH lines line_count)
    math(EXPR line "${line_count} + 1")
    file(APPEND "${SCRATCH_DIR}/${file}" "#include \"${include}\"\n")
    check_tree(result output)
    set(expected "${file}:${line}: #include \"${include}\"")
    string(FIND "${output}" "${expected}" at)
    if(result EQUAL 0)
        message(SEND_ERROR "${name}: passes")
    elseif(at EQUAL -1)
        message(SEND_ERROR "${name}: does not say '${expected}':\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH_DIR}")
