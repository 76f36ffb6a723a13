#!/usr/bin/python3
"""Cuts the game's font for the browser build to the characters the game can show: basic Latin
(every digit and label the code writes, log lines), the replacement character, every character
of a string in the shipped content files and of a string literal in the game's sources. Fails,
naming the character and the file it comes from, when the font lacks one of them. Hinting is
dropped: the game rasterises the outlines itself.

    cut_font.py FONT OUT --content FILE... --sources DIR...
Runs with Debian's Python, which has fontTools (package python3-fonttools).
"""
import argparse
import json
import pathlib
import re
import sys

from fontTools import subset, ttLib

BASIC_LATIN = {chr(c) for c in range(0x20, 0x7F)}
REPLACEMENT = "\uFFFD"
# A C++ string literal, with its escapes; u8/L prefixes need no care, the characters are the same.
STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_of(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_of(item)


def wanted_characters(content_files, source_dirs):
    """Each character beyond basic Latin with the first file it was found in."""
    found = {}

    def note(text, origin):
        for char in text:
            if char.isprintable() and char not in BASIC_LATIN:
                found.setdefault(char, origin)

    for path in content_files:
        if path.suffix == ".json":
            for text in strings_of(json.loads(path.read_text(encoding="utf-8"))):
                note(text, path)
    for folder in source_dirs:
        for path in sorted(folder.rglob("*")):
            if path.suffix in (".cpp", ".h"):
                for literal in STRING_LITERAL.findall(path.read_text(encoding="utf-8")):
                    note(literal, path)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("font", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--content", type=pathlib.Path, nargs="*", default=[])
    parser.add_argument("--sources", type=pathlib.Path, nargs="*", default=[])
    args = parser.parse_args()

    extra = wanted_characters(args.content, args.sources)
    characters = BASIC_LATIN | {REPLACEMENT} | set(extra)
    cmap = ttLib.TTFont(args.font).getBestCmap()
    missing = sorted(c for c in characters if ord(c) not in cmap)
    if missing:
        for char in missing:
            print(f"cut_font: {args.font.name} has no glyph for {char!r} (U+{ord(char):04X}) "
                  f"from {extra.get(char, 'the basic set')}", file=sys.stderr)
        return 1

    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    options.drop_tables += ["FFTM"]
    font = ttLib.TTFont(args.font)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    font.save(args.out)

    # The check that counts: the written font maps every wanted character.
    kept = ttLib.TTFont(args.out).getBestCmap()
    lost = sorted(c for c in characters if ord(c) not in kept)
    if lost:
        print(f"cut_font: the cut font lost {', '.join(f'U+{ord(c):04X}' for c in lost)}", file=sys.stderr)
        return 1
    print(f"cut_font: {args.out.name}: {len(characters)} characters, {args.out.stat().st_size} bytes "
          f"(from {args.font.stat().st_size})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
