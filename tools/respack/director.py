"""The enemy director's pictures: the freeze-all overlay, merged into the full-screen battle sheet
that the router loads with the battle set (after boot.py, which writes the sheet's minimum)."""
from pathlib import Path

from .common import merge_sheet

FULL_SCREEN_SHEET = "pic/picInGame_fullScreen"
FRAMES = [("fullScreen02.png", 800, 480)]


def write(out: Path) -> None:
    merge_sheet(out, FULL_SCREEN_SHEET, FRAMES)
