"""The battle HUD's display pictures: top-row buttons, counters' icons, health bar, skill buttons,
the ammunition gauge in its fifteen steps, gun slots with every gun's small picture, the notices,
and the pause and defeat dialogs.

Merged into the in-battle sheet "pic/pic_In_gameUI" (boot.py writes it first, hud.py adds the
sticks); this module sorts after both, so their frames are kept.
"""
from pathlib import Path

from .common import merge_sheet

BATTLE_SHEET = "pic/pic_In_gameUI"

GUN_FAMILIES = ["shouqiangxiao", "jiqiangx", "sandanx", "jujix"]

# (name, width, height)
DISPLAY_FRAMES = [
    ("n_zanting.png", 56, 56),
    ("an_gouwuche02.png", 56, 56),
    ("an_zdxj.png", 60, 60),
    ("an_zdxj02.png", 60, 60),
    ("zi_djpmjx.png", 240, 40),
    ("bg_liansha.png", 180, 60),
    ("bg_liansha02.png", 90, 30),
    ("n_aocao_02.png", 180, 56),
    ("n_aocao.png", 180, 56),
    ("n_aocao02.png", 120, 14),
    # batched: in battle this sheet holds the coin icon before any other sheet that names it
    ("icon_jinbi.png", 28, 28),
    ("icon_hzjn02.png", 64, 64),
    ("icon_hzjn.png", 64, 64),
    ("icon_bdjn02.png", 64, 64),
    ("icon_bdjn.png", 64, 64),
    ("n_zidanj.png", 60, 84),
    ("n_zidanj02.png", 44, 44),
    ("aocao_zhuangbei03.png", 66, 56),
    ("aocao_zhuangbei_Ingame.png", 64, 52),
    ("shuzi_xiegang.png", 10, 16),
    ("zi_boshutishi.png", 200, 60),
    ("zi_wuzi.png", 260, 40),
    ("iconL_zuanshi.png", 80, 80),
    # the pause and defeat dialogs (the rest are in the common sheets the battle also loads)
    ("zi_yxzt.png", 160, 40),
    ("zi_zdsb.png", 160, 40),
    ("an_zt_tczc.png", 84, 84),
    ("an_zt_jxyx.png", 84, 84),
    ("zi_fuhuo.png", 120, 40),
    ("shibaijs_zi.png", 120, 40),
    ("shibaijs_an.png", 140, 70),
    ("an_jiesuan_shangdian.png", 140, 80),
    ("zi_js_fanhui.png", 90, 36),
]
# The gauge: 15 steps of one height, 0 empty to 14 full.
GAUGE_FRAMES = [("n_zidanj0%02d.png" % n, 20, 70) for n in range(15)]
GUN_FRAMES = [("%s%d.png" % (GUN_FAMILIES[g % 4], g // 4 + 1), 60, 40) for g in range(16)] + [
    ("jiatlx.png", 60, 40),
    ("rpgx.png", 60, 40),
]


def write(out: Path) -> None:
    merge_sheet(out, BATTLE_SHEET, DISPLAY_FRAMES + GAUGE_FRAMES + GUN_FRAMES)
