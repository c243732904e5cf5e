# Runs lupdate over the studio's sources into a scratch copy of each .ts file
# and fails on every text that has no translation there yet.
# Usage: cmake -DLUPDATE=... -DSOURCES=DIR -DSCRATCH=DIR -DTS_FILES="A;B" -P CheckTranslations.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
foreach(ts IN LISTS TS_FILES)
    cmake_path(GET ts FILENAME name)
    file(COPY_FILE ${ts} ${SCRATCH}/${name})
    execute_process(COMMAND ${LUPDATE} -silent -locations none ${SOURCES} -ts ${SCRATCH}/${name}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}: ${status}")
    endif()
    file(READ ${SCRATCH}/${name} updated)
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\""
        untranslated "${updated}")
    if(untranslated)
        string(REGEX REPLACE "<source>([^<]*)</source>[^\"]*\"unfinished\"" "'\\1'" texts
            "${untranslated}")
        message(FATAL_ERROR "${name} has no translation of ${texts}\n"
            "Run the build's update_translations target and translate them.")
    endif()
endforeach()
