"""Helpers shared by the pack writers: deterministic files, PNGs of a given size, XML plists."""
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


def png(width: int, height: int, rgba=(200, 200, 200, 255)) -> bytes:
    """A valid PNG of the given size, one flat colour."""
    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgba) * width
    raw = row * height
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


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
    write_bytes(out, str(Path(base).parent / metadata.get("textureFileName", texture)), png(width, height))
