"""Pictures of the settings, daily-missions and account dialogs.

The settings and missions frames go into "pic/commonPic" and "pic/text_common", which the router
keeps loaded on every screen that opens those dialogs; the account dialog's pictures are files of
their own under "ui/Signup/". Sheets written by earlier modules are merged, not replaced.
"""
from pathlib import Path

from .common import merge_sheet, picture_png, write_bytes

COMMON_FRAMES = [
    # settings
    ("an_zt_zdsd.png", 120, 120),
    ("an_zt_zdmz.png", 120, 120),
    ("an_zt_yx.png", 120, 120),
    ("an_zt_yy.png", 120, 120),
    ("an_zt_yx02.png", 40, 40),
    ("jf_an_fanhui.png", 64, 64),
    # daily missions
    ("renwu_bg.png", 680, 400),
    ("zhuanpan_an_guanbi.png", 56, 56),
    ("renwu_an_lq.png", 110, 48),
    ("renwu_an_wwc.png", 110, 48),
    ("renwu_an_ylq.png", 110, 48),
    ("icon_jinbi_s.png", 26, 26),
    ("icon_zhuanshi_s.png", 26, 24),
]
TEXT_FRAMES = [("zi_shezhi.png", 110, 40)]

# The account dialog's pictures: (file, width, height).
FILES = [
    ("ui/Signup/sign-back.png", 500, 330),
    ("ui/Signup/signup.png", 150, 46),
    ("ui/Signup/signin.png", 150, 46),
    ("ui/Signup/btn_recover.png", 150, 46),
    ("ui/Signup/text_field.png", 156, 30),
    ("ui/Signup/loading01.png", 48, 48),
]


def write(out: Path) -> None:
    merge_sheet(out, "pic/commonPic", COMMON_FRAMES)
    merge_sheet(out, "pic/text_common", TEXT_FRAMES)
    for rel, w, h in FILES:
        write_bytes(out, rel, picture_png(rel, w, h))
