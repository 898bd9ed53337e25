#!/usr/bin/env python3
"""make_font_subsets: cuts the window's substitute fonts down to the characters the program draws.

Usage: make_font_subsets.py OUT_DIR --sources FILE... --font FAMILY SOURCE_FILE NEW_FAMILY OUT_NAME...

The characters are every printable ASCII character and every other character found in the given
source files, so a caption, box text or label added to the program is covered at the next build.
Each --font names a face (by family, inside a font file or collection) and the family name its
subset gets: the subset keeps the face's outlines, embedded bitmaps, metrics and layout tables, so
its text looks the same, and carries its own name so that the full face stays what it was for
everything else. The copyright, licence and vendor records of the source face are kept.
"""

import argparse
import os
import sys
import time

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# Name records that name the family; the others (copyright, licence, designer) are kept.
FAMILY_NAME_IDS = (1, 3, 4, 6, 16, 21)


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        with open(path, encoding="utf-8") as source:
            chars.update(c for c in source.read() if ord(c) > 0x7F and c.isprintable())
    return "".join(sorted(chars))


def open_face(path, family):
    """The face of the file whose family is `family` (a collection holds several)."""
    # Nothing recalculated on saving: the face's own bounds and flags, which the rasteriser reads.
    keep = {"recalcBBoxes": False, "recalcTimestamp": False}
    if path.endswith((".ttc", ".otc")):
        faces = TTCollection(path, **keep).fonts
    else:
        faces = [TTFont(path, **keep)]
    for face in faces:
        names = face["name"]
        if family in (names.getDebugName(16), names.getDebugName(1)):
            return face
    sys.exit(f"make_font_subsets: no face named {family!r} in {path}")


def rename(face, new_family, source_family):
    names = face["name"]
    style = names.getDebugName(2) or "Regular"
    values = {
        1: new_family,
        3: f"{new_family} {style}",
        4: f"{new_family} {style}",
        6: (new_family + "-" + style).replace(" ", ""),
    }
    for record in list(names.names):
        if record.nameID in FAMILY_NAME_IDS:
            names.removeNames(nameID=record.nameID)
    for name_id, value in values.items():
        names.setName(value, name_id, 3, 1, 0x409)
    # The notice of change the Arphic Public License asks for: how and when.
    version = names.getDebugName(5) or ""
    built = time.strftime("%Y-%m-%d", time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))))
    names.setName(
        f"Modified on {built} by the wq-drill build (tools/generators/make_font_subsets.py): a subset of "
        f"{source_family} {version.strip()} holding only the characters the wq-drill program "
        f"draws, with the family renamed {new_family}. Outlines, bitmaps and metrics unchanged.",
        10, 3, 1, 0x409)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("--font", nargs=4, action="append", required=True,
                        metavar=("FAMILY", "SOURCE_FILE", "NEW_FAMILY", "OUT_NAME"))
    args = parser.parse_args()
    text = characters(args.sources)

    options = subset.Options()
    # Keep everything the text is drawn from: embedded bitmaps, every layout feature, the
    # original glyph hints and the OS/2 ranges and metrics the full face gives.
    options.drop_tables = ["BDF ", "FFTM", "DSIG"]
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.hinting = True
    options.notdef_outline = True
    options.prune_unicode_ranges = False
    options.recalc_bounds = False
    options.recalc_average_width = False
    options.recalc_timestamp = False

    for family, source_file, new_family, out_name in args.font:
        face = open_face(source_file, family)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(face)
        rename(face, new_family, family)
        face.save(f"{args.out_dir}/{out_name}")


if __name__ == "__main__":
    main()
