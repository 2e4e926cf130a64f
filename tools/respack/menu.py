"""Pictures of the dialog kit, the stock dialogs and the main menu.

Frames go into sheets the scene router already loads: the dialog pictures into "pic/commonPic" and
"pic/text_common" (resident on menus and in battle alike; the coin icon into "pic/ui_store1", below),
the main menu's into "pic/text_ui1".
Sheets written by modules before this one are merged, not replaced, and each texture is rewritten
large enough for every frame it lists. "stringsScript.xml" is merged the same way, so other screens
can add their own keys.
"""
from pathlib import Path

from .common import glyph_atlas_png, merge_sheet, merge_strings, picture_png, write_bytes

# The dialog kit and the stock dialogs: (frame, width, height).
COMMON_FRAMES = [
    ("kuang_goumai.png", 560, 320),
    ("an_fanhui02.png", 170, 70),
    ("an_js.png", 170, 70),
    ("an_jiesuan.png", 200, 80),
    ("bgkuang_guanqia.png", 620, 400),
    ("fenggexiao_jiesuan.png", 520, 8),
    ("bg_pingjia.png", 180, 180),
    ("icon_zhuanshi.png", 30, 28),
    ("jx_dianji.png", 64, 72),
]
# The coin icon of the dialogs on the menus. Not in the common sheet: that sheet loads first in battle
# too, and the frame cache keeps the first sheet's frame of a name, so the HUD's batch on the battle
# sheet would get a frame of another texture. "pic/ui_store1" loads with the menus and last in battle.
STORE_FRAMES = [("icon_jinbi.png", 30, 30)]
TEXT_FRAMES = [
    ("zi_queding.png", 80, 36),
    ("zi_quxiao.png", 80, 36),
    ("zi_tishi.png", 420, 90),
    ("tishi_tuichu.png", 360, 60),
    ("zi_jiatltishi.png", 420, 90),
    ("wenzi_jsyx.png", 420, 90),
    ("zi_gm.png", 300, 40),
    ("zi_xh.png", 70, 30),
    ("zi_tishi02.png", 380, 40),
    ("zi_moshi.png", 90, 30),
    ("zi_putong.png", 70, 30),
    ("zi_kunnan.png", 70, 30),
    ("zi_zdsl.png", 200, 50),
    ("zi_hdjli.png", 110, 30),
    ("zi_yjswq.png", 150, 34),
    ("zi_js_chongshi.png", 90, 36),
    ("zi_js_xiayiguan.png", 120, 36),
    ("zi_jtl.png", 110, 34),
    ("zi_hjt.png", 110, 34),
] + [
    ("%s%02d.png" % (family, level), 110, 34)
    for family in ("zi_sou", "zi_bu", "zi_sandan", "zi_juji")
    for level in range(1, 5)
] + [("pingjia_%s.png" % grade, 120, 120) for grade in "SABCDE"]

# The main menu's frames.
MENU_FRAMES = [
    ("kaishi1.png", 260, 190),
    ("kaishi2.png", 180, 70),
    ("fengmianzi1.png", 330, 180),
    ("gebo1.png", 120, 60),
    ("fanhui.png", 90, 60),
    ("an_shezhi.png", 70, 70),
    ("an_gouwuche.png", 70, 70),
    ("an_guanyu.png", 70, 70),
]

SHEETS = [
    ("pic/commonPic", COMMON_FRAMES),
    ("pic/text_common", TEXT_FRAMES),
    ("pic/text_ui1", MENU_FRAMES),
    ("pic/ui_store1", STORE_FRAMES),
]

# Whole pictures: (file, width, height).
FILES = [
    ("ui/Signup/alert_box2.png", 420, 240),
    ("ui/Signup/close_button.png", 48, 48),
    ("ui/Signup/button_signup.png", 120, 48),
    ("btn_more_games.png", 120, 40),
    ("btn_restore.png", 120, 40),
]
# Digit atlases ("0"-"9", ":" and ";"): (file, cell width, cell height).
ATLASES = [("pic/zi_tishi04_17x24.png", 17, 24)]
ATLAS_CHARS = "0123456789:;"

# Named ".jpg" as the menu asks for it, but written as a PNG: the engine tells images apart by their
# bytes, and the snapshot decodes PNG only.
BACKGROUND = ("pic/fengmianbeijMainmenu.jpg", 800, 480)

STRINGS = {
    # Short: the three labels share the bottom strip with the More games and Restore buttons.
    "tel3": "help@emberfold.example",
    "userid": "Player",
    "userreading": "Terms of use",
}

SHEET_WIDTH = 1024


def write(out: Path) -> None:
    for base, frames in SHEETS:
        merge_sheet(out, base, frames, SHEET_WIDTH)
    for rel, w, h in FILES:
        write_bytes(out, rel, picture_png(rel, w, h))
    for rel, w, h in ATLASES:
        write_bytes(out, rel, glyph_atlas_png(w, h, ATLAS_CHARS))
    rel, w, h = BACKGROUND
    write_bytes(out, rel, picture_png(rel, w, h))
    merge_strings(out, STRINGS)
