#!/usr/bin/env python3
"""Writes the exercises as a package for a learning platform (SCORM 1.2): the pupil's page's files
as built (not the teacher's page's), its index.html set to play one set of exercises, and an imsmanifest.xml that lists every file.
The same zip, with index.html at its root, imports as an HTML5 app into an offline school server;
with --html5 it leaves imsmanifest.xml out. The teacher's page makes both zips in the browser, the
same bytes for the same set.

    scorm_package.py SITE OUT.zip ["n=8 tipos=monte,conte seed=42 nota=70"] [--html5]

The set is described as on the command line of the program; nota=P is the pass mark in percent
(the platform's mastery score); without it the platform records the set as completed."""
import argparse
import io
import json
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

from site_tool import facts_of, teacher_files

# The page's files that have no place in a package: a platform serves the package from its own
# address, where an offline cache of ours would only get in the way. The teacher's page's files
# (its QR reader alone is several times the pupil's page) stay out too: a pupil plays the set, the
# teacher reads the class's results on the site. Which files those are, the built service worker
# says (it keeps them only for a browser that opened the teacher's page).
SKIPPED = {"sw.js"}
APP_MANIFEST = "manifest.webmanifest"
SET_META = '<meta name="vortana-pacote" content="{}">'
# Every file of the zip gets this time, so that the same files always give the same zip.
ZIP_TIME = (2026, 1, 1, 0, 0, 0)

NS_CP = "http://www.imsproject.org/xsd/imscp_rootv1p1p2"
NS_ADLCP = "http://www.adlnet.org/xsd/adlcp_rootv1p2"
NS_MD = "http://www.imsglobal.org/xsd/imsmd_rootv1p2p1"

TITLE = "Vortana – Desafios: produto cartesiano de intervalos"
DESCRIPTION = ("Exercícios sobre o produto cartesiano A × B de dois intervalos abertos de números "
               "inteiros, no plano: montar, descobrir e escolher A e B, dizer se um par pertence a "
               "A × B e contar os pares. A nota é a porcentagem de tarefas certas, na primeira "
               "tentativa ou depois da dica.")


class SetError(ValueError):
    pass


def whole(part, value, low, high):
    if not value.isdigit() or not low <= int(value) <= high:
        raise SetError(f"{part}: um número inteiro de {low} a {high}")
    return int(value)


def site_facts(site):
    """The program's facts (its kinds, the limits of a set) as the built page holds them."""
    return facts_of((site / "index.html").read_text(encoding="utf-8"))


def parse_set(description, facts):
    """The set as the address's parameters ([(name, value)]) and its pass mark (or None). The parts
    are read as the program reads them, from the program's facts (it reads them again: this is
    only to tell a teacher at once what is wrong)."""
    kind_names = [k["name"] for k in facts["kinds"]]
    params = [("desafios", "1")]
    seen = set()
    mark = None
    for part in description.split():
        name, equals, value = part.partition("=")
        if not equals or name not in facts["set_parts"]:
            raise SetError(f"{part}: as partes são {'=, '.join(facts['set_parts'])}=")
        if name in seen:
            raise SetError(f"{part}: {name}= aparece duas vezes")
        seen.add(name)
        if name == "n":
            whole(part, value, 1, facts["most_tasks"])
        elif name == "seed":
            whole(part, value, 0, 2**64 - 1)
        elif name == "nota":
            mark = whole(part, value, 0, facts["highest_pass"])
        elif name == "tipos":
            # A kind may carry how many of its tasks are drawn (monte:3).
            kinds = [k.split(":")[0] for k in value.split(",")]
            unknown = [k for k in kinds if k not in kind_names]
            if unknown or len(set(kinds)) != len(kinds):
                raise SetError(f"{part}: tipos são {', '.join(kind_names)}, cada um uma vez")
        params.append((name, value))
    return params, mark


def program_check(site, description):
    """The set read by the program itself (the facts writer of the build, beside the site, under
    node), which refuses as every frontend does: the parts that shape a set (its range, written
    tasks, order, hints, ...) are its to read. Nothing to say when there is no such program (the
    package's page then refuses what it cannot read when it opens)."""
    program, node = site.parent / "vortana_facts.js", shutil.which("node")
    if not program.is_file() or node is None:
        return False
    run = subprocess.run([node, str(program), "--set", description], capture_output=True, text=True)
    if run.returncode == 2:
        raise SetError(run.stderr.strip())
    if run.returncode != 0:
        raise SystemExit(f"scorm_package: {program} failed: {run.stderr.strip()}")
    return True


