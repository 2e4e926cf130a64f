"""The enemies' and the hero's health pictures: the enemy HP bar (background and fill) and the
elite's selection ring in the blood sheet, the hero's red hurt flash in the full-screen sheet, the
HUD's kill-streak plate and caption in the battle UI sheet and the streak's digit atlas (after
boot.py, which writes the sheets' minimum)."""
from pathlib import Path

from .common import glyph_atlas_png, merge_sheet, write_bytes

BLOOD_SHEET = "pic/picInGameBlood"
BLOOD_FRAMES = [("image-2656.png", 50, 8), ("image-2661.png", 48, 6), ("quan_xuanzhong.png", 80, 40)]
FULL_SCREEN_SHEET = "pic/picInGame_fullScreen"
FULL_SCREEN_FRAMES = [("fullScreen01.png", 800, 480)]
UI_SHEET = "pic/pic_In_gameUI"
UI_FRAMES = [("bg_liansha.png", 160, 40), ("bg_liansha02.png", 90, 30)]
STREAK_DIGITS = ("pic/shuzi_33x43.png", 33, 43)
ATLAS_CHARS = "0123456789:;"


def write(out: Path) -> None:
    merge_sheet(out, BLOOD_SHEET, BLOOD_FRAMES)
    merge_sheet(out, FULL_SCREEN_SHEET, FULL_SCREEN_FRAMES)
    merge_sheet(out, UI_SHEET, UI_FRAMES)
    name, w, h = STREAK_DIGITS
    write_bytes(out, name, glyph_atlas_png(w, h, ATLAS_CHARS))
