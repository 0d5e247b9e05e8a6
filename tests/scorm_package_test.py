#!/usr/bin/env python3
"""The package for a learning platform: the zip that `make web` wrote opens (Python's zipfile and
`unzip -t`), its imsmanifest.xml is a well-formed SCORM 1.2 manifest that lists exactly the zip's
files, the zip holds the pupil's page (not the teacher's) and its page asks for no file it lacks,
and the package writer turns set descriptions into packages or refuses them.

    scorm_package_test.py SITE ZIP"""
import html.parser
import json
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "web"))
import scorm_package  # noqa: E402
import site_tool  # noqa: E402

CP = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
ADLCP = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"
MD = "{http://www.imsglobal.org/xsd/imsmd_rootv1p2p1}"
SITE = ZIP = None


class Meta(html.parser.HTMLParser):
    """The sets a page names, and the files it refers to (href= and src=, without the addresses
    of other sites and the page's own anchors)."""
    def __init__(self):
        super().__init__()
        self.sets = []
        self.refs = []

    def handle_starttag(self, tag, attrs):
        named = dict(attrs)
        if tag == "meta" and named.get("name") == "vortana-pacote":
            self.sets.append(named.get("content"))
        self.refs += [value for name, value in attrs
                      if name in ("href", "src") and value and not value.startswith(("#", "http:", "https:", "data:"))]


def package_set(z):
    meta = Meta()
    meta.feed(z.read("index.html").decode("utf-8"))
    return meta.sets


def check_package(test, path):
    """The checks every package passes; returns the manifest's root and the zip's names."""
    test.assertTrue(zipfile.is_zipfile(path))
    with zipfile.ZipFile(path) as z:
        test.assertIsNone(z.testzip())
        names = z.namelist()
        root = ET.fromstring(z.read("imsmanifest.xml"))
        sets = package_set(z)
    test.assertEqual(len(names), len(set(names)), "a name twice in the zip")
    test.assertEqual(len(sets), 1, "index.html names its set once")
    test.assertEqual(root.tag, CP + "manifest")
    test.assertEqual(root.findtext(f"{CP}metadata/{CP}schema"), "ADL SCORM")
    test.assertEqual(root.findtext(f"{CP}metadata/{CP}schemaversion"), "1.2")
    general = root.find(f"{CP}metadata/{MD}lom/{MD}general")
    for part in ("title", "description"):
        test.assertTrue(general.findtext(f"{MD}{part}/{MD}langstring").strip(), part)
    organizations = root.find(CP + "organizations")
    [organization] = organizations.findall(CP + "organization")
    test.assertEqual(organizations.get("default"), organization.get("identifier"))
    [item] = organization.findall(CP + "item")
    [resource] = root.findall(f"{CP}resources/{CP}resource")
    test.assertEqual(item.get("identifierref"), resource.get("identifier"))
    test.assertEqual(resource.get(ADLCP + "scormtype"), "sco")
    test.assertEqual(resource.get("type"), "webcontent")
    test.assertEqual(resource.get("href"), "index.html")
    listed = [f.get("href") for f in resource.findall(CP + "file")]
    test.assertEqual(sorted(listed), sorted(n for n in names if n != "imsmanifest.xml"))
    test.assertIn("index.html", names, "index.html at the root, for a server of HTML5 apps")
    return root, item, names, sets[0]