def set_title(params, facts):
    named = dict(params)
    kinds = named.get("tipos", ",".join(k["name"] for k in facts["kinds"])).replace(",", ", ")
    title = f"Desafios: {named.get('n', str(facts['default_tasks']))} tarefas ({kinds})"
    if "seed" in named:
        title += f", semente {named['seed']}"
    return title


def manifest(files, params, mark, facts):
    mastery = f"\n        <adlcp:masteryscore>{mark}</adlcp:masteryscore>" if mark is not None else ""
    listed = "".join(f"\n      <file href={quoteattr(f)}/>" for f in files)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="vortana-desafios" version="1.0"
    xmlns="{NS_CP}" xmlns:adlcp="{NS_ADLCP}">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
    <lom xmlns="{NS_MD}">
      <general>
        <title><langstring xml:lang="pt-BR">{escape(TITLE)}</langstring></title>
        <language>pt-BR</language>
        <description><langstring xml:lang="pt-BR">{escape(DESCRIPTION)}</langstring></description>
      </general>
    </lom>
  </metadata>
  <organizations default="vortana-organizacao">
    <organization identifier="vortana-organizacao">
      <title>{escape(TITLE)}</title>
      <item identifier="vortana-desafios-item" identifierref="vortana-desafios-sco" isvisible="true">
        <title>{escape(set_title(params, facts))}</title>{mastery}
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="vortana-desafios-sco" type="webcontent" adlcp:scormtype="sco" href="index.html">{listed}
    </resource>
  </resources>
</manifest>
"""


def package_page(page, params):
    """index.html of the package: the page with the set it plays."""
    anchor = '<meta charset="utf-8">\n'
    if page.count(anchor) != 1:
        raise SystemExit(f"scorm_package: index.html: {anchor.strip()!r} is not there exactly once")
    query = "&".join(f"{name}={value}" for name, value in params)
    return page.replace(anchor, anchor + SET_META.format(escape(query, {'"': "&quot;"})) + "\n")


def package_app_manifest(text, files):
    """The app manifest of the package: without the shortcuts to pages the package does not hold."""
    app = json.loads(text)
    app["shortcuts"] = [s for s in app.get("shortcuts", []) if s["url"] in files]
    if not app["shortcuts"]:
        del app["shortcuts"]
    return json.dumps(app, ensure_ascii=False, indent=2) + "\n"


def package_files(site):
    """The site's files that go into the package, by their names in the site."""
    left_out = SKIPPED | set(teacher_files(site))
    return sorted(name for name in (p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())
                  if name not in left_out)


def write(site, out, description, html5=False):
    files = package_files(site)
    if "index.html" not in files:
        raise SystemExit(f"scorm_package: {site} holds no index.html")
    facts = site_facts(site)
    params, mark = parse_set(description, facts)
    program_check(site, description)
    contents = {f: (site / f).read_bytes() for f in files}
    contents["index.html"] = package_page(contents["index.html"].decode("utf-8"), params).encode("utf-8")
    if APP_MANIFEST in contents:
        contents[APP_MANIFEST] = package_app_manifest(contents[APP_MANIFEST].decode("utf-8"), files).encode("utf-8")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        listed = [] if html5 else [("imsmanifest.xml", manifest(files, params, mark, facts).encode("utf-8"))]
        for name, data in listed + sorted(contents.items()):
            # Stored, not compressed: the teacher's page makes the same zip in the browser, byte for
            # byte, and no two deflaters need give the same bytes.
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.compress_type = zipfile.ZIP_STORED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
    # Written in one go, so that a failed run leaves no half zip behind.
    out.write_bytes(buffer.getvalue())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site", type=Path, help="the built page (build-web/site)")
    parser.add_argument("out", type=Path, help="the zip to write")
    parser.add_argument("set", nargs="?", default="", help='the set, e.g. "n=8 tipos=monte,conte seed=42 nota=70"')
    parser.add_argument("--html5", action="store_true",
                        help="an HTML5 app for an offline school server: the same zip without imsmanifest.xml")
    args = parser.parse_args()
    try:
        write(args.site, args.out, args.set, args.html5)
    except SetError as e:
        sys.exit(f"scorm_package: conjunto de desafios não aceito: {e}")


if __name__ == "__main__":
    main()
