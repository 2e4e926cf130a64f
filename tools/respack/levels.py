"""The 48 sample levels: tile maps "map/level%d%d.tmx" and wave scripts "out/out%d%d.plist".

Each map is a few screens with every object group the level map reads (decorations under and
over the actors, drop points with every good, gun gifts on some, entries, the hero point, people
and bullet walls, turrets on some). Objects are written the way the map editor writes them
(top-left origin, y down); the plan below is laid out in the game's bottom-left, y-up pixels.
Waves name enemies by the enemy table's keys, bosses on the last level of each chapter; the
writer checks every name against the tables and stops the build when they disagree.
Also the decoration sheet, the loading screen's pictures, and the battle frames of the actors'
prompts and the off-screen-enemy arrow, merged into the in-battle sheet the router loads.
"""
import math
from pathlib import Path
from xml.sax.saxutils import quoteattr

from .common import merge_sheet, picture_png, plist, sheet_png, tiles_png, write_bytes, write_text
from .tables import DIALOG_KEYS, ENEMY_INFO, TURRET_NAMES, kind_of_spawn_name

TILE = 32
CHAPTERS = 6
LEVELS = 8
OUT_NUM = 4  # one spawn queue per entry point

DECORATION_SHEET = "map/mapPic1"
DECORATIONS_UNDER = ["road01.png", "crack01.png", "manhole01.png", "paint01.png"]
DECORATIONS_OVER = ["tree01.png", "car01.png", "house01.png", "lamp01.png", "bin01.png"]
DROP_GOODS = ["add_hurt", "add_fangyu", "add_movespeed", "add_hp", "drop_huo", "drop_jl", "drop_coins"]

CHAPTER_KINDS = [
    ["chef", "dama", "boy", "girl"],
    ["chef", "boy", "girl", "dog", "zombie"],
    ["dog", "zombie", "police", "worker"],
    ["zombie", "police", "boy_max", "police_max"],
    ["worker", "zombie_max", "worker_max", "dog"],
    ["boy_max", "police_max", "zombie_max", "worker_max", "zombie"],
]
CHAPTER_BOSS = ["boss01", "boss2", "boss03", "boss01", "boss2", "boss03"]

# The lessons of levels 1-1 and 1-2 work at fixed map points: the move lesson's target ring, and
# the bomb lesson's ring of eight enemies. No wall may stand on them.
MOVE_LESSON_KIND = 3  # the move lesson takes its enemy from the pool of this kind
LESSON_POINTS = {
    (1, 1): [(1080.0, 455.0)],
    (1, 2): [(685.0 + 120.0 * math.cos(i * math.pi / 4), 518.0 + 120.0 * math.sin(i * math.pi / 4))
             for i in range(8)],
}
LESSON_CLEARANCE = TILE // 2  # an enemy's half width: its body clear of the wall too


def covers(o, point, margin: int = 0) -> bool:
    """Whether the rectangle object o, grown by margin on every side, holds the point."""
    x, y = point
    return o.x - margin <= x <= o.x + o.w + margin and o.y - margin <= y <= o.y + o.h + margin


class _Rand:
    """A small deterministic generator, so every level is the same on every build."""

    def __init__(self, seed: int):
        self.state = (seed * 2654435761) & 0xFFFFFFFF or 1

    def next(self, n: int) -> int:
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


class Obj:
    """A map object in map space: (x, y) its lower-left corner, y up."""

    def __init__(self, name: str, x: int, y: int, w: int = 0, h: int = 0, **props):
        self.name, self.x, self.y, self.w, self.h, self.props = name, x, y, w, h, props


