"""Pictures of the weapons tab's gun cards and upgrade panel and of the skills tab.

Frames are merged into the menu set's sheets that "boot" writes afresh: pictures into
"pic/ui_store1", words into "pic/text_ui2". The store hub's module writes the card's buy button, the
panel's background and upgrade button and the skills tab's upgrade button; the coin and gem icons, the
back button, the gun name words, the digit atlases and the fonts come from the modules that own them.
"""
from pathlib import Path

from .common import merge_sheet

GUN_FAMILIES = ["shouqiang", "jiqiang", "sandan", "juji"]

# (frame, width, height)
CARD_FRAMES = [
    ("kuang_zb.png", 129, 109),
    ("kuang_zb_hui.png", 129, 109),
    ("kuang_zb_act.png", 135, 115),
    # the size of "an_goumai.png": the card's button swaps between them
    ("an_wjiesuo.png", 80, 40),
    ("an_xiezai.png", 80, 40),
] + [
    ("%s%d.png" % (family, level), 100, 50) for level in range(1, 5) for family in GUN_FAMILIES
] + [
    ("jiatl.png", 100, 50),
    ("rpg.png", 100, 50),
]

PANEL_FRAMES = [
    ("an_manji.png", 90, 50),  # the size of "an_shengji.png": the button swaps between them
    ("shuzhi_jineng.png", 24, 14),
    ("shuzhi_jineng02.png", 24, 14),
]

SKILL_ICONS = ["icon_hz01.png", "icon_hz02.png", "icon_hz03.png", "icon_sj01.png", "icon_sj02.png",
               "icon_sj03.png", "icon_zd01.png", "icon_zd02.png", "icon_zd03.png"]

SKILL_FRAMES = [
    ("bgkuang_jineng.png", 776, 300),
    ("bg_jineng.png", 440, 90),
    ("icon_bg.png", 70, 70),
    ("suo_S.png", 30, 36),
    ("an_jineng.png", 110, 70),
    ("an_jineng03.png", 80, 80),
    ("an_jineng04.png", 180, 80),
] + [(name, 64, 64) for name in SKILL_ICONS]

WORD_FRAMES = [
    ("zi_goumai.png", 40, 20),
    ("zi_wjiesuo.png", 40, 20),
    ("zi_zhuangbei.png", 40, 20),
    ("zi_xiezai.png", 40, 20),
    ("zi_LV.png", 26, 16),
    ("zi_dq.png", 40, 20),
    ("zi_xyj.png", 60, 20),
    ("zi_manji.png", 60, 20),
] + [
    ("zi_jn_%s03.png" % name, 90, 22)
    for name in ("qphz", "bdd", "zczt", "zdsm", "sbgj", "yhjz", "sdwl", "kssj", "dnhj")
] + [("skillTitle_%d.png" % i, 160, 24) for i in range(9)] + [
    ("skillInfo_%d.png" % i, 360, 20) for i in range(9)
]

SHEETS = [
    ("pic/ui_store1", CARD_FRAMES + PANEL_FRAMES + SKILL_FRAMES),
    ("pic/text_ui2", WORD_FRAMES),
]

SHEET_WIDTH = 1024


def write(out: Path) -> None:
    for base, frames in SHEETS:
        merge_sheet(out, base, frames, SHEET_WIDTH)
