"""The in-battle story dialog's pictures (film bars, text box, hint, portraits) and the spotlight's pointer.

Merged into the in-battle sheet after boot.py has written it, like hud.py does.
"""
from pathlib import Path

from .common import merge_sheet, picture_png, write_bytes

BATTLE_SHEET = "pic/pic_In_gameUI"

# (name, width, height). The bars are wider than the screen so the film frame has no gaps.
STORY_FRAMES = [
    ("black.png", 820, 80),
    ("duihuakuang.png", 560, 130),
    ("zi_djjx.png", 120, 24),
    ("touxiang_1.png", 160, 200),
    ("touxiang.png", 160, 200),
    ("touxiang_fxy.png", 160, 200),
    # The move lesson's ring, hints and stick pointer.
    ("quan_xuanzhong.png", 96, 48),
    ("zi_tishi0fd3.png", 180, 32),
    ("jiantou_yaogan.png", 40, 40),
    ("jiantou_yaogan_zi.png", 160, 32),
    ("zi_tishsai04.png", 180, 32),
    # The bomb lesson's hint and the machine-gun step's.
    ("zi_tishi0fd1.png", 180, 32),
    ("jx_dianji.png", 64, 72),
]


def write(out: Path) -> None:
    merge_sheet(out, BATTLE_SHEET, STORY_FRAMES)
    write_pointer(out)


def write_pointer(out: Path) -> None:
    # The spotlight's pulsing pointer is a loose picture, not a sheet frame.
    write_bytes(out, "zhishi.png", picture_png("zhishi.png", 64, 64))
