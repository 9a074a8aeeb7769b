"""ARCHITECTURE.md's diagram of the libraries against the build's own list: every library the tree
builds stands in the diagram, with exactly the libraries it links itself.

Run as: python3 test_architecture_links.py LAYERS.cmake ARCHITECTURE.md
The diagram is the first indented block after the heading "The libraries and their links"; a line
of it reads `left ──> right`, where left names one or more libraries (a note in parentheses is
skipped) and right lists what each of them links: names, "nothing", or "every library below",
which stands for every library of src/ the tree has but the one itself.
"""
import re
import sys
import unittest

LAYERS = DOC = None


def read_layers(path):
    """{library: set of what it links itself}, from the build's layers.cmake."""
    values = dict(re.findall(r"^set\((\S+) ?(.*)\)$", open(path).read(), re.M))
    libraries = values["LIBRARIES"].split(";")
    return {lib: {u for u in values.get(f"USES_{lib}", "").split(";") if u} for lib in libraries}


def read_diagram(text):
    """{library: set of links or the word 'every'}, from the document's diagram."""
    section = text.split("The libraries and their links", 1)[1].splitlines()
    block = []
    for line in section:
        if line.startswith("    "):
            block.append(line)
        elif block and line.strip():
            break
    diagram = {}
    for line in block:
        match = re.match(r"\s*(.+?)\s*[─-]+>\s*(.+?)\s*$", line)
        if not match:
            continue
        left, right = match.groups()
        names = [re.sub(r"\(.*?\)", "", n).strip() for n in left.split(",")]
        if right == "nothing":
            links = set()
        else:
            links = {r.strip() for r in right.split(",")}
        for name in names:
            diagram[name] = links
    return diagram


class DiagramMatchesTheBuild(unittest.TestCase):
    def test_every_library_links_what_the_diagram_draws(self):
        built = read_layers(LAYERS)
        drawn = read_diagram(open(DOC, encoding="utf-8").read())
        for library, uses in built.items():
            with self.subTest(library=library):
                self.assertIn(library, drawn, "a library the diagram does not draw")
                expected = set(drawn[library])
                if "every library below" in expected:
                    expected.discard("every library below")
                    expected |= {lib for lib in built if lib != library}
                self.assertEqual(uses, expected)

    def test_the_reader_sees_an_arrow_drawn_wrong(self):
        text = "## The libraries and their links\n\n    a ──> b, c\n    b, c ─> nothing\n\nprose\n"
        self.assertEqual(read_diagram(text), {"a": {"b", "c"}, "b": set(), "c": set()})


if __name__ == "__main__":
    LAYERS, DOC = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
