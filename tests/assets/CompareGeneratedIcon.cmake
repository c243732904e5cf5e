# Runs the icon generator into a scratch folder and compares every file it
# writes with the committed one. A cross-built generator runs in its emulator.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${EMULATOR} ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "icon generator failed: ${status}")
endif()
file(GLOB_RECURSE written RELATIVE ${OUTPUT} ${OUTPUT}/*)
list(LENGTH written count)
if(count LESS 6)
    message(FATAL_ERROR "the generator wrote only: ${written}")
endif()
foreach(name IN LISTS written)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name} ${COMMITTED}/${name}
        RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "assets/${name} is not what the generator writes; regenerate it")
    endif()
endforeach()
