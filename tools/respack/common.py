"""Helpers shared by the pack writers: deterministic files, PNGs of a given size, XML plists.

The pictures are painted so that a snapshot of a screen can be read by eye: every frame of a sheet
in a flat colour of its own (from its name, so it never changes) with a one-pixel darker border and
its name where it fits, backgrounds as a gradient, tilesets as numbered tiles, and digit atlases and
bitmap-font pages with their characters.
"""
import colorsys
import struct
import zlib
from pathlib import Path
from xml.sax.saxutils import escape


def write_bytes(out: Path, rel: str, data: bytes) -> None:
    path = out / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_bytes() == data:
        return  # keep the time stamp, so nothing downstream rebuilds
    path.write_bytes(data)


def write_text(out: Path, rel: str, text: str) -> None:
    write_bytes(out, rel, text.encode("utf-8"))


def _encode_png(width: int, height: int, raw: bytes) -> bytes:
    """An RGBA PNG of rows that already carry their filter byte."""
    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png(width: int, height: int, rgba=(200, 200, 200, 255)) -> bytes:
    """A valid PNG of the given size, one flat colour."""
    row = b"\x00" + bytes(rgba) * width
    return _encode_png(width, height, row * height)


# ---- painting -----------------------------------------------------------------------------------

# The pixel font: five column bytes per glyph from " " to "~", bit 0 the top row (5 x 7 on a 6 x 8 cell).
_FONT = bytes.fromhex("000000000000005f00000007000700147f147f14242a7f2a12231308646236495522500005030000001c2241000041221c00082a1c2a0808083e080800503000000808080808006060000020100804023e5149453e00427f400042615149462141454b311814127f1027454545393c4a49493001710905033649494936064949291e003636000000563600000814224100141414141400412214080201510906324979413e7e1111117e7f494949363e414141227f4141221c7f494949417f090909013e4149497a7f0808087f00417f41002040413f017f081422417f404040407f020c027f7f0408107f3e4141413e7f090909063e4151215e7f09192946464949493101017f01013f4040403f1f2040201f3f4038403f631408146307087008076151494543007f41410002040810200041417f0004020102044040404040000102040020545454787f484444383844444420384444487f3854545418087e0901020c5252523e7f0804047800447d40002040443d007f1028440000417f40007c041804787c0804047838444444387c14141408081414187c7c080404084854545420043f4440203c4040207c1c2040201c3c4030403c44281028440c5050503c4464544c44000836410000007f000000413608000804081008")


def _glyph(ch: str):
    """The (column, row) pixels of a character; a hollow box for one the font lacks."""
    code = ord(ch)
    if code == 32:
        return []
    if not 32 < code < 127:
        return [(x, y) for y in range(7) for x in range(5) if x in (0, 4) or y in (0, 6)]
    cols = _FONT[(code - 32) * 5:(code - 32) * 5 + 5]
    return [(x, y) for x in range(5) for y in range(7) if cols[x] >> y & 1]


def frame_colour(name: str):
    """A flat colour of the frame's own, stable across builds: hue and shade from the name."""
    h = zlib.crc32(name.encode("utf-8"))
    # Hues near magenta are left out: magenta is what a missing image draws as.
    hue = ((h % 300) + (50 if h % 300 >= 270 else 0)) / 360.0
    sat = 0.45 + ((h >> 9) % 30) / 100.0
    val = 0.70 + ((h >> 17) % 25) / 100.0
    r, g, b = colorsys.hsv_to_rgb(hue, sat, val)
    return (int(r * 255), int(g * 255), int(b * 255))


def _darker(rgb, factor=0.55):
    return tuple(int(c * factor) for c in rgb)


def _ink_for(rgb):
    """Black on light colours, white on dark ones."""
    return (0, 0, 0, 255) if rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114 > 140000 else (255, 255, 255, 255)


