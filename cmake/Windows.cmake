# The Windows build, which `make windows` configures with the toolchain file
# cmake/MinGW64.cmake into its own folder. SDL2, zlib, libpng, libogg and
# libvorbis are Debian's own sources built static for Windows by
# scripts/debian-libs.sh into QUORVEX_WINDOWS_LIBS; they stand in for the
# desktop's pkg-config targets of the same names. Everything is linked in,
# so quorvex.exe needs only the DLLs that come with Windows.
set(QUORVEX_WINDOWS_LIBS "" CACHE PATH "The folder scripts/debian-libs.sh built the libraries into")
if(NOT EXISTS ${QUORVEX_WINDOWS_LIBS}/libs-built)
    message(FATAL_ERROR "No libraries in QUORVEX_WINDOWS_LIBS (${QUORVEX_WINDOWS_LIBS}): run `make windows`")
endif()

find_package(SDL2 CONFIG REQUIRED PATHS ${QUORVEX_WINDOWS_LIBS}/lib/cmake/SDL2
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
add_library(PkgConfig::GL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::GL INTERFACE opengl32)

include(${CMAKE_CURRENT_LIST_DIR}/DebianLibs.cmake)
add_debian_media_libs(${QUORVEX_WINDOWS_LIBS})
find_package(Threads REQUIRED)

# The C and C++ runtimes and winpthreads go into every program too.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)
# Paths and texts in the wide (UTF-16) API, from Windows 7 on.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The platform files written for POSIX systems, and those that take their
# place on Windows, behind the same headers.
set(QUORVEX_POSIX_PLATFORM_SOURCES
    ${CMAKE_SOURCE_DIR}/platform/files/files.cpp
    ${CMAKE_SOURCE_DIR}/platform/files/program_folder.cpp)
set(QUORVEX_WINDOWS_PLATFORM_SOURCES
    ${CMAKE_SOURCE_DIR}/platform/windows/windows_files.cpp
    ${CMAKE_SOURCE_DIR}/platform/windows/windows_program_folder.cpp
    ${CMAKE_SOURCE_DIR}/platform/windows/windows_text.cpp)
set(QUORVEX_POSIX_SDL_SOURCES
    ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_signals.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_save_folders.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_sound_sources.cpp)
set(QUORVEX_WINDOWS_SDL_SOURCES
    ${CMAKE_SOURCE_DIR}/platform/windows/windows_session.cpp
    ${CMAKE_SOURCE_DIR}/platform/windows/windows_save_folders.cpp
    ${CMAKE_SOURCE_DIR}/platform/windows/windows_sound_sources.cpp)

# add_windows_program(target): quorvex.exe, a windowed program with the
# game's icon and version as resources, and the zip a player downloads.
function(add_windows_program target)
    # The icon from the game's own pictures, one size per picture.
    set(icon ${CMAKE_BINARY_DIR}/quorvex.ico)
    set(pictures)
    foreach(size 16 32 48 64 128 256)
        list(APPEND pictures ${CMAKE_SOURCE_DIR}/gfx/icons/quorvex-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${icon} COMMAND convert ${pictures} ${icon} DEPENDS ${pictures}
                       VERBATIM)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/quorvex.rc.in ${CMAKE_BINARY_DIR}/quorvex.rc @ONLY)
    set_source_files_properties(${CMAKE_BINARY_DIR}/quorvex.rc PROPERTIES OBJECT_DEPENDS ${icon})

    add_executable(${target} WIN32 ${CMAKE_SOURCE_DIR}/shell/main.cpp
                                   ${CMAKE_SOURCE_DIR}/platform/windows/windows_console.cpp
                                   ${CMAKE_BINARY_DIR}/quorvex.rc)
    target_link_libraries(${target} PRIVATE quorvex_game quorvex_sdl)

    # The README and the licence as text files Notepad opens.
    set(zip ${CMAKE_BINARY_DIR}/Quorvex-${PROJECT_VERSION}-windows-x64.zip)
    set(stage ${CMAKE_BINARY_DIR}/zip)
    add_custom_command(
        OUTPUT ${zip}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Quorvex
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${stage}/Quorvex/quorvex.exe
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md ${stage}/Quorvex/README.txt
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${stage}/Quorvex/LICENSE.txt
        COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Quorvex
        DEPENDS ${target} ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
        VERBATIM)
    add_custom_target(${target}_zip ALL DEPENDS ${zip})
endfunction()

# OpenGL's header wants only two of windows.h's names; given them, the SDL
# backend's and the renderer's files compile without windows.h, whose
# macros (DrawState is one) would rename the backend's own.
function(keep_windows_h_out)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_DEFINITIONS
                                "APIENTRY=__stdcall;WINGDIAPI=__declspec(dllimport)")
endfunction()
