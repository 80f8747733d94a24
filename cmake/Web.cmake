# The browser build, which `make web` configures with emcmake into its own
# folder. zlib, libpng, libogg and libvorbis are Debian's own sources built
# for the browser by scripts/debian-libs.sh into QUORVEX_WEB_LIBS; they stand in
# for the desktop's pkg-config targets of the same names.
set(QUORVEX_WEB_LIBS "" CACHE PATH "The folder scripts/debian-libs.sh built the libraries into")
if(NOT EXISTS ${QUORVEX_WEB_LIBS}/libs-built)
    message(FATAL_ERROR "No libraries in QUORVEX_WEB_LIBS (${QUORVEX_WEB_LIBS}): run `make web`")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/DebianLibs.cmake)
add_debian_media_libs(${QUORVEX_WEB_LIBS})
# The page runs on one thread; the mixer's lock costs nothing there.
add_library(Threads::Threads INTERFACE IMPORTED)

# add_web_page(target): the game as build folder's index.html, index.js and
# index.wasm, on the web backend.
function(add_web_page target)
    file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
    add_library(quorvex_web STATIC ${WEB_SOURCES})
    target_link_libraries(quorvex_web PUBLIC quorvex_gl)

    set(shell ${CMAKE_SOURCE_DIR}/platform/web/shell.html)
    set(page_script ${CMAKE_SOURCE_DIR}/platform/web/page.js)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/shell/main.cpp)
    target_link_libraries(${target} PRIVATE quorvex_game quorvex_web)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
                                               LINK_DEPENDS "${shell};${page_script}")
    # The game's loop blocks; ASYNCIFY lets its sleeps and frame waits yield
    # to the browser. Saved files live in IndexedDB (IDBFS).
    target_link_options(${target} PRIVATE
        -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
        -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
        -sFORCE_FILESYSTEM=1 -lidbfs.js
        --shell-file ${shell} --pre-js ${page_script}
        # Debian's emcc cannot run its HTML minifier.
        -sMINIFY_HTML=0)

    # Installable and playable offline: the manifest, the home-screen
    # icons made from the game's own icon (in 256 colours, less than half
    # the bytes and alike to the eye), and the service worker, which
    # takes the build's version once the page is linked.
    find_program(CONVERT convert REQUIRED)
    set(web_source ${CMAKE_SOURCE_DIR}/platform/web)
    set(icons)
    foreach(size 192 512)
        add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
            COMMAND ${CONVERT} ${CMAKE_SOURCE_DIR}/gfx/icons/quorvex-256.png
                    -filter Lanczos -resize ${size}x${size} -strip -colors 256
                    -define png:compression-level=9
                    ${CMAKE_BINARY_DIR}/icon-${size}.png
            DEPENDS ${CMAKE_SOURCE_DIR}/gfx/icons/quorvex-256.png VERBATIM)
        list(APPEND icons ${CMAKE_BINARY_DIR}/icon-${size}.png)
    endforeach()
    add_custom_target(${target}_icons ALL DEPENDS ${icons})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${web_source} -DOUTPUT=${CMAKE_BINARY_DIR}
                -P ${CMAKE_SOURCE_DIR}/cmake/WebExtras.cmake VERBATIM)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 "${web_source}/sw.js.in;${web_source}/manifest.webmanifest")
endfunction()
