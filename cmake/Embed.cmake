# embed_files(target file...): links each file's bytes into a static library
# and generates RegisterEmbeddedFiles(), which registers them under their
# relative names in the order given. No file is read at run time.
#
# Each file is an object of its own section, with its type and size, and a
# 32-bit word beside it that holds its length, in the form ELF, WebAssembly
# and Windows (PE) objects each take.
set(EMBED_ASM_PROLOGUE [=[
#if defined(__wasm__)
#define SECTION(name) .section .rodata.name,"",@
#define WORD .int32
#define OBJECT(sym) .type sym,@object
#define SIZE(sym, length) .size sym, length
#elif defined(_WIN32)
/* PE objects: a read-only data section, and no symbol types or sizes. */
#define SECTION(name) .section .rodata.name,"dr"
#define WORD .long
#define OBJECT(sym)
#define SIZE(sym, length)
#else
#define SECTION(name) .section .rodata.name,"a",@progbits
#define WORD .long
#define OBJECT(sym) .type sym,@object
#define SIZE(sym, length) .size sym, length
#endif
#define EMBED(sym, path) \
    SECTION(sym) ; \
    .globl sym ; \
    OBJECT(sym) ; \
    .p2align 4 ; \
sym: ; \
    .incbin path ; \
.L##sym##_end: ; \
    .byte 0 ; \
    SIZE(sym, .L##sym##_end - sym + 1) ; \
    SECTION(sym##_size) ; \
    .globl sym##_size ; \
    OBJECT(sym##_size) ; \
    .p2align 2 ; \
sym##_size: ; \
    WORD .L##sym##_end - sym ; \
    SIZE(sym##_size, 4)
]=])
set(EMBED_ASM_EPILOGUE [=[
#if !defined(__wasm__) && !defined(_WIN32)
    .section .note.GNU-stack,"",@progbits
#endif
]=])

function(embed_files target)
    set(out_dir ${CMAKE_BINARY_DIR}/embedded)
    file(MAKE_DIRECTORY ${out_dir})
    set(asm_file ${out_dir}/embedded_data.S)
    set(cpp_file ${out_dir}/embedded_table.cpp)
    set(asm "")
    set(decls "")
    set(calls "")
    set(index 0)
    foreach(name IN LISTS ARGN)
        set(path ${CMAKE_SOURCE_DIR}/${name})
        if(NOT EXISTS ${path})
            message(WARNING "embedded file ${name} is missing; the game will refuse to start")
            continue()
        endif()
        set(sym quorvex_embedded_${index})
        string(APPEND asm "    EMBED(${sym}, \"${path}\")\n")
        string(APPEND decls "extern \"C\" const unsigned char ${sym}[];\nextern \"C\" const uint32_t ${sym}_size;\n")
        string(APPEND calls "    IncbinRegister(\"${name}\", ${sym}, ${sym}_size);\n")
        list(APPEND deps ${path})
        math(EXPR index "${index} + 1")
    endforeach()
    file(WRITE ${asm_file}.new "${EMBED_ASM_PROLOGUE}${asm}${EMBED_ASM_EPILOGUE}")
    configure_file(${asm_file}.new ${asm_file} COPYONLY)
    file(WRITE ${cpp_file}.new
"// Generated at build time: the game's embedded files.
#include <cstdint>

#include \"platform/platform.h\"
#include \"shell/embedded_files.h\"

${decls}
void RegisterEmbeddedFiles() {
${calls}}
")
    configure_file(${cpp_file}.new ${cpp_file} COPYONLY)
    set_source_files_properties(${asm_file} PROPERTIES OBJECT_DEPENDS "${deps}")
    add_library(${target} STATIC ${asm_file} ${cpp_file})
    target_link_libraries(${target} PUBLIC quorvex_platform)
endfunction()
