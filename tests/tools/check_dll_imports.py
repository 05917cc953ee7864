#!/usr/bin/env python3
"""Checks that a DLL is a Windows DLL of the given kind that imports only
system DLLs and stays within the plug-in's size.

    python3 tests/tools/check_dll_imports.py --machine i386|amd64 FILE.dll

A host loads the plug-in from its own plug-in folder, where no compiler
runtime DLL (libgcc, libstdc++, winpthread) would be found; a 32-bit host
needs a PE32 image for i386, a 64-bit one a PE32+ image for x86-64. Prints
the imports and the file size; exits 1 when a condition fails.
"""
import argparse
import os
import sys

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "comctl32.dll", "msvcrt.dll"}
MAX_BYTES = 64 * 1024
KINDS = {
    "i386": (0x014C, pefile.OPTIONAL_HEADER_MAGIC_PE, "a PE32 (32-bit) image"),
    "amd64": (0x8664, pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS, "a PE32+ (64-bit) image"),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--machine", choices=sorted(KINDS), required=True)
    parser.add_argument("dll")
    args = parser.parse_args()
    machine, magic, image = KINDS[args.machine]
    pe = pefile.PE(args.dll)
    problems = []
    if pe.FILE_HEADER.Machine != machine:
        problems.append("machine is 0x%04X, not %s (0x%04X)" % (pe.FILE_HEADER.Machine, args.machine, machine))
    if not pe.is_dll():
        problems.append("not a DLL")
    if pe.OPTIONAL_HEADER.Magic != magic:
        problems.append("not " + image)
    imports = [entry.dll.decode("ascii") for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    for dll in imports:
        if dll.lower() not in SYSTEM_DLLS:
            problems.append("imports %s, which is not a system DLL" % dll)
    size = os.path.getsize(args.dll)
    if size > MAX_BYTES:
        problems.append("%d bytes, more than %d" % (size, MAX_BYTES))
    print("%s: %d bytes, imports %s" % (os.path.basename(args.dll), size, ", ".join(imports)))
    for p in problems:
        print("FAIL: " + p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
