"""Engine-level sample files: sprite sheets, digit atlases, fonts, particles and a small tile map.

Game screens name most of these files themselves (digit atlases, fonts, particle files); the files
under "engine/" are the engine's own samples, which the drawing tests load whole.
"""
import base64
import gzip
import struct
import zlib
from pathlib import Path

from .common import (font_page_png, glyph_atlas_png, picture_png, plist, png, sheet_png, tiles_png, write_bytes,
                     write_text)

# Digit atlases the game names: (file, cell width, cell height). Twelve cells each: "0"-"9", ":" and ";".
DIGIT_ATLASES = [
    ("pic/icon_shuzi_28x33(2).png", 28, 33),
    ("extension/shuzi_jinqian_11x19.png", 11, 19),
    ("extension/shuzi_diaoxie_11x19.png", 11, 19),
    ("pic/shuzi_boshutishi_52x56.png", 52, 56),
    ("pic/zi_11x16_lan.png", 11, 16),
    ("pic/zi_11x16.png", 11, 16),
    ("pic/zi_11x16_hong.png", 11, 16),
    ("pic/shuzi_33x43.png", 33, 43),
    ("pic/zi_LV_11x19.png", 11, 19),
    ("pic/shuzi_14x20.png", 14, 20),
    ("pic/shuzi_22x28_bai.png", 22, 28),
    ("extension/shuzi_14x23_huang.png", 14, 23),
    ("extension/shuzi_14x23_bai.png", 14, 23),
    ("pic/shuzi_17x25_huang.png", 17, 25),
]
ATLAS_CHARS = "0123456789:;"

TTF_FONTS = ["fonts/arial.ttf", "fonts/neusa_bold.ttf"]

# Bitmap fonts the game names: (file, line height, base advance).
BITMAP_FONTS = [
    ("fonts/task.fnt", 26, 12),
    ("fonts/wuqiUpdate.fnt", 30, 16),
    ("fonts/hiero_uistore_green.fnt", 24, 13),
    ("fonts/hiero_uistore_red.fnt", 24, 13),
    ("engine/sample.fnt", 32, 10),
]

# Particle files: (file, duration); -1 runs until stopped.
PARTICLES = [
    ("particle/heroAddDropGoods.plist", 0.6),
    ("particle/huojiantong.plist", -1.0),
    ("particle/drop_goods.plist", 1.0),
    ("particle/uimainmanu_unearth2.plist", 2.0),
    ("particle/slotlayerget.plist", 0.8),
    ("engine/burst.plist", 0.5),
    ("engine/forever.plist", -1.0),
]


def _ttf_placeholder() -> bytes:
    # An sfnt header with no tables: the path exists and the bytes look like a font; nothing draws glyphs.
    return struct.pack(">IHHHH", 0x00010000, 0, 0, 0, 0)


