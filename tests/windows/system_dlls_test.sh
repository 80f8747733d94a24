#!/bin/sh
# quorvex.exe must run from its folder alone: every DLL it imports is one
# that comes with Windows, so nothing of MinGW, SDL or the codecs is left
# outside the executable.
#
#   system_dlls_test.sh QUORVEX_EXE
set -eu
imports=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
[ -n "$imports" ] || { echo "system_dlls: no imports found in $1" >&2; exit 1; }
status=0
for dll in $imports; do
    case "$dll" in
    advapi32.dll | gdi32.dll | imm32.dll | kernel32.dll | msvcrt.dll | ole32.dll | \
        oleaut32.dll | opengl32.dll | setupapi.dll | shell32.dll | user32.dll | \
        version.dll | winmm.dll | cfgmgr32.dll | dinput8.dll | hid.dll | dxgi.dll) ;;
    *)
        echo "system_dlls: $1 imports $dll, which Windows does not ship" >&2
        status=1
        ;;
    esac
done
[ "$status" -eq 0 ] && echo "system_dlls: every import is a system DLL: $(echo "$imports" | tr "\n" " ")"
exit "$status"
