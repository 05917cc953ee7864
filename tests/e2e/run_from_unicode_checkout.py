#!/usr/bin/env python3
"""The demo and the end-to-end cases from a checkout whose path holds
Japanese characters and a space.

  run_from_unicode_checkout.py --source DIR --work DIR --prefix WINEPREFIX

Copies the source tree (without its build folders) to DIR/チェックアウト 先/,
runs tools/demo there, which builds the plug-in and the host application
inside that copy and moves the sample house, and then builds what the e2e
cases need beside them and runs that build's e2e cases about names. The copy's build
uses the Wine prefix that is already set up (no path the cases check lies
in it), so that the run does not wait for another. The
default plug-in path built into the host, the host's own file name given to
MQInit, and every path the cases pass then hold those characters.
"""
import argparse
import os
import shutil
import subprocess
import sys

CHECKOUT_NAME = "チェックアウト 先"
# Top-level entries of a working tree that are no source.
NOT_SOURCE = {".git", "build", "dist"}
DEMO_OK = "ok: 26 vertices, 8 selected, 90 lines"
# The cases about how names reach their files, which the copy's paths put
# to the test (see host_cases.py); the others do not depend on where the
# tree lies, and their build folder's run covers them.
ABOUT_NAMES = "^e2e_.*(name|unicode|japanese)"
# This very test, whose name matches too: the copy must not run a copy.
ITSELF = "from_a_checkout"
# The host's line that names the plug-in it loaded.
PLUGIN_LINE = "plug-in "


def loaded_plugin(demo_text):
    """The Linux path of the plug-in that the demo's host reports loading,
    from its `plug-in` line, whether it shows the name as a Linux path or as
    one on Wine's drive Z: (the Linux root); None without such a line."""
    for line in demo_text.splitlines():
        if line.startswith(PLUGIN_LINE):
            name = line[len(PLUGIN_LINE):].lstrip(" ")
            if name[:3].upper() == "Z:\\":
                name = name[2:].replace("\\", "/")
            return name
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--prefix", required=True)
    options = ap.parse_args()
    checkout = os.path.join(os.path.abspath(options.work), CHECKOUT_NAME)
    shutil.rmtree(checkout, ignore_errors=True)
    os.makedirs(checkout)
    source = os.path.abspath(options.source)
    for entry in os.listdir(source):
        if entry in NOT_SOURCE:
            continue
        path = os.path.join(source, entry)
        if os.path.isdir(path):
            shutil.copytree(path, os.path.join(checkout, entry), symlinks=True)
        else:
            shutil.copy2(path, checkout)

    build = os.path.join(checkout, "build", "win32")
    os.makedirs(build)
    os.symlink(os.path.abspath(options.prefix), os.path.join(build, "wineprefix"))

    demo = subprocess.run([os.path.join(checkout, "tools", "demo")], cwd=checkout,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    text = demo.stdout.decode("utf-8", "replace")
    sys.stdout.write(text)
    if demo.returncode != 0 or DEMO_OK not in text:
        print(f"FAILED: tools/demo in {checkout} exited {demo.returncode}", file=sys.stderr)
        return 1
    own_plugin = os.path.join(build, "plugin", "tarvolin.dll")
    loaded = loaded_plugin(text)
    if loaded is None or not os.path.exists(loaded) or not os.path.samefile(loaded, own_plugin):
        print(f"FAILED: the demo does not load the plug-in of its own build, {own_plugin}: "
              f"it names {loaded!r}", file=sys.stderr)
        return 1

    built = subprocess.run(["cmake", "--build", build, "--target", "e2e_programs"],
                           cwd=checkout)
    if built.returncode != 0:
        print(f"FAILED: building the e2e cases' programs in {checkout}", file=sys.stderr)
        return 1
    cases = subprocess.run(["ctest", "--test-dir", build, "-R", ABOUT_NAMES, "-E", ITSELF, "-j4",
                            "--output-on-failure"], cwd=checkout)
    if cases.returncode != 0:
        print(f"FAILED: e2e cases in {checkout}", file=sys.stderr)
        return 1
    shutil.rmtree(checkout, ignore_errors=True)
    print("from a checkout with Japanese characters and a space: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
