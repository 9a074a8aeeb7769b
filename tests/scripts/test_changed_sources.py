"""scripts/changed-sources.sh, which picks the files test.sh --quick runs clang-tidy on, in a small
repository of its own: what this work changed since it left main (committed, staged, unstaged,
new), a changed header bringing the .cpp files that include it, and nothing of main's own later
commits, of deleted files or of files outside src/ and tools/."""
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "changed-sources.sh"

FILES = {
    "src/report/page.h": "#pragma once\n",
    "src/report/page.cpp": '#include "report/page.h"\n',
    "src/report/rows.cpp": "int rows;\n",
    "src/graph/draw.cpp": '#include "report/page.h"\n',
    "tools/cli/options.h": "#pragma once\n",
    "tools/cli/main.cpp": '#include "options.h"\n',
    "tools/cli/other.cpp": "int other;\n",
    "README.md": "readme\n",
}


class ChangedSources(unittest.TestCase):
    def setUp(self):
        self.repo = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.repo)
        (self.repo / "scripts").mkdir()
        shutil.copy(SCRIPT, self.repo / "scripts")
        for path, text in FILES.items():
            self.write(path, text)
        self.git("init", "-q", "-b", "main")
        self.git("add", ".")
        self.commit("main")
        self.git("checkout", "-q", "-b", "work")

    def git(self, *args):
        subprocess.run(["git", "-c", "user.name=t", "-c", "user.email=t@t", *args], cwd=self.repo,
                       check=True, capture_output=True)

    def commit(self, message):
        self.git("commit", "-q", "-a", "-m", message)

    def write(self, path, text):
        (self.repo / path).parent.mkdir(parents=True, exist_ok=True)
        (self.repo / path).write_text(text)

    def changed(self):
        out = subprocess.run([self.repo / "scripts" / "changed-sources.sh"], cwd=self.repo,
                             check=True, capture_output=True, text=True).stdout
        return sorted(str(Path(line).relative_to(self.repo.resolve())) for line in out.split())

    def test_each_kind_of_change(self):
        cases = [
            ("nothing changed", lambda: None, []),
            ("a committed .cpp", lambda: (self.write("src/report/rows.cpp", "int r;\n"),
                                          self.commit("rows")), ["src/report/rows.cpp"]),
            ("an unstaged .cpp", lambda: self.write("tools/cli/other.cpp", "int o;\n"),
             ["tools/cli/other.cpp"]),
            ("a new file", lambda: self.write("src/report/new.cpp", "int n;\n"),
             ["src/report/new.cpp"]),
            ("a header by its path under src/", lambda: self.write("src/report/page.h", "//\n"),
             ["src/graph/draw.cpp", "src/report/page.cpp"]),
            ("a header by its name in its folder", lambda: self.write("tools/cli/options.h", "//\n"),
             ["tools/cli/main.cpp"]),
            ("a deleted file", lambda: (self.repo / "src/report/rows.cpp").unlink(), []),
            ("outside src/ and tools/", lambda: self.write("README.md", "more\n"), []),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                self.git("reset", "-q", "--hard", "main")
                self.git("clean", "-q", "-fd")
                change()
                self.assertEqual(self.changed(), expected)

    def test_main_moving_on_brings_none_of_its_files(self):
        self.write("src/report/rows.cpp", "int mine;\n")
        self.commit("mine")
        self.git("checkout", "-q", "main")
        self.write("tools/cli/other.cpp", "int theirs;\n")
        self.commit("theirs")
        self.git("checkout", "-q", "work")
        self.assertEqual(self.changed(), ["src/report/rows.cpp"])


if __name__ == "__main__":
    unittest.main()