class Canvas:
    """RGBA pixels, rows from the top, that encode to a PNG."""

    def __init__(self, width: int, height: int, rgba=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.buf = bytearray(bytes(rgba) * (width * height))

    def fill(self, x: int, y: int, w: int, h: int, rgba) -> None:
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        if x0 >= x1 or y0 >= y1:
            return
        row = bytes(rgba) * (x1 - x0)
        for r in range(y0, y1):
            off = (r * self.width + x0) * 4
            self.buf[off:off + len(row)] = row

    def text(self, x: int, y: int, text: str, rgba, scale: int = 1) -> None:
        for i, ch in enumerate(text):
            for gx, gy in _glyph(ch):
                self.fill(x + (i * 6 + gx) * scale, y + gy * scale, scale, scale, rgba)

    def label(self, x: int, y: int, w: int, h: int, text: str, rgba, largest: int = 3) -> None:
        """The text centred in the box at the largest scale that fits; cut short if even 1 is too wide."""
        if h < 9 or w < 8:
            return
        for scale in range(largest, 0, -1):
            if (6 * len(text) - 1) * scale <= w - 4 and 7 * scale <= h - 4:
                tw = (6 * len(text) - 1) * scale
                self.text(x + (w - tw) // 2, y + (h - 7 * scale) // 2, text, rgba, scale)
                return
        fits = (w - 4 + 1) // 6
        if fits >= 2:
            self.text(x + 2, y + (h - 7) // 2, text[:fits], rgba)

    def named_box(self, x: int, y: int, w: int, h: int, name: str) -> None:
        """The frame's flat colour, a one-pixel darker border and its name (without ".png")."""
        rgb = frame_colour(name)
        self.fill(x, y, w, h, _darker(rgb) + (255,))
        self.fill(x + 1, y + 1, w - 2, h - 2, rgb + (255,))
        self.label(x + 1, y + 1, w - 2, h - 2, _stem(name), _ink_for(rgb))

    def blit_turned(self, other: "Canvas", x: int, y: int) -> None:
        """Puts `other` here turned a quarter clockwise, the way a packer stores a rotated frame."""
        w, h = other.width, other.height
        for ty in range(w):
            for tx in range(h):
                if not (0 <= x + tx < self.width and 0 <= y + ty < self.height):
                    continue
                src = ((h - 1 - tx) * w + ty) * 4
                dst = ((y + ty) * self.width + x + tx) * 4
                self.buf[dst:dst + 4] = other.buf[src:src + 4]

    def png(self) -> bytes:
        stride = self.width * 4
        raw = b"".join(b"\x00" + bytes(self.buf[r * stride:(r + 1) * stride]) for r in range(self.height))
        return _encode_png(self.width, self.height, raw)


def _stem(name: str) -> str:
    base = name.rsplit("/", 1)[-1]
    return base[:-4] if base.lower().endswith((".png", ".jpg")) else base


def sheet_png(width: int, height: int, frames: dict) -> bytes:
    """The texture of a sheet: each frame of the `frames` dictionary (as the sheet's plist holds it)
    painted in its own colour with its name; a rotated frame is stored turned, so it reads upright
    when drawn."""
    canvas = Canvas(width, height)
    for name, entry in frames.items():
        nums = _rect_numbers(entry.get("frame", entry.get("textureRect", "")))
        if len(nums) != 4:
            continue
        x, y, w, h = nums
        if w <= 0 or h <= 0:
            continue
        if entry.get("rotated", entry.get("textureRotated", False)):
            upright = Canvas(w, h)
            upright.named_box(0, 0, w, h, name)
            canvas.blit_turned(upright, x, y)
        else:
            canvas.named_box(x, y, w, h, name)
    return canvas.png()


def picture_png(name: str, width: int, height: int) -> bytes:
    """A whole picture: a screen-sized one (a background) as a gradient with its name in a corner,
    a smaller one as a named box like a sheet frame."""
    canvas = Canvas(width, height)
    if width * height >= 400 * 240:
        top = frame_colour(name)
        bottom = _darker(top, 0.35)
        for r in range(height):
            t = r / max(1, height - 1)
            canvas.fill(0, r, width, 1, tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
        canvas.text(6, height - 14, _stem(name), (255, 255, 255, 255))
    else:
        canvas.named_box(0, 0, width, height, name)
    return canvas.png()


def glyph_atlas_png(cell_width: int, cell_height: int, chars: str) -> bytes:
    """A character atlas in one row: each character white on clear in its cell, as large as fits."""
    canvas = Canvas(cell_width * len(chars), cell_height)
    scale = max(1, min((cell_width - 1) // 5, (cell_height - 1) // 7))
    for i, ch in enumerate(chars):
        x = i * cell_width + (cell_width - 5 * scale) // 2
        y = (cell_height - 7 * scale) // 2
        canvas.text(x, y, ch, (255, 255, 255, 255), scale)
    return canvas.png()


def font_page_png(width: int, height: int, glyphs) -> bytes:
    """A bitmap-font page: each (character, x, y, w, h) white on clear in its box."""
    canvas = Canvas(width, height)
    for ch, x, y, w, h in glyphs:
        scale = max(1, min(w // 6, h // 8))
        canvas.text(x + max(0, (w - 5 * scale) // 2), y + max(0, (h - 7 * scale) // 2), ch, (255, 255, 255, 255), scale)
    return canvas.png()


def tiles_png(tile_width: int, tile_height: int, columns: int, rows: int = 1) -> bytes:
    """A tileset whose tiles tell apart: a colour, a border and the tile id (from 1) on each."""
    canvas = Canvas(tile_width * columns, tile_height * rows)
    for i in range(columns * rows):
        x, y = (i % columns) * tile_width, (i // columns) * tile_height
        rgb = _GROUND[i % len(_GROUND)]
        canvas.fill(x, y, tile_width, tile_height, _darker(rgb, 0.85) + (255,))
        canvas.fill(x + 1, y + 1, tile_width - 2, tile_height - 2, rgb + (255,))
        canvas.label(x, y, tile_width, tile_height, str(i + 1), _darker(rgb, 0.6) + (255,), 1)
    return canvas.png()


# Ground colours, quiet enough that what stands on the map stays easy to see.
_GROUND = [(96, 128, 88), (128, 116, 92), (104, 112, 120), (84, 112, 72), (140, 132, 104), (92, 100, 84)]


def _plist_value(v, indent: int) -> str:
    pad = "\t" * indent
    if isinstance(v, bool):
        return f"{pad}<{'true' if v else 'false'}/>\n"
    if isinstance(v, int):
        return f"{pad}<integer>{v}</integer>\n"
    if isinstance(v, float):
        return f"{pad}<real>{v!r}</real>\n"
    if isinstance(v, str):
        return f"{pad}<string>{escape(v)}</string>\n"
    if isinstance(v, (list, tuple)):
        body = "".join(_plist_value(x, indent + 1) for x in v)
        return f"{pad}<array>\n{body}{pad}</array>\n"
    if isinstance(v, dict):
        body = "".join(f"{pad}\t<key>{escape(str(k))}</key>\n{_plist_value(x, indent + 1)}" for k, x in v.items())
        return f"{pad}<dict>\n{body}{pad}</dict>\n"
    raise TypeError(f"cannot write {type(v).__name__} to a plist")


def plist(root) -> str:
    """An XML property list; dictionaries keep their insertion order."""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + _plist_value(root, 0) + '</plist>\n')


def _rect_numbers(rect_text: str):
    return [int(float(n)) for n in rect_text.replace("{", " ").replace("}", " ").replace(",", " ").split()]


def merge_sheet(out: Path, base: str, frames, row_width: int = 1024) -> None:
    """Adds (name, width, height) frames to the sheet base + ".plist" that an earlier module may have
    written, below the frames it holds (theirs are kept, ours replace same-named ones), packed in rows
    of at most row_width pixels; the texture grows to cover every frame."""
    import plistlib
    plist_path = out / (base + ".plist")
    texture = Path(base).name + ".png"
    entries = {}
    metadata = {"format": 2, "textureFileName": texture}
    if plist_path.exists():
        try:
            old = plistlib.loads(plist_path.read_bytes())
            entries = dict(old.get("frames", {}))
            metadata = dict(old.get("metadata", metadata))
        except Exception:  # a damaged earlier sheet is replaced whole
            entries = {}
    mine = {name for name, _, _ in frames}
    kept = {k: v for k, v in entries.items() if k not in mine}

    def bottom(v):
        nums = _rect_numbers(v.get("frame", ""))
        return nums[1] + nums[3] if len(nums) == 4 else 0

    y = max([bottom(v) for v in kept.values()] + [0])
    x, shelf = 0, 0
    for name, w, h in frames:
        if x > 0 and x + w > row_width:
            x, y, shelf = 0, y + shelf, 0
        kept[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
        x += w
        shelf = max(shelf, h)
    width, height = 1, 1
    for v in kept.values():
        nums = _rect_numbers(v.get("frame", ""))
        if len(nums) == 4:
            width = max(width, nums[0] + nums[2])
            height = max(height, nums[1] + nums[3])
    metadata["size"] = "{%d,%d}" % (width, height)
    write_bytes(out, base + ".plist", plist({"frames": kept, "metadata": metadata}).encode("utf-8"))
    write_bytes(out, str(Path(base).parent / metadata.get("textureFileName", texture)), sheet_png(width, height, kept))


def merge_strings(out: Path, strings: dict) -> None:
    """Adds the keys to the UI string file "stringsScript.xml" that an earlier module may have
    written; ours win, so a regenerated pack never keeps an old text."""
    import plistlib
    path = out / "stringsScript.xml"
    merged = {}
    if path.exists():
        try:
            merged = dict(plistlib.loads(path.read_bytes()))
        except Exception:
            merged = {}
    merged.update(strings)
    write_bytes(out, "stringsScript.xml", plist(merged).encode("utf-8"))
