"""Frame-and-module animations of the battle actors: binary ".dat" files (one also as ".xml") in
"anim/", each with a sprite sheet of the same name and its texture.

Every clip the actors play is here: the hero's body and gun clips for every state and facing, the
sixteen enemy kinds with their state clips, the map turret, the drop-point box and the falling
bomb (the XML one). Frames carry attack and body boxes sized for the actors' hit tests and key
frames where the actors wait for one (an enemy's blow, a turret's shot).

The ".dat" layout (little-endian, int32 = signed 32-bit, string = int32 byte count + bytes):
  header string, animation name string, clip count int32, clips
  clip   = name string, frame count int32, frames
  frame  = duration int32, flag int32, module count int32, modules, attack box 4 x int32, body box 4 x int32
  module = sheet frame name string, x int32, y int32, flip int32, rotate int32
Boxes are (x, y, width, height) with y growing downwards from the node's origin; a module's (x, y)
is the top-left corner of its drawn bounds.
"""
import math
import plistlib
import struct
from pathlib import Path
from xml.sax.saxutils import quoteattr

from .common import plist, sheet_png, write_bytes, write_text

HEADER = "emberfold-anim 1"
FOLDER = "anim/"


class Module:
    __slots__ = ("name", "x", "y", "flip", "rotate")

    def __init__(self, name, x, y, flip=0, rotate=0):
        self.name, self.x, self.y, self.flip, self.rotate = name, int(x), int(y), flip, rotate


class Frame:
    __slots__ = ("duration", "flag", "modules", "red", "green")

    def __init__(self, duration, flag, modules, red, green):
        self.duration, self.flag, self.modules = duration, flag, modules
        self.red = tuple(int(v) for v in red)
        self.green = tuple(int(v) for v in green)


class Animation:
    def __init__(self, name):
        self.name = name
        self.clips = []   # (clip name, [Frame])
        self.sheet = {}   # sheet frame name -> (w, h), insertion order

    def clip(self, name, frames):
        self.clips.append((name, frames))

    def part(self, name, w, h):
        self.sheet.setdefault(name, (w, h))
        return name


# ---- encoders ----------------------------------------------------------------------------------

_I = struct.Struct("<i")


def _int(v: int) -> bytes:
    return _I.pack(v)


def _str(s: str) -> bytes:
    b = s.encode("utf-8")
    return _I.pack(len(b)) + b


def encode_dat(anim: Animation) -> bytes:
    out = [_str(HEADER), _str(anim.name), _int(len(anim.clips))]
    for name, frames in anim.clips:
        out.append(_str(name))
        out.append(_int(len(frames)))
        for f in frames:
            out.append(struct.pack("<iii", f.duration, f.flag, len(f.modules)))
            for m in f.modules:
                out.append(_str(m.name))
                out.append(struct.pack("<iiii", m.x, m.y, m.flip, m.rotate))
            out.append(struct.pack("<iiii", *f.red))
            out.append(struct.pack("<iiii", *f.green))
    return b"".join(out)


def encode_xml(anim: Animation) -> str:
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<animation name={quoteattr(anim.name)}>"]
    for name, frames in anim.clips:
        lines.append(f"  <sprite name={quoteattr(name)}>")
        for f in frames:
            lines.append(f'    <frame duration="{f.duration}" flag="{f.flag}">')
            for m in f.modules:
                lines.append(f'      <module name={quoteattr(m.name)} x="{m.x}" y="{m.y}" flip="{m.flip}" '
                             f'rotate="{m.rotate}"/>')
            for tag, (x, y, w, h) in (("red_rect", f.red), ("green_rect", f.green)):
                lines.append(f'      <{tag} x="{x}" y="{y}" width="{w}" height="{h}"/>')
            lines.append("    </frame>")
        lines.append("  </sprite>")
    lines.append("</animation>")
    return "\n".join(lines) + "\n"


def _pow2(n: int) -> int:
    p = 16
    while p < n:
        p *= 2
    return p


