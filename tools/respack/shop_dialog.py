"""Pictures and words of the purchase road: the confirmation dialog's box and buttons, the shop
dialog's items, close button and weapon gift row, and the offers' price and body texts.

The confirmation dialog reads whole picture files under "extension/"; the shop dialog's frames go
into "pic/ui_store1", which loads on the menus and in battle alike (the dialog opens in both).
Its backdrop "uistore_bg.png", top bar "bg_top.png" and the two large items "pai_jinsdfbi2.png" and
"pai_zuanssdfhi02.png" (single-frame images of the boot) come from the modules that already add them.
"""
from pathlib import Path

from .common import merge_sheet, merge_strings, picture_png, write_bytes

# Whole pictures: (file, width, height).
FILES = [
    ("extension/chaifen/diban.png", 400, 240),
    ("extension/goumai.png", 110, 44),
    ("extension/btn_rateme.png", 110, 44),
    ("extension/btn_watch_video.png", 110, 44),
    ("extension/quxiao1.png", 110, 44),
    ("extension/buy1.png", 170, 250),
]

FRAMES = [
    ("an_shangdian02.png", 80, 50),
    ("pai_fuhuo.png", 160, 115),
    ("pai_jinbi01.png", 160, 115),
    ("pai_choujiang.png", 160, 115),
    ("pai_zuanshi01.png", 160, 115),
    ("libao.png", 110, 90),
    ("yigoumai.png", 90, 36),
] + [("libao0%d.png" % n, 110, 90) for n in range(1, 7)]

# Price texts by price key, the body of the store offers, and the rate and video offers.
STRINGS = {
    "liangkuai": "2 USD",
    "sikuai": "4 USD",
    "liukuai": "6 USD",
    "shikuai": "10 USD",
    "kefu": "Confirm the purchase?",
    "rateme": "Rate the game",
    "rateme_exp": "Rate us and get 100 gems",
    "watch_video": "Free gems",
    "watch_video_exp": "Watch a video for gems",
}

SHEET_WIDTH = 1024


def write(out: Path) -> None:
    for rel, w, h in FILES:
        write_bytes(out, rel, picture_png(rel, w, h))
    merge_sheet(out, "pic/ui_store1", FRAMES, SHEET_WIDTH)
    merge_strings(out, STRINGS)
