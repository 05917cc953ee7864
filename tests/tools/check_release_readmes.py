#!/usr/bin/env python3
"""Checks the users' readmes as the release zip holds them: UTF-8 with a
byte order mark and CRLF line ends (which Notepad needs to read the Japanese
one), and otherwise line for line the text in docs/.

    python3 tests/tools/check_release_readmes.py
    python3 tests/tools/check_release_readmes.py --zip dist/tarvolin-1.00.zip

Without --zip it is the release test: it has tools/release write the readmes
as it writes them into the zip (tools/release --readmes-only DIR) and checks
those, after making sure that each kind of fault below is caught. With --zip
it checks the readmes inside a zip; tools/release does so before it renames
a new zip into place. Exits 1 when a check fails.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BOM = b"\xef\xbb\xbf"
# The zip's readmes, which users open by these names, and their sources.
READMES = [("README.txt", "docs/user-readme.txt"), ("README-ja.txt", "docs/user-readme-ja.txt")]


def problems(made, source):
    """What is wrong with the bytes `made` as the release's copy of the text
    `source` (LF line ends, no byte order mark); empty when nothing is."""
    found = []
    if not made.startswith(BOM):
        found.append("does not begin with the UTF-8 byte order mark")
    body = made[len(BOM):] if made.startswith(BOM) else made
    try:
        text = body.decode("utf-8")
    except UnicodeDecodeError as e:
        return found + ["is not UTF-8 (%s)" % e]
    if "\ufeff" in text:
        found.append("holds a second byte order mark")
    if not body.endswith(b"\r\n"):
        found.append("does not end with CRLF")
    bare = body.replace(b"\r\n", b"")
    if b"\n" in bare:
        found.append("has %d line(s) ending with LF alone" % bare.count(b"\n"))
    if b"\r" in bare:
        found.append("has %d CR(s) without LF" % bare.count(b"\r"))
    if body.replace(b"\r\n", b"\n") != source:
        found.append("differs from its source in more than the line ends")
    return found


def check(made_by_name, label):
    failed = False
    for name, source_path in READMES:
        with open(os.path.join(ROOT, source_path), "rb") as f:
            source = f.read()
        if name not in made_by_name:
            print("%s: %s is missing" % (label, name))
            failed = True
            continue
        for p in problems(made_by_name[name], source):
            print("%s: %s %s" % (label, name, p))
            failed = True
    return not failed


# Each a fault that a readme could be packed with, made from a source text;
# every one must be found.
def _faults():
    source = "tarvolin 1.00 - 選択点を基準に移動\n\n頂点を1つ以上選択してください。\n".encode("utf-8")
    good = BOM + source.replace(b"\n", b"\r\n")
    return source, good, [
        ("without the byte order mark", good[len(BOM):]),
        ("with LF line ends", BOM + source),
        ("with one line's CR missing", good.replace(b"\r\n", b"\n", 1)),
        ("with CR CR LF line ends", BOM + source.replace(b"\n", b"\r\r\n")),
        ("with the last line's CRLF missing", good[:-2]),
        ("with two byte order marks", BOM + good),
        ("in Shift-JIS", BOM + source.decode("utf-8").encode("cp932").replace(b"\n", b"\r\n")),
        ("with a line lost", BOM + b"\r\n".join(source.split(b"\n")[1:])),
    ]


def faults_are_caught():
    source, good, faults = _faults()
    ok = not problems(good, source)
    if not ok:
        print("check: a right readme is rejected: %s" % "; ".join(problems(good, source)))
    for what, made in faults:
        if not problems(made, source):
            print("check: a readme %s passes" % what)
            ok = False
    return ok


def made_by_release():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([os.path.join(ROOT, "tools", "release"), "--readmes-only", folder], check=True)
        made = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                made[name] = f.read()
        return made


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", help="check the readmes inside this zip")
    args = parser.parse_args()
    if args.zip:
        with zipfile.ZipFile(args.zip) as z:
            made = {name: z.read(name) for name in z.namelist()}
        return 0 if check(made, args.zip) else 1
    if not faults_are_caught():
        return 1
    if not check(made_by_release(), "tools/release"):
        return 1
    print("ok: %s" % ", ".join(name for name, _ in READMES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
