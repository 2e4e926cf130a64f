"""The battle HUD's stick pictures, the hero's reload ring and protection glow, and the pointer to the
fire stick that the hero's arrival in the move lesson puts up.

Merged into the in-battle sheet "pic/pic_In_gameUI", which boot.py rewrites with its minimum set;
this module sorts after it, so the frames below are added to that sheet instead of being lost.
"""
from pathlib import Path

from .common import merge_sheet

BATTLE_SHEET = "pic/pic_In_gameUI"

# (name, width, height). The stick bases cover the 78 px claim circle; the knobs sit on them.
HUD_FRAMES = [
    ("n_shoubing_L.png", 160, 160),
    ("n_shoubing_L02.png", 72, 72),
    ("n_shoubing_R.png", 160, 160),
    ("n_shoubing_R02.png", 72, 72),
    ("jiazai01.png", 48, 48),
    ("jiazai02.png", 56, 56),
    ("fz05.png", 96, 96),
    ("jiantou.png", 40, 48),
    ("zi_tishi02ff.png", 200, 40),
]


def write(out: Path) -> None:
    merge_sheet(out, BATTLE_SHEET, HUD_FRAMES)
