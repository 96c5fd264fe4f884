#!/usr/bin/env python3
"""Writes the asset project Tinmarch.assetproject and the text base.

Inputs, all under the data folder:
  gfx/sections.tsv   the artwork manifest (sheets, sections, animations,
                     value lists), written by the art tool
  sounds/*.wav       the sound effects named in SOUNDS below
  gui/*.xml          one screen per file (the GUI documents), in SCREENS order
  text/gui.tsv       the GUI's text table: id <TAB> English <TAB> German
Outputs:
  Tinmarch.assetproject   (paths in it are relative to the program's folder)
  text/Tinmarch.textbase  (the table database, version 4)

Text base: one KeyTable "GUI" keyed by the decimal text id, language 0
English and 1 German (the setting "GUI.Language" picks one; 0 is what a
fresh database shows). Texts are Windows-1252, as the renderer reads them.

Usage: make_project.py <data-dir>
"""

import pathlib
import struct
import sys
from xml.sax.saxutils import quoteattr

SOUNDS = ["Button", "Goal", "LevelDone", "Pick", "Place", "Rotate", "Splash"]

# Fonts live in "fonts/" beside the program; the build links them there from
# Debian's fonts-dejavu-core (/usr/share/fonts/truetype/dejavu/), so no font
# file is kept in the repository.
FONTS = [
    # name, file, height in pixels
    ("GUI", "fonts/DejaVuSans-Bold.ttf", 12),
    ("GUI.Default", "fonts/DejaVuSans-Bold.ttf", 14),
    ("TIG", "fonts/DejaVuSerif-Bold.ttf", 18),
    ("Heading", "fonts/DejaVuSerif-Bold.ttf", 40),
]

TEXTBASE_FILE = "text/Tinmarch.textbase"
TEXT_TABLE = "GUI"
LANGUAGES = [0, 1]  # English, German

SCREENS = [
    "Title", "Options", "Done", "Game", "Pause", "Editor", "LevelDetails", "Levels", "Controls"
]

# Screen backgrounds: whole images drawn at the window's top-left corner.
BACKGROUNDS = [
    ("Background.Title", "gfx/background-title.png"),
    ("Background.Done", "gfx/background-done.png"),
    ("Background.Play", "gfx/background-play.png"),
]

# Painted tin and wood: warm wood faces, brass highlights, dark walnut
# shadows, cream text. ARGB.
GUI_COLOURS = {
    "Color.BTNFACE": "FF8A5A2E",
    "Color.BTNTEXT": "FFFFF1CC",
    "Color.BTNHIGHLIGHT": "FFD9A862",
    "Color.THREEDDLIGHT": "FFF2D18B",
    "Color.BTNSHADOW": "FF4E2F14",
    "Color.THREEDDKSHADOW": "FF24140A",
    "Color.GRAYTEXT": "FF9C8C74",
    "Color.WINDOW": "FFF3E6C4",
    "Color.WINDOWTEXT": "FF2B1A0C",
    "Color.WINDOWFRAME": "FF24140A",
    "Color.HIGHLIGHT": "FFB22222",
    "Color.HIGHLIGHTTEXT": "FFFFF8E0",
    "Color.HOTLIGHT": "FFFFD75E",
    "Color.HOTLIGHTTEXT": "FF2B1A0C",
    "Color.INFOBK": "FFFFF4C8",
    "Color.INFOTEXT": "FF2B1A0C",
    "Color.CURSOR": "FF2B1A0C",
    "Color.SCROLLBAR": "FF6B4423",
    "Color.BACKGROUND": "C0402A18",
}


def read_manifest(path):
    images, sections, animations, values = [], [], [], []
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        f = line.split("\t")
        if f[0] == "image":
            images.append(f[1])
        elif f[0] == "section":
            sections.append(f[1:7])
        elif f[0] == "animation":
            animations.append((f[1], [x.rsplit(":", 1) for x in f[2:]]))
        elif f[0] == "values":
            values.append((f[1], [x.split("=", 1) for x in f[2:]]))
        else:
            sys.exit(f"make_project: unknown manifest line: {line}")
    return images, sections, animations, values


def stem(file_name):
    return file_name.rsplit(".", 1)[0]


def attr(**kw):
    return " ".join(f"{k}={quoteattr(str(v))}" for k, v in kw.items())


