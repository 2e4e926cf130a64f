"""Pictures of the free-claim popup and the item popup it can lead to: the prize of each kind, the
close button and the two items' pictures. The board "extension/chaifen/diban.png" comes with the
purchase road's module and the claim button "extension/chaifen/queren.png" with the boot's.
"""
from pathlib import Path

from .common import picture_png, write_bytes

# Whole pictures: (file, width, height).
FILES = [
    ("extension/chaifen/shouchongSDK.png", 260, 150),
    ("extension/chaifen/choujiangquan.png", 220, 130),
    ("extension/chaifen/liuzuanshi.png", 220, 130),
    ("extension/chaifen/liuqianjinbi.png", 220, 130),
    ("extension/chaifen/guanbi.png", 56, 56),
    ("extension/chaifen/quanpinghongzha.png", 220, 130),
    ("extension/chaifen/bingdongdaoju.png", 220, 130),
]


def write(out: Path) -> None:
    for rel, w, h in FILES:
        write_bytes(out, rel, picture_png(rel, w, h))