def encode_sheet(anim: Animation, texture: str):
    """Shelf-packs the sheet frames; returns (plist text, texture width, texture height)."""
    frames = {}
    width_limit = 512
    x = y = shelf = 0
    used_w = 0
    for name, (w, h) in anim.sheet.items():
        if x + w > width_limit:
            x, y, shelf = 0, y + shelf + 1, 0
        frames[name] = {"frame": f"{{{{{x},{y}}},{{{w},{h}}}}}", "offset": "{0,0}", "rotated": False,
                        "sourceColorRect": f"{{{{0,0}},{{{w},{h}}}}}", "sourceSize": f"{{{w},{h}}}"}
        x += w + 1
        used_w = max(used_w, x)
        shelf = max(shelf, h)
    tw, th = _pow2(used_w), _pow2(y + shelf)
    text = plist({"frames": frames, "metadata": {"format": 2, "textureFileName": texture,
                                                  "size": f"{{{tw},{th}}}"}})
    return text, tw, th


def write_animation(out: Path, anim: Animation, xml: bool = False, dat: bool = True) -> None:
    texture = f"{anim.name}.png"
    sheet, tw, th = encode_sheet(anim, texture)
    if dat:
        write_bytes(out, f"{FOLDER}{anim.name}.dat", encode_dat(anim))
    if xml:
        write_text(out, f"{FOLDER}{anim.name}.xml", encode_xml(anim))
    write_text(out, f"{FOLDER}{anim.name}.plist", sheet)
    write_bytes(out, f"{FOLDER}{texture}", sheet_png(tw, th, plistlib.loads(sheet.encode("utf-8"))["frames"]))


# ---- facings -----------------------------------------------------------------------------------

# Hero and gun facings: (EightDirection, hero suffix, gun suffix, screen angle in degrees clockwise
# from the right, y down).
FACINGS = [
    (0, "up", "up", -90.0), (1, "down", "down", 90.0), (2, "left", "left", 180.0), (3, "right", "right", 0.0),
    (8, "zshang1", "zs1", -112.5), (9, "zshang2", "zs2", -135.0), (10, "zshang3", "zs3", -157.5),
    (11, "zxia3", "zx3", 112.5), (12, "zxia2", "zx2", 135.0), (13, "zxia1", "zx1", 157.5),
    (14, "yshang3", "ys3", -67.5), (15, "yshang2", "ys2", -45.0), (16, "yshang1", "ys1", -22.5),
    (17, "yxia1", "yx1", 67.5), (18, "yxia2", "yx2", 45.0), (19, "yxia3", "yx3", 22.5),
]

GUN_FAMILIES = [  # prefix, gun picture width and height
    ("sq", 20, 8), ("jq", 32, 10), ("sdq", 34, 10), ("jjq", 44, 8), ("jtl", 40, 14), ("rpg", 44, 14),
]


def _view(angle: float) -> str:
    """Which drawn view a facing uses: up, down, side (right) or side mirrored (left)."""
    if -135.0 < angle < -45.0:
        return "up"
    if 45.0 < angle < 135.0:
        return "down"
    return "right" if -90.0 <= angle <= 90.0 else "left"


def hero(name: str) -> Animation:
    a = Animation(name)
    w, h = 40, 64
    body = (-18, -64, 36, 64)
    for _, suffix, _, angle in FACINGS:
        view = _view(angle)
        picture = "right" if view == "left" else view
        flip = 1 if view == "left" else 0
        # The gun sits at the top-left corner of the attack box: shoulder height, a little towards
        # the facing.
        mx = round(6 * math.cos(math.radians(angle)))
        mount = (mx - 4, -40, 8, 8)
        stand = [Frame(3, 0, [Module(a.part(f"{name}_{picture}_stand{i}.png", w, h), -20, -64, flip)], mount, body)
                 for i in range(2)]
        walk = [Frame(1, 0, [Module(a.part(f"{name}_{picture}_walk{i}.png", w, h), -20, -64 + (i % 2), flip)],
                      mount, body) for i in range(4)]
        a.clip(f"stand_{suffix}", stand)
        a.clip(f"walk_{suffix}", walk)
    return a


