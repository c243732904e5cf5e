# The portable Windows folder, written once as install rules and zipped by
# CPack: quelmar.exe beside the Qt and compiler runtime DLLs it loads, the
# plugins Qt loads at run time, Qt's Chinese texts and the license texts.
# Unzipped anywhere, the program starts with nothing else installed.
# Included before the window and the tests, so that they build into the one
# folder where the Qt texts below are copied.

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# The window icon is an .ico.
install(FILES $<TARGET_FILE:Qt6::QICOPlugin> DESTINATION imageformats)

if(MINGW)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "The compiler does not know where ${dll} is")
        endif()
        install(FILES ${path} DESTINATION .)
    endforeach()
    # Their license texts, as Debian ships them with the cross compiler.
    foreach(package gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev)
        if(EXISTS /usr/share/doc/${package}/copyright)
            install(FILES /usr/share/doc/${package}/copyright
                DESTINATION licenses/MinGW-w64 RENAME ${package}.txt)
        endif()
    endforeach()
endif()

# Qt's own texts in Chinese: a translation has no platform, so the host's
# qt6-translations-l10n serves a cross build too.
find_file(QUELMAR_QT_CHINESE qtbase_zh_CN.qm
    PATHS ${QT6_INSTALL_PREFIX}/translations /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUELMAR_QT_CHINESE)
    message(FATAL_ERROR "qtbase_zh_CN.qm not found (Debian: qt6-translations-l10n)")
endif()
install(FILES ${QUELMAR_QT_CHINESE} DESTINATION translations)
# The built programs and tests look beside themselves too.
add_custom_command(OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations/qtbase_zh_CN.qm
    COMMAND ${CMAKE_COMMAND} -E copy ${QUELMAR_QT_CHINESE}
        ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations/qtbase_zh_CN.qm
    DEPENDS ${QUELMAR_QT_CHINESE} VERBATIM)
add_custom_target(quelmar_qt_chinese ALL
    DEPENDS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations/qtbase_zh_CN.qm)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
if(EXISTS ${QT6_INSTALL_PREFIX}/licenses)
    install(DIRECTORY ${QT6_INSTALL_PREFIX}/licenses/ DESTINATION licenses/Qt)
else()
    message(WARNING "Qt's license texts are not in ${QT6_INSTALL_PREFIX}/licenses")
endif()
# quelmar-font.exe carries FreeType, linked statically; its license texts
# travel with it, as scripts/windows-freetype.sh installs them beside it.
find_package(Freetype REQUIRED)
cmake_path(GET FREETYPE_INCLUDE_DIR_ft2build PARENT_PATH quelmar_freetype_include)
cmake_path(GET quelmar_freetype_include PARENT_PATH quelmar_freetype_prefix)
if(EXISTS ${quelmar_freetype_prefix}/share/licenses/freetype)
    install(DIRECTORY ${quelmar_freetype_prefix}/share/licenses/freetype/
        DESTINATION licenses/FreeType)
else()
    message(FATAL_ERROR
        "FreeType's license texts are not in ${quelmar_freetype_prefix}/share/licenses/freetype")
endif()
# quelmar-image.exe carries giflib, linked statically, and its license texts,
# as scripts/windows-giflib.sh installs them beside it.
cmake_path(GET GIF_INCLUDE_DIR PARENT_PATH quelmar_giflib_prefix)
if(EXISTS ${quelmar_giflib_prefix}/share/licenses/giflib)
    install(DIRECTORY ${quelmar_giflib_prefix}/share/licenses/giflib/ DESTINATION licenses/giflib)
else()
    message(FATAL_ERROR
        "giflib's license texts are not in ${quelmar_giflib_prefix}/share/licenses/giflib")
endif()
# quelmar-image.exe carries libpng with zlib and libjpeg-turbo, linked
# statically, and their license texts, as scripts/windows-libpng.sh and
# scripts/windows-libjpeg.sh install them beside them.
cmake_path(GET PNG_PNG_INCLUDE_DIR PARENT_PATH quelmar_libpng_prefix)
cmake_path(GET JPEG_INCLUDE_DIR PARENT_PATH quelmar_libjpeg_prefix)
foreach(licenses IN ITEMS ${quelmar_libpng_prefix}/share/licenses/libpng
        ${quelmar_libpng_prefix}/share/licenses/zlib
        ${quelmar_libjpeg_prefix}/share/licenses/libjpeg-turbo)
    if(NOT EXISTS ${licenses})
        message(FATAL_ERROR "The license texts ${licenses} are not there")
    endif()
    cmake_path(GET licenses FILENAME name)
    install(DIRECTORY ${licenses}/ DESTINATION licenses/${name})
endforeach()
# stb_image_write is compiled into the programs from the host's header;
# Debian's copyright file for it is its license text.
if(EXISTS /usr/share/doc/libstb-dev/copyright)
    install(FILES /usr/share/doc/libstb-dev/copyright DESTINATION licenses/stb
        RENAME copyright.txt)
else()
    message(FATAL_ERROR
        "stb's license text is not in /usr/share/doc/libstb-dev (Debian: libstb-dev)")
endif()

# The programs and DLLs come with symbols and debug sections that no user
# needs. Deferred to the end of the top folder, so it runs after every
# install rule, the programs' among them.
if(CMAKE_STRIP)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL install CODE "
        file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\"
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\")
        foreach(binary IN LISTS binaries)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\"
                RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR \"could not strip \${binary}\")
            endif()
        endforeach()")
endif()

# The zip holds one folder, Quelmar/; scripts/windows.sh names the zip.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME Quelmar)
