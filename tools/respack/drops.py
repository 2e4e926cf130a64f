"""The pictures of pickups and of the full-screen skills: drop-point box icons and their glow, coins,
the gem, gun gifts, the falling bombs with their blast, the bomb's overlay, the boost icons and the
HUD's drop and gift texts.

Merged into the battle sheets that boot.py writes; this module sorts after it.
"""
from pathlib import Path

from .common import merge_sheet

ICON_FRAMES = [
    ("jiagongji.png", 40, 40), ("jiafangyu.png", 40, 40), ("jiasudu.png", 40, 40), ("jiaxue.png", 40, 40),
    ("jiarpg.png", 48, 32), ("jiajtl.png", 48, 32), ("jiajbi.png", 40, 40),
] + [("fz0%d.png" % i, 64, 64) for i in range(1, 9)] + [
    ("swuqi_0%d.png" % i, 56, 36) for i in range(1, 7)
] + [
    ("icon_zhuanshi.png", 30, 28), ("iconL_zuanshi.png", 60, 56),
    ("icon_gongji.png", 30, 30), ("icon_fangyu.png", 30, 30), ("icon_sudu.png", 30, 30),
]

COIN_FRAMES = [("add_jinbi0%d.png" % i, 32, 32) for i in range(1, 5)]

BLAST_FRAMES = [("fullScreen03.png", 800, 480)] + [("xl0%d.png" % i, 40, 60) for i in range(1, 4)] + [
    ("hb%02d.png" % i, 120, 120) for i in range(1, 13)
]

TEXT_FRAMES = [("zi_ygmlb.png", 260, 40), ("zi_wuzi.png", 220, 40)]


def write(out: Path) -> None:
    merge_sheet(out, "pic/pic_In_gameUI", ICON_FRAMES)
    merge_sheet(out, "pic/picInGameJinBi", COIN_FRAMES)
    merge_sheet(out, "pic/picInGame_fullScreen", BLAST_FRAMES)
    merge_sheet(out, "pic/text_game", TEXT_FRAMES)