def tmx_text(width: int, height: int, groups, ground_layer: bool = True) -> str:
    """TMX text for a map of width x height tiles; groups is a list of (name, [Obj])."""
    map_h = height * TILE
    rows = []
    for r in range(height):
        rows.append(",".join(str(1 + (r + c) % 2) for c in range(width)))
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<map version="1.2" orientation="orthogonal" renderorder="right-down" width="{width}" '
        f'height="{height}" tilewidth="{TILE}" tileheight="{TILE}">',
        f' <tileset firstgid="1" name="ground" tilewidth="{TILE}" tileheight="{TILE}">',
        f'  <image source="tiles.png" width="{2 * TILE}" height="{TILE}"/>',
        " </tileset>",
    ]
    if ground_layer:
        lines += [f' <layer name="ground" width="{width}" height="{height}">',
                  '  <data encoding="csv">', ",\n".join(rows), "</data>", " </layer>"]
    oid = 1
    for name, objects in groups:
        lines.append(f" <objectgroup name={quoteattr(name)}>")
        for o in objects:
            top = map_h - o.y - o.h  # the editor's y: the top edge, counted down from the top
            size = f' width="{o.w}" height="{o.h}"' if (o.w or o.h) else ""
            head = f'  <object id="{oid}" name={quoteattr(o.name)} x="{o.x}" y="{top}"{size}'
            oid += 1
            if not o.props:
                lines.append(head + "/>")
                continue
            lines.append(head + ">")
            lines.append("   <properties>")
            for k, v in o.props.items():
                lines.append(f"    <property name={quoteattr(k)} value={quoteattr(str(v))}/>")
            lines.append("   </properties>")
            lines.append("  </object>")
        lines.append(" </objectgroup>")
    lines.append("</map>")
    return "\n".join(lines) + "\n"


def gift_id(chapter: int, level: int):
    """Gun gifts lie on levels 3 and 6 of every chapter."""
    if level not in (3, 6):
        return None
    return ((chapter - 1) * 2 + (1 if level == 6 else 0)) % 6 + 1


def turret_count(chapter: int, level: int) -> int:
    return {4: 1, 7: 2, 8: 1}.get(level, 0)


