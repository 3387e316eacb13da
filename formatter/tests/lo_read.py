#!/usr/bin/env python3
"""Reads RTF and HTML files the way a word processor does: LibreOffice (headless) converts each to
ODT, and the paragraphs come out as JSON runs with their vertical position, colour and font.

usage: lo_read.py FILE...      (FILE ends in .rtf, .html or .htm)
output: {"FILE-NAME": [[{"text": "Fe", "pos": "normal", "color": "#c01010", "font": "Courier New"},
                        {"text": "2", "pos": "sub", ...}], ...], ...}
exit 0 when every file was converted, 1 otherwise, 2 on bad usage.
"""
import json
import os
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


def convert(files, outdir, profile):
    """One LibreOffice start for all files; HTML goes through Writer's HTML filter."""
    groups = {"html": [f for f in files if f.lower().endswith((".html", ".htm"))],
              "other": [f for f in files if not f.lower().endswith((".html", ".htm"))]}
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    for kind, group in groups.items():
        if not group:
            continue
        cmd = ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore"]
        if kind == "html":
            cmd.append("--infilter=HTML (StarWriter)")
        cmd += ["--convert-to", "odt:writer8", "--outdir", outdir] + group
        subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=180, check=False)


def text_properties(root):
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
        position = tp.get(q("style", "text-position"))
        if position:
            first = position.split()[0]
            if first == "sub" or first.startswith("-"):
                props["pos"] = "sub"
            elif first == "super" or (first.endswith("%") and first != "0%"):
                props["pos"] = "super"
            else:
                props["pos"] = "normal"
        if tp.get(q("fo", "color")):
            props["color"] = tp.get(q("fo", "color")).lower()
        font = tp.get(q("style", "font-name")) or tp.get(q("fo", "font-family"))
        if font:
            props["font"] = fonts.get(font, font).strip("'\"")
        styles[st.get(q("style", "name"))] = props
    return styles


def paragraphs(odt):
    with zipfile.ZipFile(odt) as z:
        root = ET.fromstring(z.read("content.xml"))
    styles = text_properties(root)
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

    body = root.find("office:body/office:text", NS)
    for p in body.iter():
        if p.tag in (q("text", "p"), q("text", "h")):
            runs = []
            walk(p, dict(styles.get(p.get(q("text", "style-name")), {})), runs)
            out.append(runs)
    return out


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("soffice") is None:
        print("soffice not found", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="pelbar-lo-")
    try:
        files = [os.path.abspath(f) for f in argv[1:]]
        convert(files, os.path.join(work, "out"), os.path.join(work, "profile"))
        result, rc = {}, 0
        for f in files:
            stem = os.path.splitext(os.path.basename(f))[0]
            odt = os.path.join(work, "out", stem + ".odt")
            if not os.path.exists(odt):
                print("%s: conversion failed" % f, file=sys.stderr)
                rc = 1
                continue
            result[os.path.basename(f)] = paragraphs(odt)
        json.dump(result, sys.stdout, ensure_ascii=False)
        return rc
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
