#!/usr/bin/python3
"""The release zips: written so that the same files give the same bytes, and checked as a Windows
user will receive them.

  release_zip.py write ZIP FOLDER     zips FOLDER (its name is the zip's one top folder)
  release_zip.py check ZIP ARCH       checks a release zip for x64 or x86; exit 1 naming the
                                      member at fault
"""

import sys
import zipfile
from pathlib import Path, PurePosixPath

# Every member of a release, below its one folder kestrova-VERSION/.
MEMBERS = ("Kestrova.exe", "kestrova-cli.exe", "ridesim.exe", "README.txt", "LICENSE.txt")
PROGRAMS = tuple(m for m in MEMBERS if m.endswith(".exe"))
# The PE machine of each architecture's programs.
MACHINES = {"x64": 0x8664, "x86": 0x14C}
# The DLLs a program may import: each is part of every Windows the programs run on.
SYSTEM_DLLS = frozenset(name.lower() for name in (
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
    "comctl32.dll", "comdlg32.dll", "winmm.dll", "msvcrt.dll", "ntdll.dll", "version.dll",
    "shlwapi.dll", "ws2_32.dll", "uxtheme.dll"))
# Fixed in every member: the zip format's earliest time, and plain read-write files.
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
FILE_MODE = 0o100644 << 16


def write(zip_path, folder):
    folder = Path(folder)
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    with zipfile.ZipFile(zip_path, "w") as archive:
        for path in files:
            name = str(PurePosixPath(folder.name, *path.relative_to(folder).parts))
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.external_attr = FILE_MODE
            info.create_system = 0  # MS-DOS: the same on every machine that packs it
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, path.read_bytes(), compresslevel=9)


class ZipFault(Exception):
    """What is wrong with a release zip, naming the member at fault."""


def program_facts(data):
    """(PE machine, imported DLL names in lower case) of a Windows program's bytes."""
    import pefile  # Debian's python3-pefile
    pe = pefile.PE(data=data, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    imports = [entry.dll.decode("ascii", "replace").lower()
               for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    return pe.FILE_HEADER.Machine, imports


def check(zip_path, arch):
    """Raises ZipFault for the first fault of a release zip for `arch` (x64 or x86)."""
    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        tops = {PurePosixPath(n).parts[0] for n in names}
        if len(tops) != 1 or not next(iter(tops)).startswith("kestrova-"):
            raise ZipFault(f"{zip_path}: the zip holds {sorted(tops)}, not one folder kestrova-VERSION/")
        top = next(iter(tops))
        for member in MEMBERS:
            if f"{top}/{member}" not in names:
                raise ZipFault(f"{top}/{member}: missing from {zip_path}")
        for member in PROGRAMS:
            name = f"{top}/{member}"
            try:
                machine, imports = program_facts(archive.read(name))
            except Exception as error:  # pefile's own error types vary between its versions
                raise ZipFault(f"{name}: not a Windows program ({error})") from None
            if machine != MACHINES[arch]:
                found = next((a for a, m in MACHINES.items() if m == machine), hex(machine))
                raise ZipFault(f"{name}: a {found} program in the {arch} zip")
            foreign = [dll for dll in imports if dll not in SYSTEM_DLLS]
            if foreign:
                raise ZipFault(f"{name}: imports {', '.join(foreign)}, which is not part of Windows")


def main(args):
    if len(args) == 3 and args[0] == "write":
        write(args[1], args[2])
        return 0
    if len(args) == 3 and args[0] == "check" and args[2] in MACHINES:
        try:
            check(args[1], args[2])
        except ZipFault as fault:
            print(f"release zip: {fault}", file=sys.stderr)
            return 1
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