def read_texts(path):
    texts = {}
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        f = line.split("\t")
        if len(f) != 1 + len(LANGUAGES) or not f[0].isdigit():
            sys.exit(f"make_project: {path}:{n}: want id and {len(LANGUAGES)} texts")
        if f[0] in texts:
            sys.exit(f"make_project: {path}:{n}: text {f[0]} given twice")
        texts[f[0]] = f[1:]
    return texts


def write_textbase(path, texts):
    def u32(v):
        return struct.pack("<I", v)

    def text(s):
        b = s.encode("cp1252")
        return u32(len(b)) + b

    keys = sorted(texts)  # the table's own key order: byte order of the text
    out = [u32(0x1234), u32(4), u32(LANGUAGES[0]), u32(1)]
    out += [u32(1), text(TEXT_TABLE), u32(256), u32(len(LANGUAGES)), u32(len(keys))]
    for i, language in enumerate(LANGUAGES):
        out.append(u32(language))
        for k in keys:
            out += [text(k), text(texts[k][i])]
    path.write_bytes(b"".join(out))


def screen_xml(path):
    body = path.read_text(encoding="utf-8").strip()
    if body.startswith("<?xml"):
        body = body[body.index("?>") + 2 :].strip()
    return "\n".join("    " + line for line in body.splitlines())


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_project.py <data-dir>")
    data = pathlib.Path(sys.argv[1])
    images, sections, animations, values = read_manifest(data / "gfx" / "sections.tsv")
    for s in SOUNDS:
        if not (data / "sounds" / f"{s}.wav").is_file():
            sys.exit(f"make_project: missing sound {s}.wav")

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Generated by tools/content/project; edit its inputs, not this file. -->",
             "<AssetProject>"]

    lines.append('  <AssetGroup Type="Image">')
    for name in images:
        lines.append(f"    <Image {attr(Name=stem(name), File='gfx/' + name)}/>")
    for name, file in BACKGROUNDS:
        if not (data / file).is_file():
            sys.exit(f"make_project: missing background {file}")
        lines.append(f"    <Image {attr(Name=name, File=file)}/>")
    lines.append("  </AssetGroup>")

    lines.append('  <AssetGroup Type="ImageSection">')
    for name, file, x, y, w, h in sections:
        lines.append(f"    <Section {attr(Name=name, Image=stem(file), X=x, Y=y, W=w, H=h)}/>")
    lines.append("  </AssetGroup>")

    lines.append('  <AssetGroup Type="Animation">')
    for name, frames in animations:
        lines.append(f"    <Animation {attr(Name=name)}>")
        for section, length in frames:
            lines.append(f"      <Frame {attr(Section=section, Length=length)}/>")
        lines.append("    </Animation>")
    lines.append("  </AssetGroup>")

    lines.append('  <AssetGroup Type="ParameterTable">')
    for name, pairs in values:
        lines.append(f"    <Table {attr(Name=name)}>")
        for key, value in pairs:
            lines.append(f"      <Value {attr(Name=key, Value=value)}/>")
        lines.append("    </Table>")
    lines.append("  </AssetGroup>")

    lines.append('  <AssetGroup Type="Sound">')
    for s in SOUNDS:
        lines.append(f"    <Sound {attr(Name=s, File='sounds/' + s + '.wav')}/>")
    lines.append("  </AssetGroup>")

    lines.append('  <AssetGroup Type="Font">')
    for name, file, size in FONTS:
        lines.append(f"    <Font {attr(Name=name, File=file, Size=size)}/>")
    lines.append("  </AssetGroup>")

    lines.append('  <AssetGroup Type="Textbase">')
    lines.append(f"    <Textbase {attr(Name='Text', File=TEXTBASE_FILE)}/>")
    lines.append("  </AssetGroup>")

    group = {"Type": "GUIComponent", "TextTable": TEXT_TABLE, "Font": "GUI.Default"}
    group.update(GUI_COLOURS)
    lines.append(f"  <AssetGroup {attr(**group)}>")
    for screen in SCREENS:
        lines.append(screen_xml(data / "gui" / f"{screen}.xml"))
    lines.append("  </AssetGroup>")
    lines.append("</AssetProject>")

    (data / "Tinmarch.assetproject").write_text("\n".join(lines) + "\n", encoding="utf-8")
    write_textbase(data / TEXTBASE_FILE, read_texts(data / "text" / "gui.tsv"))


if __name__ == "__main__":
    main()
