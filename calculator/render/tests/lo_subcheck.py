#!/usr/bin/env python3
"""What a word processor reads from our clipboard forms.

usage: lo_subcheck.py FILE...   (.rtf, .html)

Loads every file with LibreOffice headless (a private profile in a temporary folder), saves it
as ODT and prints one line per paragraph: "NAME: TEXT" with subscripts as _{..} and
superscripts as ^{..}, then "NAME colours: a:#rrggbb b:#rrggbb" for the coloured pieces.
Exit 1 when a conversion fails, 2 on bad usage.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

NS = {
    'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
    'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
    'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
    'fo': 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0',
}
S = '{%s}' % NS['style']
T = '{%s}' % NS['text']
FO = '{%s}' % NS['fo']


def convert(files, work, soffice):
    """Converts the files to ODT in work/out-KIND; HTML needs the Writer HTML filter."""
    profile = 'file://' + os.path.join(work, 'profile')
    env = dict(os.environ)
    env.pop('DISPLAY', None)
    groups = {
        'rtf': [f for f in files if not f.lower().endswith(('.html', '.htm'))],
        'html': [f for f in files if f.lower().endswith(('.html', '.htm'))],
    }
    for kind, group in groups.items():
        if not group:
            continue
        args = [soffice, '-env:UserInstallation=' + profile, '--headless', '--norestore']
        if kind == 'html':
            args.append('--infilter=HTML (StarWriter)')
        args += ['--convert-to', 'odt:writer8', '--outdir', os.path.join(work, 'out-' + kind)]
        args += group
        subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=75, check=False)


def styles_of(root):
    """Style name -> (position 'sub'/'super'/None, colour or None)."""
    found = {}
    for st in root.iter(S + 'style'):
        tp = st.find('style:text-properties', NS)
        if tp is None:
            continue
        position = None
        value = tp.get(S + 'text-position')
        if value:
            first = value.split()[0]
            if first == 'sub' or first.startswith('-'):
                position = 'sub'
            elif first == 'super' or (first.endswith('%') and first != '0%'):
                position = 'super'
        found[st.get(S + 'name')] = (position, tp.get(FO + 'color'))
    return found


def read_paragraphs(odt):
    root = ET.fromstring(zipfile.ZipFile(odt).read('content.xml'))
    styles = styles_of(root)
    colours = []

    def mark(text, position, colour):
        if not text:
            return ''
        if colour and colour.lower() not in ('#000000',):
            colours.append('%s:%s' % (text, colour.lower()))
        if position == 'sub':
            return '_{%s}' % text
        if position == 'super':
            return '^{%s}' % text
        return text

    def walk(el, position, colour):
        if el.tag == T + 'span':
            p, c = styles.get(el.get(T + 'style-name'), (None, None))
            position = p or position
            colour = c or colour
        out = [mark(el.text, position, colour)]
        for ch in el:
            if ch.tag == T + 's':
                out.append(' ' * int(ch.get(T + 'c', '1')))
            elif ch.tag == T + 'tab':
                out.append('\t')
            elif ch.tag == T + 'line-break':
                out.append('\n')
            else:
                out.append(walk(ch, position, colour))
            out.append(mark(ch.tail, position, colour))
        return ''.join(out).replace('}_{', '').replace('}^{', '')

    body = root.find('office:body/office:text', NS)
    lines = []
    for p in body.iter():
        if p.tag in (T + 'p', T + 'h'):
            p_style = styles.get(p.get(T + 'style-name'), (None, None))
            lines.append(walk(p, p_style[0], p_style[1]))
    return lines, colours


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    soffice = shutil.which('soffice') or shutil.which('libreoffice')
    if not soffice:
        print('soffice not found', file=sys.stderr)
        return 1
    files = [os.path.abspath(f) for f in argv[1:]]
    rc = 0
    with tempfile.TemporaryDirectory(prefix='zerafin-lo-') as work:
        convert(files, work, soffice)
        for f in files:
            name = os.path.basename(f)
            kind = 'html' if name.lower().endswith(('.html', '.htm')) else 'rtf'
            odt = os.path.join(work, 'out-' + kind, os.path.splitext(name)[0] + '.odt')
            if not os.path.isfile(odt) or os.path.getsize(odt) == 0:
                print('%s: CONVERSION FAILED' % name)
                rc = 1
                continue
            lines, colours = read_paragraphs(odt)
            for line in lines:
                print('%s: %s' % (name, line))
            print('%s colours: %s' % (name, ' '.join(colours)))
    return rc


if __name__ == '__main__':
    sys.exit(main(sys.argv))