def _gun_module(picture: str, w: int, h: int, angle: float) -> Module:
    view = _view(angle)
    if view == "right":
        return Module(picture, 0, -h // 2)
    if view == "left":
        return Module(picture, -w, -h // 2, flip=1)
    if view == "down":
        return Module(picture, -h // 2, 0, rotate=90)
    return Module(picture, -h // 2, -w, rotate=270)


def guns(name: str) -> Animation:
    a = Animation(name)
    for prefix, w, h in GUN_FAMILIES:
        still = a.part(f"{name}_{prefix}.png", w, h)
        flash = a.part(f"{name}_{prefix}_fire.png", w, h)
        for _, _, suffix, angle in FACINGS:
            # The muzzle is the attack box's top-left corner, at the barrel's end along the facing.
            mx = round(w * math.cos(math.radians(angle)))
            my = round(w * math.sin(math.radians(angle)))
            muzzle = (mx, my, 4, 4)
            body = (-6, -6, 12, 12)
            a.clip(f"{prefix}_{suffix}", [Frame(1, 0, [_gun_module(still, w, h, angle)], muzzle, body)])
            a.clip(f"{prefix}_fire_{suffix}", [Frame(1, 0, [_gun_module(flash, w, h, angle)], muzzle, body),
                                               Frame(1, 0, [_gun_module(still, w, h, angle)], muzzle, body)])
    return a


# ---- enemies -----------------------------------------------------------------------------------

# Kind -> (file base, picture width, height). The boss nodes are scaled 1.5 and the spider 0.7 by
# the enemy itself, so the file sizes are unscaled.
ENEMIES = [
    ("chef", 48, 72), ("dama", 48, 72), ("boy", 44, 70), ("girl", 44, 70), ("dog", 56, 44),
    ("boy_max", 50, 76), ("police", 48, 74), ("police_max", 52, 78), ("worker", 48, 72),
    ("zombie", 48, 72), ("zombie_max", 54, 78), ("worker_max", 52, 78),
    ("boss01", 64, 96), ("boss2", 64, 96), ("zhizhu", 48, 36), ("boss03", 64, 96),
]
BOSS_FIRST, BOSS_SECOND, SPIDER, BOSS_THIRD = 12, 13, 14, 15


class _Enemy:
    """Frame builders for one enemy: the body box over the feet, the attack box reaching out to
    the facing side (the "_up" clips face up-left, "_down" down-left; mirroring makes the right)."""

    def __init__(self, anim: Animation, w: int, h: int):
        self.a, self.w, self.h = anim, w, h
        bw = round(w * 0.8)
        self.body = (-bw // 2, -h, bw, h)
        reach = max(45, w)
        self.hit = {
            "up": (-reach - 5, -h - 10, reach + 25, h + 20),
            "down": (-reach - 5, -h // 2, reach + 25, h // 2 + 45),
        }

    def pic(self, pose: str, i: int) -> str:
        return self.a.part(f"{self.a.name}_{pose}{i}.png", self.w, self.h)

    def frame(self, pose, i, side, duration=2, flag=0, rotate=0):
        if rotate in (90, 270):  # lying down: the drawn bounds turn with the picture
            module = Module(self.pic(pose, i), -self.h // 2, -self.w, rotate=rotate)
        else:
            module = Module(self.pic(pose, i), -self.w // 2, -self.h, rotate=rotate)
        return Frame(duration, flag, [module], self.hit[side], self.body)

    def cycle(self, pose, side, count, duration=2, key_at=None, rotate_last=0):
        frames = []
        for i in range(count):
            rotate = rotate_last if i == count - 1 else 0
            frames.append(self.frame(pose, i % 4, side, duration, 1 if i == key_at else 0, rotate))
        return frames


def enemy(kind: int) -> Animation:
    name, w, h = ENEMIES[kind]
    a = Animation(name)
    e = _Enemy(a, w, h)
    for side in ("up", "down"):
        a.clip(f"walk_{side}", e.cycle(f"{side}_walk", side, 4))
        # The blow lands on the third frame: the enemy hurts the hero there if its box touches him.
        a.clip(f"attack_{side}", e.cycle(f"{side}_attack", side, 4, duration=2, key_at=2))
        a.clip(f"hurt_{side}", e.cycle(f"{side}_hurt", side, 2, duration=1))
    if kind in (BOSS_FIRST, SPIDER, BOSS_THIRD):
        for side in ("up", "down"):
            a.clip(f"die_{side}", e.cycle(f"{side}_die", side, 4, rotate_last=90))
    else:
        a.clip("die", e.cycle("down_die", "down", 4, rotate_last=90))
    # The corpse fading away; played forever, so one long frame.
    a.clip("diappear", [e.frame("down_die", 3, "down", duration=10, rotate=90)])

    if kind == BOSS_FIRST:
        for side in ("up", "down"):
            a.clip(f"attack_{side}_01", e.cycle(f"{side}_attack", side, 4, key_at=2))
            a.clip(f"attack_{side}_02", e.cycle(f"{side}_attack", side, 5, key_at=3))
            a.clip(f"max_{side}", e.cycle(f"{side}_max", side, 3))
            a.clip(f"max_walk_{side}", e.cycle(f"{side}_max", side, 4))
            a.clip(f"max_attack_{side}_01", e.cycle(f"{side}_max", side, 4, key_at=2))
            a.clip(f"max_attack_{side}_02", e.cycle(f"{side}_max", side, 5, key_at=3))
            a.clip(f"maxback_{side}", e.cycle(f"{side}_max", side, 3))
    elif kind == BOSS_SECOND:
        a.clip("bianshen_1", e.cycle("down_change", "down", 4))
        # The summoning door: spiders come out at the attack box's corner, and it burns the hero
        # while he touches it.
        door = (-40, -30, 80, 40)
        a.clip("men", [Frame(2, 0, [Module(e.pic("down_change", i), -w // 2, -h)], door, e.body) for i in range(4)])
        a.clip("bianshen_2", e.cycle("down_change", "down", 4))
    elif kind == BOSS_THIRD:
        for side in ("up", "down"):
            a.clip(f"paxia_{side}", e.cycle(f"{side}_egg", side, 3))
            a.clip(f"baochi_{side}", e.cycle(f"{side}_egg", side, 2, duration=3))
            a.clip(f"qilai_{side}", e.cycle(f"{side}_egg", side, 3))
        a.clip("fenlie", e.cycle("down_egg", "down", 4))
    return a


# ---- turret, box, bomb -------------------------------------------------------------------------

def turret() -> Animation:
    a = Animation("lianye")
    w, h = 64, 64
    body = (-26, -56, 52, 56)
    barrel = (-4, -70, 8, 8)  # the shot leaves from the box's top-left corner

    def f(pose, i, duration=2, flag=0):
        return Frame(duration, flag, [Module(a.part(f"lianye_{pose}{i}.png", w, h), -w // 2, -h)], barrel, body)

    a.clip("init", [f("closed", 0, duration=1)])
    a.clip("show", [f("open", i) for i in range(4)])
    a.clip("stand", [f("stand", i, duration=3) for i in range(2)])
    a.clip("attack", [f("shoot", 0), f("shoot", 1), f("shoot", 2, flag=1), f("shoot", 3)])
    a.clip("hurt", [f("hurt", i, duration=1) for i in range(2)])
    a.clip("die", [f("die", i) for i in range(4)])
    a.clip("diappear", [f("die", 3, duration=10)])
    return a


def box() -> Animation:
    a = Animation("box")
    w, h = 48, 48
    body = (-20, -40, 40, 40)
    a.clip("posui", [Frame(1, 0, [Module(a.part(f"box_posui{i}.png", w, h), -w // 2, -h + 4)], (0, 0, 0, 0), body)
                     for i in range(5)])
    return a


def bomb() -> Animation:
    a = Animation("prop")
    w, h = 40, 40
    body = (-16, -32, 32, 32)
    a.clip("bomb_move", [Frame(1, 0, [Module(a.part(f"prop_bomb{i}.png", w, h), -w // 2, -h)], (0, 0, 0, 0), body)
                         for i in range(2)])
    blast = (-60, -90, 120, 120)
    a.clip("bomb_baozha", [Frame(1, 1 if i == 1 else 0, [Module(a.part(f"prop_blast{i}.png", 96, 96), -48, -96)],
                                 blast, body) for i in range(4)])
    return a


def binary_animations():
    """Every ".dat" animation an actor loads."""
    yield hero("hero0")
    yield hero("hero_1")
    yield guns("guns0")
    yield guns("guns_1")
    for kind in range(len(ENEMIES)):
        yield enemy(kind)
    yield turret()
    yield box()


def write(out: Path) -> None:
    for anim in binary_animations():
        write_animation(out, anim)
    write_animation(out, bomb(), xml=True, dat=False)
