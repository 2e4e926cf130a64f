"""Pictures of the lucky wheel, the offer page and the weapon-pack offer and notice.

The wheel, the offer page and the pack offer take their frames from "pic/ui_store1", which the offer
page loads itself and both sheet sets keep; the weapon-obtained notice shows over the battle HUD, so
its frame goes into the battle sheet beside the gun pictures it shows. The offer page's five packs
are picture files of their own. Sheets written by earlier modules are merged, not replaced.
"""
from pathlib import Path

from .common import merge_sheet, picture_png, write_bytes

STORE_SHEET = "pic/ui_store1"
BATTLE_SHEET = "pic/pic_In_gameUI"

WHEEL_FRAMES = [
    ("zhuanpan_bg.png", 560, 300),
    ("zhuanpan_bg02.png", 190, 90),
    ("zhuanpan_bg03.png", 190, 90),
    ("zhuanpan_an_kaishi.png", 150, 60),
    ("zhuanpan_biankuang.png", 64, 64),
    ("yihuode.png", 60, 30),
]
OFFER_PAGE_FRAMES = [
    ("jf_bg.png", 620, 420),
    ("an_lingqu.png", 150, 60),
    ("pai_hjq02.png", 260, 120),
    ("pai_th02.png", 260, 120),
    ("pai_zuanshi_02.png", 260, 120),
    ("pai_jinbao02.png", 260, 120),
    ("pai_zhwz02.png", 260, 120),
]
PACK_OFFER_FRAMES = [
    ("pai_zuanshi021.png", 90, 80),
    ("pai_jinbi02.png", 90, 80),
    ("X.png", 60, 30),
    ("zi_tejia.png", 80, 30),
    ("renwu_an_queding.png", 150, 60),
] + [("pai_wuqi0%d.png" % n, 140, 90) for n in range(1, 7)]
NOTICE_FRAMES = [("tishi_hdwq.png", 300, 120)]

# (file, width, height)
OFFER_PAGE_FILES = [("extension/libao%d.png" % n, 170, 95) for n in range(1, 6)]


def write(out: Path) -> None:
    merge_sheet(out, STORE_SHEET, WHEEL_FRAMES + OFFER_PAGE_FRAMES + PACK_OFFER_FRAMES)
    merge_sheet(out, BATTLE_SHEET, NOTICE_FRAMES)
    for rel, w, h in OFFER_PAGE_FILES:
        write_bytes(out, rel, picture_png(rel, w, h))
