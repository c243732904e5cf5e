# quelmar_add_console_program(<program> SOURCES <front end> [LIBRARIES <cores>])
#
# A console program in the folder that calls this: its front end as a library
# quelmar_<name>_program (so that its tests run it in-process) on the console
# layer and the given cores, the executable from main.cpp beside it, and its
# manual page assets/<program>.1, all in the console package. Every console
# program's executable lands in one folder of the build, as in an install.
function(quelmar_add_console_program program)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    string(REGEX REPLACE "^quelmar-" "" short ${program})
    set(front_end quelmar_${short}_program)

    add_library(${front_end} STATIC ${arg_SOURCES})
    target_link_libraries(${front_end}
        PUBLIC quelmar_console ${arg_LIBRARIES} PRIVATE quelmar_build_options)

    add_executable(${program} main.cpp)
    target_link_libraries(${program} PRIVATE ${front_end} quelmar_build_options)
    set_target_properties(${program} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/programs)
    if(MINGW)
        # wmain: arguments as UTF-16.
        target_link_options(${program} PRIVATE -municode)
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION ${QUELMAR_PROGRAM_DESTINATION}
        COMPONENT tools)

    if(UNIX AND NOT APPLE)
        quelmar_add_manual_page(${program}.1 tools)
    endif()
endfunction()

# Debian wants manual pages compressed, without a timestamp, so the packages
# are the same on every build.
function(quelmar_add_manual_page page component)
    find_program(QUELMAR_GZIP gzip REQUIRED)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${QUELMAR_GZIP} -9nc ${PROJECT_SOURCE_DIR}/assets/${page} > ${compressed}
        DEPENDS ${PROJECT_SOURCE_DIR}/assets/${page} VERBATIM)
    add_custom_target(${page}_compressed ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
