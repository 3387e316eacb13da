#!/usr/bin/env python3
"""Reads RTF and HTML files the way a word processor does: LibreOffice (headless, a private
profile in a temporary folder) converts each to ODT, and this prints what the document holds.

usage: office_reader.py [--marks | --layout] FILE...      (FILE ends in .rtf, .html or .htm)

default   JSON {"NAME": [[{"text": "Fe", "pos": "normal", "color": "#c01010",
                           "font": "Courier New"}, {"text": "2", "pos": "sub", ...}], ...]}:
          the paragraphs as runs with their vertical position, colour and font.
--marks   one line per paragraph, "NAME: TEXT" with subscripts as _{..} and superscripts as
          ^{..}, then "NAME colours: a:#rrggbb b:#rrggbb" for the coloured pieces.
--layout  JSON {"NAME": {"default_tab_pt": 36.0 or null, "paragraphs": [{"text": ...,
          "align": "left|center|right|justify", "tabs": [{"pt": 72.0, "type": "left|right|
          center|char"}]}]}}: paragraph alignment and tab stops, in points.
Exit 1 when a conversion fails (or soffice is missing), 2 on bad usage.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def is_html(path):
    return path.lower().endswith((".html", ".htm"))


def convert(files, work, soffice):
    """Converts the files to ODT in work/out-KIND; HTML goes through Writer's HTML filter."""
    profile = "file://" + os.path.join(work, "profile")
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    for kind, group in (("rtf", [f for f in files if not is_html(f)]),
                        ("html", [f for f in files if is_html(f)])):
        if not group:
            continue
        args = [soffice, "-env:UserInstallation=" + profile, "--headless", "--norestore"]
        if kind == "html":
            args.append("--infilter=HTML (StarWriter)")
        args += ["--convert-to", "odt:writer8", "--outdir", os.path.join(work, "out-" + kind)]
        subprocess.run(args + group, env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=150,
                       check=False)


def odt_of(work, path):
    kind = "html" if is_html(path) else "rtf"
    odt = os.path.join(work, "out-" + kind, os.path.splitext(os.path.basename(path))[0] + ".odt")
    return odt if os.path.isfile(odt) and os.path.getsize(odt) > 0 else None


def position_of(tp):
    value = tp.get(q("style", "text-position"))
    if not value:
        return None
    first = value.split()[0]
    if first == "sub" or first.startswith("-"):
        return "sub"
    if first == "super" or (first.endswith("%") and first != "0%"):
        return "super"
    return "normal"


def text_styles(root):
    """Style name -> the text properties it sets (position, colour, font)."""
    fonts = {}
    for face in root.iter(q("style", "font-face")):
        family = face.get(q("svg", "font-family"), face.get(q("style", "name"), ""))
        fonts[face.get(q("style", "name"))] = family.strip("'\"")
    styles = {}
    for st in root.iter(q("style", "style")):
        tp = st.find("style:text-properties", NS)
        if tp is None:
            continue
        props = {}
        if position_of(tp):
            props["pos"] = position_of(tp)
        if tp.get(q("fo", "color")):
            props["color"] = tp.get(q("fo", "color")).lower()
        font = tp.get(q("style", "font-name")) or tp.get(q("fo", "font-family"))
        if font:
            props["font"] = fonts.get(font, font).strip("'\"")
        styles[st.get(q("style", "name"))] = props
    return styles


def paragraphs_of(root):
    return [p for p in root.find("office:body/office:text", NS).iter()
            if p.tag in (q("text", "p"), q("text", "h"))]


def runs(root):
    """The paragraphs as lists of runs {text, pos, color, font}."""
    styles = text_styles(root)
    out = []

    def emit(runs, text, props):
        if not text:
            return
        run = {"text": text, "pos": props.get("pos", "normal"),
               "color": props.get("color", ""), "font": props.get("font", "")}
        if runs and all(runs[-1][k] == run[k] for k in ("pos", "color", "font")):
            runs[-1]["text"] += text
        else:
            runs.append(run)

    def walk(el, props, runs):
        emit(runs, el.text, props)
        for child in el:
            if child.tag == q("text", "span"):
                merged = dict(props)
                merged.update(styles.get(child.get(q("text", "style-name")), {}))
                walk(child, merged, runs)
            elif child.tag == q("text", "s"):
                emit(runs, " " * int(child.get(q("text", "c"), "1")), props)
            elif child.tag == q("text", "tab"):
                emit(runs, "\t", props)
            elif child.tag == q("text", "line-break"):
                emit(runs, "\n", props)
            else:
                walk(child, props, runs)
            emit(runs, child.tail, props)

    for p in paragraphs_of(root):
        paragraph = []
        walk(p, dict(styles.get(p.get(q("text", "style-name")), {})), paragraph)
        out.append(paragraph)
    return out


