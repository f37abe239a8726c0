#!/usr/bin/env python3
"""Prints every character the game can show: printable ASCII and each other character
written in its scene files, configuration and sources. The web build keeps only these
glyphs of its font, which makes the font a small part of the download."""
import pathlib
import sys

SUFFIXES = {".json", ".txt", ".cpp", ".h", ".py"}


def main(root: pathlib.Path, folders: list[str]) -> None:
    characters = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.is_file() and path.suffix in SUFFIXES:
                text = path.read_text(encoding="utf-8", errors="ignore")
                characters.update(c for c in text if ord(c) > 0x7F and c.isprintable())
    # U+FFFD stands in for bytes that are not UTF-8.
    characters.add("\ufffd")
    sys.stdout.write("".join(sorted(characters)))


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]), sys.argv[2:])
