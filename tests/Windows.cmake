# The Windows build's own test wiring, all of it: GoogleTest built from
# Debian's sources, the resources read out of the built quelmar.exe, the
# portable folder's check, and the end-to-end tests under Wine.

# No GoogleTest is installed for the target: Debian's sources build with the tests.
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# What quelmar.exe carries, read out of it by Windows' own loader (windres
# writes a .res of a program with every language lost).
set(QUELMAR_RESOURCE_READER ${CMAKE_CURRENT_SOURCE_DIR}/assets/ResourcesFromProgram.cpp)
set(QUELMAR_RESOURCE_SOURCE QUELMAR_PROGRAM="$<TARGET_FILE:quelmar>")

add_test(NAME windows_folder_is_complete_and_self_contained
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/assets/windows_folder_test.sh
        ${CMAKE_BINARY_DIR} ${CMAKE_OBJDUMP})

# A probe reads the Windows clipboard and window frames, which Wine's bridge
# to X would rewrite.
add_executable(windows_probe e2e/WindowsProbe.cpp)
target_link_libraries(windows_probe PRIVATE quelmar_build_options shell32)
# Runs without WINEPATH, so it carries its runtime.
target_link_options(windows_probe PRIVATE -static)
add_test(NAME windows_end_to_end
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_end_to_end.sh
        ${CMAKE_BINARY_DIR} $<TARGET_FILE:windows_probe>)
set_tests_properties(windows_end_to_end PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
add_test(NAME windows_table_end_to_end
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_table_end_to_end.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_table_end_to_end PROPERTIES SKIP_RETURN_CODE 77)
