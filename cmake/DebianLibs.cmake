# add_debian_media_libs(FOLDER): libpng with zlib, and libvorbis with libogg,
# as scripts/debian-libs.sh built them from Debian's own sources into FOLDER.
# They stand in for the desktop's pkg-config targets of the same names.
function(add_debian_media_libs folder)
    add_library(PkgConfig::PNG INTERFACE IMPORTED)
    target_include_directories(PkgConfig::PNG INTERFACE ${folder}/include)
    target_link_libraries(PkgConfig::PNG INTERFACE ${folder}/lib/libpng.a ${folder}/lib/libz.a)
    add_library(PkgConfig::VORBIS INTERFACE IMPORTED)
    target_include_directories(PkgConfig::VORBIS INTERFACE ${folder}/include)
    target_link_libraries(PkgConfig::VORBIS INTERFACE ${folder}/lib/libvorbisfile.a
                          ${folder}/lib/libvorbis.a ${folder}/lib/libogg.a)
endfunction()
