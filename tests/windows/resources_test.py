#!/usr/bin/env python3
"""quorvex.exe carries the game's icon, in every size of gfx/icons, and its
version as Explorer shows them: the resource types Windows reads for them
must be in the executable's resource section.

    resources_test.py QUORVEX_EXE VERSION
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
ICON_SIZES = {16, 32, 48, 64, 128, 256}


def sections(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit("resources: not a PE file")
    count, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from(
        "<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(count):
        name, _, address, size, offset = struct.unpack_from("<8sIIII", data, table + 40 * i)
        yield name.rstrip(b"\0"), address, size, offset


def entries(data, start, directory):
    named, numbered = struct.unpack_from("<HH", data, start + directory + 12)
    for i in range(named + numbered):
        ident, target = struct.unpack_from("<II", data, start + directory + 16 + 8 * i)
        yield ident, target


def leaf(data, start, target):
    """The bytes of the first resource under a type's directory."""
    while target & 0x80000000:
        target = next(entries(data, start, target & 0x7FFFFFFF))[1]
    return target


def main():
    exe, version = sys.argv[1], sys.argv[2]
    data = open(exe, "rb").read()
    rsrc = [s for s in sections(data) if s[0] == b".rsrc"]
    if not rsrc:
        sys.exit("resources: %s has no resource section" % exe)
    _, address, _, offset = rsrc[0]
    types = dict(entries(data, offset, 0))
    missing = [name for name, kind in (("icon", RT_GROUP_ICON), ("version", RT_VERSION))
               if kind not in types or RT_ICON not in types]
    if missing:
        sys.exit("resources: %s lacks its %s" % (exe, " and ".join(missing)))

    # The icon group lists one picture per size (256 is written as 0).
    entry = leaf(data, offset, types[RT_GROUP_ICON])
    rva, size = struct.unpack_from("<II", data, offset + entry)
    group = data[offset + rva - address:offset + rva - address + size]
    count = struct.unpack_from("<H", group, 4)[0]
    sizes = {group[6 + 14 * i] or 256 for i in range(count)}
    if sizes != ICON_SIZES:
        sys.exit("resources: the icon has the sizes %s, not %s" % (sorted(sizes), sorted(ICON_SIZES)))

    # The version block names the product and its version in UTF-16.
    entry = leaf(data, offset, types[RT_VERSION])
    rva, size = struct.unpack_from("<II", data, offset + entry)
    block = data[offset + rva - address:offset + rva - address + size].decode("utf-16-le", "replace")
    for text in ("ProductName\0Quorvex", "ProductVersion\0" + version):
        if text.replace("\0", "") not in block.replace("\0", ""):
            sys.exit("resources: the version block lacks %r" % text.replace("\0", " "))
    print("resources: icon in sizes %s, version %s" % (sorted(sizes), version))


main()
