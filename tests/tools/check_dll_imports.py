#!/usr/bin/env python3
"""Checks that a DLL is a 32-bit x86 PE that imports only system DLLs.

    python3 tests/tools/check_dll_imports.py FILE.dll

A host loads the plug-in from its own plug-in folder, where no compiler
runtime DLL (libgcc, libstdc++, winpthread) would be found. Prints the
imports and the file size; exits 1 when a condition fails.
"""
import os
import sys

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "comctl32.dll", "msvcrt.dll"}
I386 = 0x014C


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_dll_imports.py FILE.dll")
    path = sys.argv[1]
    pe = pefile.PE(path)
    problems = []
    if pe.FILE_HEADER.Machine != I386:
        problems.append("machine is 0x%04X, not i386" % pe.FILE_HEADER.Machine)
    if not pe.is_dll():
        problems.append("not a DLL")
    if pe.OPTIONAL_HEADER.Magic != pefile.OPTIONAL_HEADER_MAGIC_PE:
        problems.append("not a PE32 (32-bit) image")
    imports = [entry.dll.decode("ascii") for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    for dll in imports:
        if dll.lower() not in SYSTEM_DLLS:
            problems.append("imports %s, which is not a system DLL" % dll)
    print("%s: %d bytes, imports %s" % (os.path.basename(path), os.path.getsize(path), ", ".join(imports)))
    for p in problems:
        print("FAIL: " + p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
