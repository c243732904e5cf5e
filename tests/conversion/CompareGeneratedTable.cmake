execute_process(COMMAND ${GENERATOR} ${ARGUMENT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "generator failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED}
    RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${COMMITTED} is not what the generator writes; regenerate it")
endif()