class BuiltPackage(unittest.TestCase):
    def test_the_zip_of_make_web(self):
        root, item, names, _ = check_package(self, ZIP)
        site_files = {p.relative_to(SITE).as_posix() for p in SITE.rglob("*") if p.is_file()}
        teacher = set(site_tool.teacher_files(SITE))
        self.assertTrue({"turma.html", "zxing_reader.wasm"} <= teacher <= site_files)
        self.assertEqual(sorted(site_files - {"sw.js"} - teacher), sorted(set(names) - {"imsmanifest.xml"}),
                         "the package holds the pupil's page, without the offline cache and the teacher's page")
        self.assertTrue(item.findtext(CP + "title").startswith("Desafios"))

    def test_the_page_refers_only_to_files_of_the_package(self):
        with zipfile.ZipFile(ZIP) as z:
            names = set(z.namelist())
            texts = {n: z.read(n).decode("utf-8") for n in names if n.endswith((".html", ".js", ".css", ".webmanifest"))}
        meta = Meta()
        meta.feed(texts["index.html"])
        app = json.loads(texts["manifest.webmanifest"])
        refs = meta.refs + [icon["src"] for icon in app["icons"]] + [s["url"] for s in app.get("shortcuts", [])]
        self.assertIn("manifest.webmanifest", refs)
        self.assertEqual([r for r in refs if r not in names], [], "files the package's page asks for")
        teacher = site_tool.teacher_files(SITE)
        self.assertEqual([(n, f) for n, text in sorted(texts.items()) for f in teacher if f in text], [],
                         "a way to the teacher's page, or a file of it, named in the package")

    def test_unzip_reads_it(self):
        out = subprocess.run(["unzip", "-t", str(ZIP)], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertIn("No errors detected", out.stdout)


class Writer(unittest.TestCase):
    CASES = [
        # set description, the set index.html gives the program, the mastery score
        ("", "desafios=1", None),
        ("nota=70", "desafios=1&nota=70", "70"),
        ("n=8 tipos=monte,conte seed=42 nota=0", "desafios=1&n=8&tipos=monte,conte&seed=42&nota=0", "0"),
        ("tipos=pertence n=3", "desafios=1&tipos=pertence&n=3", None),
    ]

    def test_sets_become_packages(self):
        with tempfile.TemporaryDirectory() as tmp:
            for description, query, mastery in self.CASES:
                with self.subTest(description=description):
                    out = Path(tmp) / "p.zip"
                    scorm_package.write(SITE, out, description)
                    _, item, _, meta = check_package(self, out)
                    self.assertEqual(meta, query)
                    self.assertEqual(item.findtext(ADLCP + "masteryscore"), mastery)

    def test_the_same_set_gives_the_same_zip(self):
        with tempfile.TemporaryDirectory() as tmp:
            a, b = Path(tmp) / "a.zip", Path(tmp) / "b.zip"
            scorm_package.write(SITE, a, "n=4 nota=50")
            scorm_package.write(SITE, b, "n=4 nota=50")
            self.assertEqual(a.read_bytes(), b.read_bytes())

    def test_refused_sets_name_the_part(self):
        for description, part in [("nota=101", "nota=101"), ("n=0", "n=0"), ("n=21", "n=21"), ("seed=x", "seed=x"),
                                  ("tipos=monte,soma", "tipos=monte,soma"), ("tipos=conte,conte", "tipos=conte,conte"),
                                  ("cor=3", "cor=3"), ("n=4 n=5", "n=5"), ("nota", "nota")]:
            with self.subTest(description=description):
                with self.assertRaises(scorm_package.SetError) as caught:
                    scorm_package.parse_set(description, scorm_package.site_facts(SITE))
                self.assertTrue(str(caught.exception).startswith(part + ":"), str(caught.exception))

    def test_the_program_reads_the_parts_that_shape_a_set(self):
        if not scorm_package.program_check(SITE, "faixa=0-10"):
            self.skipTest("no built program beside the site")
        for description, said in [("faixa=0-2", "“faixa=0-2”: a faixa é estreita demais para as tarefas de escolha"),
                                  ("tarefas=monte.7.2.3.9", "“tarefas=monte.7.2.3.9”: a tarefa escrita 1: um intervalo cruzado"),
                                  ("n=11 repetir=sim", "“repetir=sim”: repetir é sim ou nao")]:
            with self.subTest(description=description):
                with self.assertRaises(scorm_package.SetError) as caught:
                    scorm_package.program_check(SITE, description)
                self.assertTrue(str(caught.exception).startswith(said), str(caught.exception))

    def test_a_refused_set_writes_nothing(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp) / "p.zip"
            run = subprocess.run([sys.executable, str(Path(scorm_package.__file__)), str(SITE), str(out), "n=4 nota=200"],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("nota=200", run.stderr)
            self.assertFalse(out.exists())


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    SITE, ZIP = Path(sys.argv[1]), Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=1)
