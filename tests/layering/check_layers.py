#!/usr/bin/env python3
"""Fails when a source file goes against the one-way order of the folders under src/:

    platform  <-  common  <-  each subsystem (shell, work_orders, ...)  <-  app

A subsystem includes platform/, common/ and its own folder; of another subsystem only the
main window (shell/Form1.h, to install itself), the entry screen's interface
(shell/EntryScreen.h) and the shown order (work_orders/WorkOrder.h). Every folder of src/
other than platform, common and app is a subsystem.

The database engine's own header (sqlite3.h) is included under platform/ only: everything else
reads through platform/Database.

common/ must not reach up at run time either, where no include shows it: it looks up no
main window (mainContext()) and names no table of the work orders (they tell it what it needs).

A file is replaced, or renamed, through platform/NoFollow only (its Replacement, Folder::rename,
setAside): nowhere else is QSaveFile used or rename/renameat called by hand.
"""
import pathlib
import re
import sys

SHARED_WITH_SUBSYSTEMS = {"shell/Form1.h", "shell/EntryScreen.h", "work_orders/WorkOrder.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ENGINE_HEADER = re.compile(r'^\s*#\s*include\s*[<"](?:[^<>"]*/)?sqlite3(?:ext)?\.h[>"]')
# What common/ may not write: the main window's lookup, and the work orders' table by name.
REACH_UP = [
    (re.compile(r'\bmainContext\s*\('), "may not look up the main window (mainContext())"),
    (re.compile(r'\bTickwell\b'), "may not name the work orders' table (Tickwell)"),
]
# A free call of rename/renameat/renameat2 (QFile::rename, ::rename, std::rename), not a member
# call such as a Folder's.
REPLACING = re.compile(r'\bQSaveFile\b|(?<![\w.>])(?:rename|renameat2?)\s*\(')
ONE_DOOR = {"platform/NoFollow.h", "platform/NoFollow.cpp"}


def allowed(folder, target):
    top = target.split("/", 1)[0]
    if folder == "app":
        return True
    if folder == "platform":
        return top == "platform"
    if folder == "common":
        return top in ("platform", "common")
    return top in ("platform", "common", folder) or target in SHARED_WITH_SUBSYSTEMS


def main(src):
    src = pathlib.Path(src)
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        door = path.relative_to(src).as_posix() in ONE_DOOR
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)   # a sibling header or a generated file has no folder
            if m and "/" in m.group(1) and not allowed(folder, m.group(1)):
                faults.append(f"{path.relative_to(src)}:{number}: {folder}/ may not include \"{m.group(1)}\"")
            if folder != "platform" and ENGINE_HEADER.match(line):
                faults.append(f"{path.relative_to(src)}:{number}: only platform/ may include the database engine's header")
            if not door and REPLACING.search(line.split("//", 1)[0]):
                faults.append(f"{path.relative_to(src)}:{number}: a file is replaced or renamed through platform/NoFollow only")
            if folder == "common" and not m:
                faults += [f"{path.relative_to(src)}:{number}: common/ {why}" for pattern, why in REACH_UP if pattern.search(line)]
    for f in faults:
        print(f)
    print(f"{len(faults)} place(s) against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src"))
