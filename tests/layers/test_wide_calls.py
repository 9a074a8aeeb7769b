"""One text rule at the Win32 edge: the programs' own code calls the W form of every Win32 function
that has an A and a W form, never the A form, so that no text passes through the user's code page.

Run as: python3 test_wide_calls.py SOURCE_DIR [OBJDUMP PROGRAM.exe...]
The sources of the window (src/ui/), the Win32 layer (src/win32/), every *_win32 file and the
programs' Windows entries are searched for A names. Given the cross build's objdump and programs,
their import tables are read too: what a generic name (SendMessage, without A or W) became, the
compiler decided, so only the linked program shows it. The C and C++ runtimes that mingw-w64
links in call a few A functions of kernel32 themselves; those alone are let through.
"""
import pathlib
import re
import subprocess
import sys
import unittest

SOURCE_DIR = None
OBJDUMP = None
PROGRAMS = []

# A Win32 name in its A form: a function (SendMessageA, GetWindowTextA), a structure
# (LOGFONTA, WNDCLASSEXA) or a class name (TRACKBAR_CLASSA), or MAKEINTRESOURCEA.
A_NAME = re.compile(r"\b(?:[A-Z][A-Za-z0-9]*[a-z0-9]A|[A-Z][A-Z0-9]*(?:_CLASS|STRUCT|FONT|METRIC|"
                    r"EXA|COLOR)A|MAKEINTRESOURCEA|LOGFONTA|TEXTMETRICA|lstr[a-z]+A)\b")
# What the runtimes linked into every program import themselves (winpthreads, libstdc++'s
# system_error, the start-up code; on i686 libgcc's unwinder looks for its DLL by LoadLibraryA).
RUNTIME_A_IMPORTS = {"CreateEventA", "CreateSemaphoreA", "FormatMessageA", "GetModuleHandleA",
                     "GetStartupInfoA", "LoadLibraryA", "OutputDebugStringA"}


def without_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


def a_names(text):
    return sorted(set(A_NAME.findall(without_comments(text))))


def checked_sources(root):
    root = pathlib.Path(root)
    files = [p for folder in ("src/ui", "src/win32") for p in (root / folder).rglob("*")
             if p.suffix in (".cpp", ".h")]
    files += [p for p in (root / "src").rglob("*_win32.*") if p.suffix in (".cpp", ".h")]
    files += [p for p in (root / "tools").rglob("*_win32.*") if p.suffix in (".cpp", ".h")]
    return sorted(set(files))


def a_imports(objdump, program):
    """{dll: [A functions]} from a program's import table."""
    out = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True)
    found, dll = {}, None
    for line in out.stdout.splitlines():
        if "DLL Name:" in line:
            dll = line.split(":", 1)[1].strip().lower()
            continue
        fields = line.split()
        if dll and len(fields) == 3 and fields[1].isdigit() and re.fullmatch(r"\w+[a-z0-9]A",
                                                                              fields[2]):
            found.setdefault(dll, []).append(fields[2])
    return found


class PatternTest(unittest.TestCase):
    def test_finds_each_kind_of_a_name(self):
        cases = {
            "SendMessageA(hwnd, WM_CLOSE, 0, 0);": ["SendMessageA"],
            "LOGFONTA face{};": ["LOGFONTA"],
            "make(0, TRACKBAR_CLASSA, 0);": ["TRACKBAR_CLASSA"],
            "CREATESTRUCTA* create;": ["CREATESTRUCTA"],
            "LoadIconW(module, MAKEINTRESOURCEA(1));": ["MAKEINTRESOURCEA"],
            "lstrcpynA(a, b, 3);": ["lstrcpynA"],
        }
        for text, names in cases.items():
            with self.subTest(text=text):
                self.assertEqual(a_names(text), names)

    def test_passes_wide_calls_comments_and_texts(self):
        for text in ("SendMessageW(hwnd, WM_CLOSE, 0, 0);", "LOGFONTW face{};",
                     "// the old SendMessageA is gone", '"GetWindowTextA" is a text',
                     "kMaxArea = 3; ERROR_MORE_DATA;", "/* CreateWindowExA */"):
            with self.subTest(text=text):
                self.assertEqual(a_names(text), [])


class SourcesTest(unittest.TestCase):
    def test_no_a_name_in_the_win32_edge(self):
        files = checked_sources(SOURCE_DIR)
        self.assertTrue(any("src/ui/" in str(p) for p in files))
        found = {str(p.relative_to(SOURCE_DIR)): a_names(p.read_text()) for p in files}
        self.assertEqual({p: names for p, names in found.items() if names}, {})


class ImportsTest(unittest.TestCase):
    def test_programs_import_no_a_function_of_their_own(self):
        if not PROGRAMS:
            self.skipTest("no programs given (a native tree)")
        for program in PROGRAMS:
            with self.subTest(program=pathlib.Path(program).name):
                found = a_imports(OBJDUMP, program)
                own = {dll: sorted(set(names) - RUNTIME_A_IMPORTS) for dll, names in found.items()}
                self.assertEqual({dll: names for dll, names in own.items() if names}, {})


if __name__ == "__main__":
    SOURCE_DIR = pathlib.Path(sys.argv[1])
    if len(sys.argv) > 2:
        OBJDUMP, PROGRAMS = sys.argv[2], sys.argv[3:]
    unittest.main(argv=sys.argv[:1], verbosity=1)