def level_plan(chapter: int, level: int) -> dict:
    rnd = _Rand(chapter * 10 + level)
    width = 40 + 5 * (level % 3)
    height = 24 + 3 * (chapter % 2)
    w_px, h_px = width * TILE, height * TILE
    cx, cy = w_px // 2, h_px // 2

    under = [Obj(f"build{i + 1}", 96 + rnd.next(w_px - 256), 96 + rnd.next(h_px - 256),
                 filename=DECORATIONS_UNDER[i % len(DECORATIONS_UNDER)], buh=1 + i % 3) for i in range(6)]
    over = [Obj(f"build{i + 1}", 96 + rnd.next(w_px - 256), 96 + rnd.next(h_px - 256),
                filename=DECORATIONS_OVER[i % len(DECORATIONS_OVER)], buh=0) for i in range(6)]

    # Walls: a block in each quarter stops people and bullets; a low wall stops only people, a
    # fence only bullets. Kept clear of the hero point and the entries.
    blocks = [(cx // 2 - 96, cy // 2 - 64), (cx + cx // 2 - 96, cy // 2 - 64),
              (cx // 2 - 96, cy + cy // 2 - 64), (cx + cx // 2 - 96, cy + cy // 2 - 64)]
    people = [Obj("wall", x, y, 192, 128) for x, y in blocks]
    bullets = [Obj("wall", x, y, 192, 128) for x, y in blocks]
    people.append(Obj("lowwall", cx - 64, cy - 200, 128, 32))
    fence = Obj("fence", cx - 64, cy + 168, 128, 32)
    if any(covers(fence, p, LESSON_CLEARANCE) for p in LESSON_POINTS.get((chapter, level), [])):
        fence.x = cx + 96  # beside the lesson's points rather than on them
    bullets.append(fence)

    drops = []
    for i, good in enumerate(DROP_GOODS):
        value = 20 + 5 * level if good == "drop_coins" else 10 + 5 * (i % 3)
        drops.append(Obj(f"drop_{i + 1}", 160 + (i * (w_px - 400)) // len(DROP_GOODS), cy - 96 + 32 * (i % 3),
                         96, 64, **{good: value}))

    gifts = []
    gid = gift_id(chapter, level)
    if gid is not None:
        gifts.append(Obj("gift1", cx + 160, cy - 32, 48, 32, giftid=gid))

    entries = [Obj("entry1", 0, cy - 16, 32, 32), Obj("entry2", w_px - 32, cy - 16, 32, 32),
               Obj("entry3", cx - 16, h_px - 64, 32, 32), Obj("entry4", cx - 16, 32, 32, 32)]
    hero = [Obj("out1", cx, cy)]

    turrets = []
    table = TURRET_NAMES[min(len(TURRET_NAMES) - 1, (chapter - 1) // 2)]
    for t in range(turret_count(chapter, level)):
        turrets.append(Obj(f"pt_{t + 1}", 200 + t * (w_px - 400), h_px - 200, 0, 0, plist=table))

    groups = [("buildlayer1", under), ("buildlayer2", over), ("drop_point", drops)]
    if gifts:
        groups.append(("gift_point", gifts))
    groups += [("entry", entries), ("hero", hero), ("collide_people", people), ("collide_bullet", bullets)]
    if turrets:
        groups.append(("paota_point", turrets))
    return {"width": width, "height": height, "groups": groups, "drops": len(drops), "walls": people + bullets,
            "turrets": [t.name for t in turrets], "turret_tables": [t.props["plist"] for t in turrets]}


def waves(chapter: int, level: int, plan: dict) -> dict:
    rnd = _Rand(chapter * 100 + level)
    kinds = CHAPTER_KINDS[chapter - 1]
    variant = min(4, 1 + (chapter - 1) // 2 + (1 if level > 5 else 0))
    wave_num = 2 + (level + 1) // 3
    out = {"waveNum": wave_num, "outNum": OUT_NUM}
    for w in range(1, wave_num + 1):
        timelines = []
        for t in range(2 + w % 2 + (1 if level > 4 else 0)):
            line = {"startTime": float(8 * t)}
            for q in range(1, OUT_NUM + 1):
                if rnd.next(4) == 0:
                    continue  # a queue may be missing
                count = 2 + rnd.next(2 + level // 3)
                names = [f"{kinds[rnd.next(len(kinds))]}_{variant}" for _ in range(count)]
                line[f"out{q}"] = {"delay": 30 + 10 * rnd.next(4), "duilie": names}
            timelines.append(line)
        first = timelines[0].setdefault("out1", {"delay": 30, "duilie": []})["duilie"]
        first.append(f"drop_{(w - 1) % plan['drops'] + 1}")
        if w == 1 and level == 1:
            first.insert(0, f"dialog_d{chapter}01")
        if w == 1 and plan["turrets"]:
            timelines[-1].setdefault("out2", {"delay": 30, "duilie": []})["duilie"].extend(plan["turrets"])
        if w == wave_num and level == LEVELS:
            boss = f"{CHAPTER_BOSS[chapter - 1]}_{min(4, (chapter + 1) // 2)}"
            timelines.append({"startTime": float(8 * len(timelines)),
                              "out3": {"delay": 60, "duilie": [boss, f"{kinds[0]}_{variant}", f"{kinds[-1]}_{variant}"]}})
        out[f"wave{w}"] = {"timelines": timelines}
    return out


def check_level(chapter: int, level: int, plan: dict, script: dict) -> None:
    """Every spawn name must be an enemy-table key, a drop point, a turret or a dialog of the map;
    a second boss's spiders are in the table too; a turret is named once (a woken turret is never
    woken again)."""
    where = f"level {chapter}{level}"
    named_turrets = set()
    for table in plan["turret_tables"]:
        if table not in ENEMY_INFO:
            raise SystemExit(f"{where}: turret table {table} is not in the enemy table")
    for w in range(1, script["waveNum"] + 1):
        for line in script[f"wave{w}"]["timelines"]:
            for q in range(1, script["outNum"] + 1):
                for name in line.get(f"out{q}", {}).get("duilie", []):
                    if kind_of_spawn_name(name) is not None:
                        if name not in ENEMY_INFO:
                            raise SystemExit(f"{where}: spawn name {name} is not in the enemy table")
                        # the second boss summons its spiders under its own number
                        if name.startswith("boss2_") and "zhizhu_" + name[6:] not in ENEMY_INFO:
                            raise SystemExit(f"{where}: {name} summons zhizhu_{name[6:]}, not in the enemy table")
                    elif name.startswith("drop_"):
                        if not 1 <= int(name[5:]) <= plan["drops"]:
                            raise SystemExit(f"{where}: {name} names no drop point of the map")
                    elif "pt_" in name:
                        if name not in plan["turrets"]:
                            raise SystemExit(f"{where}: {name} names no turret of the map")
                        if name in named_turrets:
                            raise SystemExit(f"{where}: turret {name} is named twice")
                        named_turrets.add(name)
                    elif name.startswith("dialog_"):
                        if name.split("_")[1] not in DIALOG_KEYS:
                            raise SystemExit(f"{where}: {name} names no story dialog")
                    else:
                        raise SystemExit(f"{where}: spawn name {name} matches no rule")


def check_lessons(chapter: int, level: int, plan: dict, script: dict) -> None:
    """The move lesson's level pools an enemy of the lesson's kind, and no wall of a lesson level
    stands on a lesson point."""
    where = f"level {chapter}{level}"
    if (chapter, level) == (1, 1):
        names = [name for w in range(1, script["waveNum"] + 1) for line in script[f"wave{w}"]["timelines"]
                 for q in range(1, script["outNum"] + 1) for name in line.get(f"out{q}", {}).get("duilie", [])]
        if not any(kind_of_spawn_name(name) == MOVE_LESSON_KIND for name in names):
            raise SystemExit(f"{where}: no spawn name of kind {MOVE_LESSON_KIND} for the move lesson")
    for point in LESSON_POINTS.get((chapter, level), []):
        for wall in plan["walls"]:
            if covers(wall, point, LESSON_CLEARANCE):
                raise SystemExit(f"{where}: wall {wall.name} at ({wall.x}, {wall.y}) stands on the lesson "
                                 f"point ({point[0]:.1f}, {point[1]:.1f})")


def decoration_frames() -> dict:
    frames = {}
    for i, name in enumerate(DECORATIONS_UNDER + DECORATIONS_OVER):
        frames[name] = {"frame": "{{%d,0},{64,64}}" % (i * 64), "offset": "{0,0}", "rotated": False,
                        "sourceColorRect": "{{0,0},{64,64}}", "sourceSize": "{64,64}"}
    return frames


def decoration_sheet() -> str:
    names = DECORATIONS_UNDER + DECORATIONS_OVER
    return plist({"frames": decoration_frames(),
                  "metadata": {"format": 2, "textureFileName": "mapPic1.png", "size": "{%d,64}" % (64 * len(names))}})


# Frames of the floating prompts and the arrow: (name, width, height). "icon_jinbi.png" is in the
# battle sheet already (hud_display.py).
BATTLE_SHEET = "pic/pic_In_gameUI"
BATTLE_FRAMES = [
    ("icon_shanbi.png", 60, 30),
    ("icon_baoji.png", 60, 30),
    ("icon_shuzi_jian.png", 20, 8),
    ("icon_jinbi_xs.png", 20, 20),
    ("jiantou04.png", 40, 12),
    ("jiantou01.png", 24, 24),
]


def merge_battle_frames(out: Path) -> None:
    """Adds the frames under those an earlier module put in the sheet; keeps theirs."""
    merge_sheet(out, BATTLE_SHEET, BATTLE_FRAMES)


def write(out: Path) -> None:
    merge_battle_frames(out)
    write_bytes(out, "map/tiles.png", tiles_png(TILE, TILE, 2))
    write_bytes(out, DECORATION_SHEET + ".png",
                sheet_png(64 * (len(DECORATIONS_UNDER) + len(DECORATIONS_OVER)), 64, decoration_frames()))
    write_text(out, DECORATION_SHEET + ".plist", decoration_sheet())
    for chapter in range(1, CHAPTERS + 1):
        for level in range(1, LEVELS + 1):
            plan = level_plan(chapter, level)
            script = waves(chapter, level, plan)
            check_level(chapter, level, plan, script)
            check_lessons(chapter, level, plan, script)
            write_text(out, f"map/level{chapter}{level}.tmx", tmx_text(plan["width"], plan["height"], plan["groups"]))
            write_text(out, f"out/out{chapter}{level}.plist", plist(script))
    # The loading screen: picture, the bar strip (scrolled sideways while it fills) and the tips.
    write_bytes(out, "pic/xlording.png", picture_png("pic/xlording.png", 420, 200))
    write_bytes(out, "pic/xshui.png", picture_png("pic/xshui.png", 306, 146))
    for i in range(1, 14):
        write_bytes(out, f"pic/jiazai_{i}.png", picture_png(f"pic/jiazai_{i}.png", 600, 60))
