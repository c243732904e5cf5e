# Fails when a source file is not as clang-format would write it.
file(GLOB_RECURSE sources
    ${SOURCE_DIR}/conversion/*.cpp ${SOURCE_DIR}/conversion/*.h
    ${SOURCE_DIR}/window/*.cpp ${SOURCE_DIR}/window/*.h
    ${SOURCE_DIR}/console/*.cpp ${SOURCE_DIR}/console/*.h
    ${SOURCE_DIR}/bitmap/*.cpp ${SOURCE_DIR}/bitmap/*.h
    ${SOURCE_DIR}/glyphs/*.cpp ${SOURCE_DIR}/glyphs/*.h
    ${SOURCE_DIR}/images/*.cpp ${SOURCE_DIR}/images/*.h
    ${SOURCE_DIR}/jobs/*.cpp ${SOURCE_DIR}/jobs/*.h
    ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/bench/*.h
    ${SOURCE_DIR}/programs/*.cpp ${SOURCE_DIR}/programs/*.h
    ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
    ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/tools/*.cpp)
list(FILTER sources EXCLUDE REGEX "(Cp936|Gb2312)Table\\.cpp$")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "run clang-format -i on the files above")
endif()
