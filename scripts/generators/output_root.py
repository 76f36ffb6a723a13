"""The one argument every content generator takes: the root of the tree it writes into.

    python3 scripts/generators/NAME.py [ROOT]

ROOT defaults to the repository this folder belongs to. A generator writes each of its files at
its repository path below ROOT (content/scenes/level1.json, app/icons/element-run-64.png, ...),
making the folders it needs, so it can be run into an empty temporary folder and what it wrote
compared with the checked-in files. Inputs (content/prefabs/runner.json, ...) are always read from
the repository itself.
"""
import argparse
import pathlib

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]


def parse(description):
    """The output root named on the command line, or the repository."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root", nargs="?", type=pathlib.Path, default=REPOSITORY,
                        help="the root to write below (default: the repository, %(default)s)")
    return parser.parse_args().root


def target(root, relative):
    """The path of the repository file `relative` below `root`, its folder made."""
    path = root / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    return path