def _glyph_boxes(line_height: int, advance: int):
    """(character, x, y, width, height, advance) of every glyph of a sample font."""
    boxes = []
    for i, code in enumerate(range(32, 127)):
        # Digits and capitals a little wider, the space narrower: advances a layout can tell apart.
        adv = advance
        if chr(code).isdigit() or chr(code).isupper():
            adv = advance + 2
        if code == 32:
            adv = advance // 2
        boxes.append((chr(code), (i % 16) * 16, (i // 16) * line_height, adv, line_height - 4, adv))
    return boxes


def _fnt(name: str, line_height: int, advance: int) -> str:
    page = Path(name).with_suffix(".png").name
    lines = [
        f'info face="{Path(name).stem}" size={line_height - 4} bold=0 italic=0 charset="" unicode=1 '
        f'stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1',
        f"common lineHeight={line_height} base={line_height - 6} scaleW=256 scaleH=256 pages=1 packed=0",
        f'page id=0 file="{page}"',
        f"chars count={126 - 32 + 1}",
    ]
    for ch, x, y, w, h, adv in _glyph_boxes(line_height, advance):
        lines.append(f"char id={ord(ch)} x={x} y={y} width={w} height={h} xoffset=0 "
                     f"yoffset=2 xadvance={adv} page=0 chnl=15")
    lines.append("kernings count=1")
    lines.append("kerning first=65 second=86 amount=-2")
    return "\n".join(lines) + "\n"


def _particle(texture: str, duration: float) -> dict:
    return {
        "duration": duration,
        "maxParticles": 40,
        "particleLifespan": 0.4,
        "particleLifespanVariance": 0.1,
        "emitterType": 0,
        "angle": 90.0,
        "angleVariance": 20.0,
        "speed": 60.0,
        "speedVariance": 10.0,
        "gravityx": 0.0,
        "gravityy": -30.0,
        "sourcePositionVariancex": 4.0,
        "sourcePositionVariancey": 4.0,
        "startParticleSize": 12.0,
        "startParticleSizeVariance": 2.0,
        "finishParticleSize": 4.0,
        "startColorRed": 1.0, "startColorGreen": 0.8, "startColorBlue": 0.3, "startColorAlpha": 1.0,
        "finishColorRed": 1.0, "finishColorGreen": 0.2, "finishColorBlue": 0.0, "finishColorAlpha": 0.0,
        "blendFuncSource": 770,
        "blendFuncDestination": 1,
        "textureFileName": texture,
    }


def _sheet(texture: str, frames: dict, fmt: int = 2) -> str:
    return plist({"frames": frames, "metadata": {"format": fmt, "textureFileName": texture,
                                                  "size": "{256,256}"}})


def _frame(x, y, w, h, rotated=False, offset=(0, 0), source=None) -> dict:
    sw, sh = source if source else (w, h)
    return {"frame": f"{{{{{x},{y}}},{{{w},{h}}}}}", "offset": f"{{{offset[0]},{offset[1]}}}",
            "rotated": rotated, "sourceColorRect": f"{{{{0,0}},{{{w},{h}}}}}", "sourceSize": f"{{{sw},{sh}}}"}


def _tmx() -> str:
    w, h = 6, 4
    ground = [1 + (x + y) % 4 for y in range(h) for x in range(w)]
    csv = "\n" + ",\n".join(",".join(str(g) for g in ground[r * w:(r + 1) * w]) for r in range(h)) + "\n"
    deco = [0] * (w * h)
    deco[7] = 5
    deco[8] = 6 | 0x80000000  # mirrored
    raw = b"".join(struct.pack("<I", g) for g in deco)
    zdata = base64.b64encode(zlib.compress(raw, 9)).decode("ascii")
    gzdata = base64.b64encode(gzip.compress(raw, 9, mtime=0)).decode("ascii")
    plain = base64.b64encode(raw).decode("ascii")
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.2" orientation="orthogonal" renderorder="right-down" width="{w}" height="{h}" tilewidth="32" tileheight="32">
 <properties>
  <property name="title" value="engine sample"/>
 </properties>
 <tileset firstgid="1" name="tiles" tilewidth="32" tileheight="32" spacing="0" margin="0">
  <image source="tiles.png" width="128" height="64"/>
 </tileset>
 <layer name="ground" width="{w}" height="{h}">
  <data encoding="csv">{csv}</data>
 </layer>
 <layer name="deco_zlib" width="{w}" height="{h}">
  <data encoding="base64" compression="zlib">
   {zdata}
  </data>
 </layer>
 <layer name="deco_gzip" width="{w}" height="{h}" visible="0">
  <data encoding="base64" compression="gzip">{gzdata}</data>
 </layer>
 <layer name="deco_plain" width="{w}" height="{h}" opacity="0.5">
  <data encoding="base64">{plain}</data>
 </layer>
 <objectgroup name="entry">
  <object id="1" name="entry1" x="16" y="32" width="32" height="16"/>
  <object id="2" name="entry2" x="160" y="96.5" width="0" height="0">
   <properties>
    <property name="speed" type="int" value="3"/>
    <property name="kind" value="dog"/>
   </properties>
  </object>
 </objectgroup>
 <objectgroup name="hero">
  <object id="3" name="out1" x="96" y="64"/>
 </objectgroup>
</map>
"""


def write(out: Path) -> None:
    for rel, cw, ch in DIGIT_ATLASES:
        write_bytes(out, rel, glyph_atlas_png(cw, ch, ATLAS_CHARS))
    for rel in TTF_FONTS:
        write_bytes(out, rel, _ttf_placeholder())
    for rel, line_height, advance in BITMAP_FONTS:
        write_text(out, rel, _fnt(rel, line_height, advance))
        boxes = [box[:5] for box in _glyph_boxes(line_height, advance)]
        write_bytes(out, str(Path(rel).with_suffix(".png")), font_page_png(256, 256, boxes))
    write_bytes(out, "particle/fire.png", png(32, 32, (255, 200, 80, 255)))
    write_bytes(out, "engine/spark.png", png(16, 16, (255, 255, 255, 255)))
    for rel, duration in PARTICLES:
        texture = "fire.png" if rel.startswith("particle/") else "spark.png"
        write_text(out, rel, plist(_particle(texture, duration)))

    # Sample sheets: a common-format sheet with a rotated and a trimmed frame, and the newer key form.
    sheet_a = {
        "btn_ok.png": _frame(0, 0, 60, 30),
        "btn_ok_down.png": _frame(60, 0, 60, 30),
        "icon_tall.png": _frame(0, 30, 30, 20, rotated=True),
        "icon_trim.png": _frame(40, 30, 20, 20, offset=(2, -1), source=(24, 24)),
    }
    write_bytes(out, "engine/sheet_a.png", sheet_png(128, 64, sheet_a))
    write_text(out, "engine/sheet_a.plist", _sheet("sheet_a.png", sheet_a))
    sheet_b = {
        "gem.png": {"textureRect": "{{0,0},{16,16}}", "spriteOffset": "{0,0}",
                    "spriteSourceSize": "{16,16}", "textureRotated": False, "aliases": []},
        "coin.png": {"textureRect": "{{16,0},{16,16}}", "spriteOffset": "{0,0}",
                     "spriteSourceSize": "{16,16}", "textureRotated": False, "aliases": []},
    }
    write_bytes(out, "engine/sheet_b.png", sheet_png(64, 64, sheet_b))
    write_text(out, "engine/sheet_b.plist", plist({
        "frames": sheet_b,
        "metadata": {"format": 3, "textureFileName": "sheet_b.png", "size": "{64,64}"},
    }))
    write_bytes(out, "engine/whole.png", picture_png("engine/whole.png", 40, 24))
    write_bytes(out, "engine/panel.png", picture_png("engine/panel.png", 48, 48))
    write_bytes(out, "engine/tiles.png", tiles_png(32, 32, 4, 2))
    write_text(out, "engine/sample.tmx", _tmx())
