"""The pictures of shots: bullets, muzzle flashes, the trail, sparks at a wall, blood on a body and
the rocket's explosion with its ring.

Merged into the battle sheets that boot.py rewrites with its minimum set; this module sorts after
it, so the frames below are added to those sheets instead of being lost.
"""
from pathlib import Path

from .common import merge_sheet

# (name, width, height). The trail's width is the divisor of its stretch.
SHOT_FRAMES = [
    ("shouqiangzidan.png", 12, 6),
    ("jujizidan.png", 24, 6),
    ("sandanzidan-.png", 8, 8),
    ("rpgzidan01.png", 32, 12),
    ("jiqiangzidan.png", 14, 6),
    ("guaizidan1.png", 16, 16),
    ("tuowei.png", 64, 6),
    ("kaihuo1.png", 60, 30),
    ("kaihuo2.png", 72, 40),
] + [("fire_0%d.png" % i, 24, 24) for i in range(1, 5)]

BLOOD_FRAMES = [("blood2_0%d.png" % i, 40, 40) for i in range(1, 4)]

BLAST_FRAMES = [("RPGBAO0%d.png" % i, 128, 128) for i in range(1, 6)] + [("HUAN.png", 96, 96)]


def write(out: Path) -> None:
    merge_sheet(out, "pic/pic_In_gameUI", SHOT_FRAMES)
    merge_sheet(out, "pic/picInGameBlood", BLOOD_FRAMES)
    merge_sheet(out, "pic/picInGame_fullScreen", BLAST_FRAMES)