def marks(root):
    """Lines with _{..} and ^{..}, and the coloured pieces."""
    styles = {name: (props.get("pos") if props.get("pos") != "normal" else None,
                     props.get("color")) for name, props in text_styles(root).items()}
    colours = []

    def mark(text, position, colour):
        if not text:
            return ""
        if colour and colour.lower() != "#000000":
            colours.append("%s:%s" % (text, colour.lower()))
        if position == "sub":
            return "_{%s}" % text
        if position == "super":
            return "^{%s}" % text
        return text

    def walk(el, position, colour):
        if el.tag == q("text", "span"):
            p, c = styles.get(el.get(q("text", "style-name")), (None, None))
            position = p or position
            colour = c or colour
        out = [mark(el.text, position, colour)]
        for ch in el:
            if ch.tag == q("text", "s"):
                out.append(" " * int(ch.get(q("text", "c"), "1")))
            elif ch.tag == q("text", "tab"):
                out.append("\t")
            elif ch.tag == q("text", "line-break"):
                out.append("\n")
            else:
                out.append(walk(ch, position, colour))
            out.append(mark(ch.tail, position, colour))
        return "".join(out).replace("}_{", "").replace("}^{", "")

    lines = []
    for p in paragraphs_of(root):
        p_style = styles.get(p.get(q("text", "style-name")), (None, None))
        lines.append(walk(p, p_style[0], p_style[1]))
    return lines, colours


UNITS = {"pt": 1.0, "in": 72.0, "cm": 72.0 / 2.54, "mm": 72.0 / 25.4, "pc": 12.0, "px": 0.75}


def points(length):
    m = re.fullmatch(r"(-?[0-9.]+)([a-z]+)", length or "")
    return round(float(m.group(1)) * UNITS[m.group(2)], 1) if m and m.group(2) in UNITS else None


ALIGN = {"start": "left", "left": "left", "end": "right", "right": "right", "center": "center",
         "justify": "justify"}


def layout(content, styles_xml):
    """Paragraph alignment and tab stops, following each style's parents."""
    paragraph_styles = {}
    for root in (styles_xml, content):
        for st in root.iter(q("style", "style")):
            if st.get(q("style", "family")) == "paragraph":
                paragraph_styles[st.get(q("style", "name"))] = st

    def prop(name, getter):
        seen = set()
        while name and name not in seen:
            seen.add(name)
            st = paragraph_styles.get(name)
            if st is None:
                return None
            pp = st.find("style:paragraph-properties", NS)
            value = getter(pp) if pp is not None else None
            if value is not None:
                return value
            name = st.get(q("style", "parent-style-name"))
        return None

    def tabs(pp):
        stops = pp.find("style:tab-stops", NS)
        if stops is None:
            return None
        return [{"pt": points(t.get(q("style", "position"))),
                 "type": t.get(q("style", "type"), "left")}
                for t in stops.findall("style:tab-stop", NS)]

    default_tab = None
    for st in styles_xml.iter(q("style", "default-style")):
        pp = st.find("style:paragraph-properties", NS)
        if st.get(q("style", "family")) == "paragraph" and pp is not None:
            default_tab = points(pp.get(q("style", "tab-stop-distance")))
    out = []
    for p, texts in zip(paragraphs_of(content), runs(content)):
        name = p.get(q("text", "style-name"))
        align = prop(name, lambda pp: pp.get(q("fo", "text-align")))
        out.append({"text": "".join(r["text"] for r in texts),
                    "align": ALIGN.get(align or "start", align),
                    "tabs": prop(name, tabs) or []})
    return {"default_tab_pt": default_tab, "paragraphs": out}


def main(argv):
    mode = "runs"
    if len(argv) > 1 and argv[1] in ("--marks", "--layout"):
        mode = argv.pop(1)[2:]
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        print("soffice not found", file=sys.stderr)
        return 1
    files = [os.path.abspath(f) for f in argv[1:]]
    rc = 0
    result = {}
    with tempfile.TemporaryDirectory(prefix="office-reader-") as work:
        convert(files, work, soffice)
        for f in files:
            name = os.path.basename(f)
            odt = odt_of(work, f)
            if odt is None:
                print("%s: conversion failed" % name, file=sys.stderr)
                if mode == "marks":
                    print("%s: CONVERSION FAILED" % name)
                rc = 1
                continue
            with zipfile.ZipFile(odt) as z:
                content = ET.fromstring(z.read("content.xml"))
                styles_xml = ET.fromstring(z.read("styles.xml"))
            if mode == "marks":
                lines, colours = marks(content)
                for line in lines:
                    print("%s: %s" % (name, line))
                print("%s colours: %s" % (name, " ".join(colours)))
            elif mode == "layout":
                result[name] = layout(content, styles_xml)
            else:
                result[name] = runs(content)
    if mode != "marks":
        json.dump(result, sys.stdout, ensure_ascii=False)
    return rc


if __name__ == "__main__":
    sys.exit(main(sys.argv))
