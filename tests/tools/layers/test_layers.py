"""scripts/layers on small trees of its own: what it lets through and what it refuses."""
import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "..", "scripts", "layers")
loader = importlib.machinery.SourceFileLoader("layers", SCRIPT)
spec = importlib.util.spec_from_loader("layers", loader)
layers = importlib.util.module_from_spec(spec)
loader.exec_module(layers)

RULES = """
library cairo <cairo.h> <cairo-*.h>
module base lib/base/
module draw lib/draw/
module scene lib/scene/
module nodes lib/draw/Sprite.*   # files of draw/ that stand on the scene
module game game/
draw uses base cairo
scene uses draw
nodes uses scene
game uses nodes
game never reaches cairo
"""

# A tree that keeps to RULES: a file glob inside a folder of another module, a granted library,
# a header that names the library only in a comment.
GOOD = {
    "lib/base/Math.h": "#pragma once\n",
    "lib/draw/Renderer.h": '#include "lib/base/Math.h"\n// drawn with <cairo.h> behind it\n',
    "lib/draw/Cairo.cpp": '#include "lib/draw/Renderer.h"\n#include <cairo.h>\n#include <vector>\n',
    "lib/scene/Node.h": '#include "lib/draw/Renderer.h"\n',
    "lib/draw/Sprite.h": '#include "lib/scene/Node.h"\n',
    "game/Step.cpp": '#include "lib/draw/Sprite.h"\n#include "lib/base/Math.h"\n#include "Step.h"\n',
    "game/Step.h": "#pragma once\n",
    "tests/Anything.cpp": '#include "game/Step.h"\n#include <cairo.h>\n',
    "tests/Fixture.h": "#pragma once\n",
}


class LayersTest(unittest.TestCase):
    def check(self, changes):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**GOOD, **changes}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            return layers.check(root, layers.Rules(RULES))

    def test_a_tree_that_keeps_to_its_rules_passes(self):
        self.assertEqual(self.check({}), [])

    def test_includes_against_the_rules_are_refused_with_where_and_why(self):
        cases = [
            # (file, its text, what the one problem says)
            ("lib/base/Math.h", '#include "lib/scene/Node.h"\n',
             "lib/base/Math.h:1: base may not include lib/scene/Node.h (scene): base may include nothing"),
            # A file glob wins over its folder: Sprite.h is of nodes, above the scene.
            ("lib/draw/Renderer.h", '\n#include "lib/draw/Sprite.h"\n',
             "lib/draw/Renderer.h:2: draw may not include lib/draw/Sprite.h (nodes)"),
            ("lib/scene/Node.h", '#include "tests/Fixture.h"\n',
             "lib/scene/Node.h:1: scene may not include tests/Fixture.h: it is in no module"),
            # A library is granted to the module that names it, not to the modules above.
            ("lib/scene/Scene.cpp", "#include <cairo-pdf.h>\n",
             "lib/scene/Scene.cpp:1: scene may not include <cairo-pdf.h> (cairo): scene may include base, draw"),
            # Reached through headers that may each be included.
            ("lib/draw/Renderer.h", "#include <cairo.h>\n",
             "game/Step.cpp: game must never reach cairo, but reaches it through lib/draw/Sprite.h -> "
             "lib/scene/Node.h -> lib/draw/Renderer.h -> <cairo.h>"),
        ]
        for path, text, problem in cases:
            with self.subTest(path=path, text=text):
                found = self.check({path: text})
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(problem), found[0])

    def test_modules_may_use_each_other_when_the_rules_say_so(self):
        rules = layers.Rules(RULES + "draw uses scene\n")
        self.assertTrue(rules.allowed("draw", "scene") and rules.allowed("scene", "draw"))
        self.assertFalse(rules.allowed("draw", "nodes"))
        self.assertTrue(rules.allowed("game", "base"))
        self.assertFalse(rules.allowed("game", "cairo"))

    def test_rules_that_name_nothing_known_are_refused(self):
        for text in ["scene uses render\n", "module scene\n", "game never reaches scene\n", "scene needs draw\n"]:
            with self.subTest(text=text):
                with self.assertRaises(layers.RulesError):
                    layers.Rules(RULES + text)

    def test_the_repository_keeps_to_its_layers(self):
        root = os.path.join(HERE, "..", "..", "..")
        with open(os.path.join(root, "LAYERS")) as f:
            self.assertEqual(layers.check(root, layers.Rules(f.read())), [])


if __name__ == "__main__":
    unittest.main()
