"""Pictures of the store hub: its tabs and counters, the level-up banner, the weapons tab (slots,
strip and the small gun pictures the slots and strip cells show) and the character tab.

Pictures go into "pic/ui_store1" and words into "pic/text_ui1", both of the menu set. The small gun
pictures go into "pic/text_ui1" too: "pic/ui_store1" also loads in battle, last, and would take over
the battle sheet's frames of the same names.
Sheets written by earlier modules are merged, not replaced.
"""
from pathlib import Path

from .common import merge_sheet
from .hud_display import GUN_FRAMES

PICTURE_FRAMES = [
    # the hub
    ("lv_up_L.png", 200, 90),
    ("lv_up_R.png", 200, 90),
    ("lv_up.png", 260, 260),
    ("bg_top.png", 800, 68),
    ("an_a.png", 136, 60),
    ("an_b.png", 136, 60),
    ("an_shangdian.png", 120, 50),
    # the weapons tab
    ("an_fanhui.png", 150, 62),
    ("an_xrwdc01.png", 80, 80),
    ("an_xrwdc02.png", 80, 80),
    ("bg_jinengkong.png", 380, 100),
    ("bg_L.png", 180, 412),
    ("aocao_zhuangbei.png", 86, 86),
    ("aocao_zhuangbei02.png", 86, 10),
    ("bgkuang_beibao03.png", 40, 30),
    ("aocao.png", 30, 420),
    ("bgkuang_beibao02.png", 690, 80),
    ("bgkuang_beibao.png", 800, 112),
    # the gun list's card button and the upgrade panel and skills tab the hub points at
    ("an_goumai.png", 80, 40),
    ("bgkuang_zhuangbei.png", 600, 330),
    ("an_shengji.png", 90, 50),
    ("an_update.png", 150, 62),
    # the character tab
    ("pai_js01.png", 200, 280),
    ("pai_jds02.png", 200, 280),
    ("pai_js02.png", 200, 280),
    ("an_ycz.png", 150, 56),
    ("an_cz.png", 150, 56),
]

WORD_FRAMES = [
    ("zi_wqzb.png", 100, 30),
    ("zi_wqzb02.png", 100, 30),
    ("zi_jnsj.png", 100, 30),
    ("zi_jnsj02.png", 100, 30),
    ("zi_jsxz01.png", 100, 30),
    ("zi_jsxz02.png", 100, 30),
    ("zi_xiezai (2).png", 60, 26),
]
# The battle sheet holds the same names; a sheet of the menu set alone keeps the battle's own.
WORD_FRAMES += GUN_FRAMES

SHEET_WIDTH = 1024


def write(out: Path) -> None:
    merge_sheet(out, "pic/ui_store1", PICTURE_FRAMES, SHEET_WIDTH)
    merge_sheet(out, "pic/text_ui1", WORD_FRAMES, SHEET_WIDTH)
