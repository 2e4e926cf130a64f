"""Pictures of the chapter screen and the level screen, in the menu set's sheets.

Frames are merged into sheets that "boot" writes afresh and other screen modules extend: the screens'
pictures into "pic/ui_store1", their words into "pic/text_ui2", the third difficulty's word beside the
other two in "pic/text_common". The digit sheet, the grade frames and the rate and shop buttons come
from the modules that own them.
"""
from pathlib import Path

from .common import merge_sheet

# (frame, width, height)
PICTURE_FRAMES = [
    ("uistore_bg.png", 800, 480),
    ("bgkuang_guanqia_S.png", 358, 257),
] + [("dg%d.png" % chapter, 300, 190) for chapter in range(1, 7)] + [
    ("suo_L.png", 80, 96),
    ("an_return.png", 150, 62),
    ("an_continue.png", 150, 62),
    ("biaoti.png", 800, 67),
] + [("zhuanpan_icon0%d.png" % i, 70, 70) for i in range(2, 5)] + [
    ("renwu_icon.png", 64, 52),
    ("an_guanqia02.png", 104, 100),
    ("an_guanqia04.png", 104, 100),
    ("an_guanqia.png", 104, 100),
    ("an_guanqia_00.png", 81, 10),
    ("shuzi_22x28_bai02.png", 14, 28),
]

# The chapter screen's title, then the six chapter titles of the level screen.
WORD_FRAMES = [("zi_gqxz.png", 200, 44)] + [
    (name, 200, 44) for name in ("zi_zmdd.png", "zi_jxl.png", "zi_dst.png", "zi_ssq.png", "zi_tsg.png", "zi_tcc.png")
]

DIFFICULTY_FRAMES = [("zi_diyu.png", 70, 30)]

SHEETS = [
    ("pic/ui_store1", PICTURE_FRAMES),
    ("pic/text_ui2", WORD_FRAMES),
    ("pic/text_common", DIFFICULTY_FRAMES),
]

SHEET_WIDTH = 1024


def write(out: Path) -> None:
    for base, frames in SHEETS:
        merge_sheet(out, base, frames, SHEET_WIDTH)
