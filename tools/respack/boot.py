"""The boot's packaged data file "res", the cover picture, and the menu and battle sprite-sheet sets.

Screen modules that run later (by name) may write richer versions of the same sheets; these are the
minimum the boot and the sheet swaps need: every sheet of both sets with its texture, and every single
frame image at its size.
"""
from pathlib import Path

from .common import picture_png, plist, sheet_png, write_bytes

# Sheets of the two sets (plist, texture), each with a few frames named after the sheet.
SHEETS = [
    "pic/commonPic", "pic/text_common", "extension/mf_p", "pic/text_ui2", "pic/text_ui1", "pic/ui_store1",
    "pic/pic_In_gameUI", "pic/picInGame_fullScreen", "pic/picInGameBlood", "pic/picInGameJinBi",
    "pic/text_game",
]

# Single-frame images: (file, width, height).
SINGLE_FRAMES = [
    ("mfmmloew.png", 443, 155),
    ("extension/pai_jinsdfbi2.png", 243, 123),
    ("extension/pai_zuanssdfhi02.png", 243, 124),
    ("extension/pai_jbbsdafz02.png", 216, 231),
    ("extension/pai_zssdfabz02.png", 216, 231),
    ("extension/6822.png", 200, 200),
    ("extension/68.png", 173, 253),
    ("extension/an_huodong.png", 69, 74),
    ("extension/chaifen/queren.png", 120, 138),
    ("fengmianzi5.png", 413, 141),
]


def _frames(names) -> dict:
    frames = {}
    for i, name in enumerate(names):
        frames[name] = {
            "frame": "{{%d,0},{32,32}}" % (i * 32),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{32,32}}",
            "sourceSize": "{32,32}",
        }
    return frames


def _sheet(texture: str, frames: dict) -> str:
    return plist({
        "frames": frames,
        "metadata": {"format": 2, "textureFileName": texture, "size": "{%d,32}" % (32 * len(frames))},
    })


def write(out: Path) -> None:
    # The packaged data file the boot copies into the writable folder at every start.
    write_bytes(out, "res", b"emberfold packaged data\n")
    for base in SHEETS:
        stem = Path(base).name
        names = [f"{stem}_{i}.png" for i in range(3)]
        frames = _frames(names)
        write_bytes(out, base + ".png", sheet_png(32 * len(names), 32, frames))
        write_bytes(out, base + ".plist", _sheet(stem + ".png", frames).encode("utf-8"))
    for rel, w, h in SINGLE_FRAMES:
        write_bytes(out, rel, picture_png(rel, w, h))
