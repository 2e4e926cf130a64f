"""The five data tables the game state loads at start: weapons, skills, enemies, texts, story dialogs.

Values are sample balance, made to hang together: later gun models hit harder and cost more,
grades raise a value in even steps, enemies get tougher by variant and bosses are far tougher.
SPAWN_NAMES lists every enemy-table key a wave script may name; ENEMY_INFO holds their entries
(TURRET_NAMES are the turrets' table names, given by the maps' turret objects).
"""
from pathlib import Path

from .common import plist, write_text

# Gun keys by GunType 0-17.
GUN_KEYS = [
    "shouqiang_1", "jiqiang_1", "sandan_1", "juji_1",
    "shouqiang_2", "jiqiang_2", "sandan_2", "juji_2",
    "shouqiang_3", "jiqiang_3", "sandan_3", "juji_3",
    "shouqiang_4", "jiqiang_4", "sandan_4", "juji_4",
    "jiateling", "huojiantong",
]

# Per family: hurt, capacity, reload seconds, bullet speed (px per frame), projectiles,
# fire interval (s), spread spacing.
_FAMILY = {
    "shouqiang": dict(hurt=12, capacity=12, reload=1.2, speed=14, num=1, interval=0.35, shuttle=0),
    "jiqiang": dict(hurt=7, capacity=40, reload=2.0, speed=16, num=1, interval=0.1, shuttle=0),
    "sandan": dict(hurt=9, capacity=8, reload=1.8, speed=12, num=5, interval=0.6, shuttle=8),
    "juji": dict(hurt=45, capacity=5, reload=2.2, speed=24, num=1, interval=0.9, shuttle=0),
    "jiateling": dict(hurt=10, capacity=300, reload=3.0, speed=16, num=1, interval=0.06, shuttle=0),
    "huojiantong": dict(hurt=80, capacity=10, reload=2.5, speed=10, num=1, interval=0.8, shuttle=0),
}
_LEVEL_SCALE = [1.0, 1.6, 2.4, 3.4]
GRADE_NUM = 5  # highest grade of every graded attribute (the upgrade panel shows up to 7 pips)


def _r(x: float, nd: int = 3) -> float:
    return round(float(x), nd)


def _graded(start: float, step: float, base_price: int, nd: int = 3) -> dict:
    out = {"gradeNum": GRADE_NUM}
    for g in range(GRADE_NUM + 1):
        price = 0 if g == GRADE_NUM else base_price * (g + 1)
        out[f"grade_{g}"] = {"value": _r(start + step * g, nd), "xingxing": price}
    return out


def gun_entry(gun_type: int) -> dict:
    key = GUN_KEYS[gun_type]
    family = key.split("_")[0]
    f = _FAMILY[family]
    level = gun_type // 4 if gun_type < 16 else 2
    scale = _LEVEL_SCALE[level]
    hurt = f["hurt"] * scale
    capacity = round(f["capacity"] * (1 + 0.25 * level))
    reload = f["reload"] * (1 - 0.08 * level)
    interval = f["interval"] * (1 - 0.05 * level)
    price_gems = 2 + level * 2
    money = 0 if gun_type == 0 else 1500 * (gun_type + 1)
    zuanshi = 0 if gun_type == 0 else 10 * (level + 1) + 5 * (gun_type % 4)
    if gun_type >= 16:
        money, zuanshi = 0, 0  # temporary guns: picked up or granted, never bought
    return {
        "hurt": _graded(hurt, hurt * 0.1, price_gems, 2),
        "capacity": _graded(capacity, max(1, round(capacity * 0.1)), price_gems),
        "loadSpeed": _graded(reload, -reload * 0.06, price_gems),
        "shootSpeed": _graded(f["speed"], 0, price_gems),
        "shootNum": {"value": f["num"]},
        "bulletInterval": _graded(interval, -interval * 0.05, price_gems, 4),
        "shuttleInterval": _graded(f["shuttle"], 0, price_gems),
        "money": money,
        "zuanshi": zuanshi,
        "bulletmoney": 1 + level if gun_type < 16 else 0,
    }


def weapon_table() -> dict:
    return {GUN_KEYS[g]: gun_entry(g) for g in range(18)}


# Skills 0-8: (highest grade, value at grade 1, step per grade, display suffix, coin base, gem base).
# 0 bomb damage, 1 freeze seconds, 2 coin bonus %, 3 hero HP, 4 dodge %, 5 critical %,
# 6 damage add, 7 fire rate %, 8 freeze chance %.
_SKILLS = [
    (15, 200, 50, "hurt", 500, 0),
    (10, 3, 0.5, "s", 600, 0),
    (10, 5, 5, "%", 400, 0),
    (10, 100, 20, "HP", 500, 2),
    (10, 2, 2, "%", 800, 2),
    (10, 3, 2, "%", 800, 2),
    (10, 1, 1, "hurt", 700, 1),
    (10, 2, 3, "%", 700, 1),
    (10, 2, 2, "%", 900, 2),
]


def _fmt(v: float) -> str:
    return str(int(v)) if float(v).is_integer() else f"{v:g}"


def skill_table() -> dict:
    out = {}
    for i, (grade_num, start, step, suffix, coin_base, gem_base) in enumerate(_SKILLS):
        coins, gems, cur = [], [], []
        for g in range(1, grade_num + 1):
            last = g == grade_num
            coins.append(0 if last else coin_base * g)
            gems.append(0 if last else gem_base * ((g + 1) // 2))
            cur.append(f"{_fmt(start + step * (g - 1))}_{suffix}")
        out[f"skill_{i}"] = {"gradeNum": grade_num, "coins": coins, "zuanshi": gems, "curvalue": cur}
    return out


# Enemy keys the wave scripts use to pick a kind (see the wave-script rules), with the kind number.
ENEMY_KIND_KEYS = {
    "chef": 0, "dama": 1, "boy": 2, "girl": 3, "dog": 4, "boy_max": 5, "police": 6, "police_max": 7,
    "worker": 8, "zombie": 9, "zombie_max": 10, "worker_max": 11, "boss01": 12, "boss2": 13,
    "zhizhu": 14, "boss03": 15,
}
VARIANTS = 4  # "<key>_1" .. "<key>_4": tougher with each variant; variant 4 of a common kind is elite

# kind key: hp, hurt to hero, move speed (px/s; the table holds px a frame), coin drop (chance %, min, max), gem drop (chance %, min, max)
_ENEMY_BASE = {
    "chef": (60, 4, 55, (40, 1, 3), (3, 1, 1)),
    "dama": (50, 3, 50, (40, 1, 3), (3, 1, 1)),
    "boy": (40, 3, 75, (35, 1, 2), (2, 1, 1)),
    "girl": (40, 3, 75, (35, 1, 2), (2, 1, 1)),
    "dog": (30, 5, 110, (30, 1, 2), (2, 1, 1)),
    "boy_max": (120, 6, 70, (50, 2, 4), (5, 1, 1)),
    "police": (90, 5, 60, (45, 1, 3), (4, 1, 1)),
    "police_max": (180, 8, 60, (55, 2, 5), (6, 1, 2)),
    "worker": (80, 5, 55, (45, 1, 3), (4, 1, 1)),
    "zombie": (70, 5, 45, (40, 1, 3), (3, 1, 1)),
    "zombie_max": (160, 8, 50, (55, 2, 5), (6, 1, 2)),
    "worker_max": (170, 8, 55, (55, 2, 5), (6, 1, 2)),
    "boss01": (3000, 15, 60, (100, 20, 40), (100, 2, 4)),
    "boss2": (3500, 15, 55, (100, 25, 45), (100, 3, 5)),
    "zhizhu": (25, 2, 95, (15, 1, 1), (1, 1, 1)),
    "boss03": (800, 10, 60, (100, 8, 15), (60, 1, 2)),
}
BOSS_KEYS = ("boss01", "boss2", "boss03")

TURRET_NAMES = [f"paota_{v}" for v in range(1, VARIANTS + 1)]


def _enemy_entry(key: str, variant: int) -> dict:
    hp, hurt, speed, coins, gems = _ENEMY_BASE[key]
    grow = 1 + 0.5 * (variant - 1)
    entry = {
        "coins": {"probability": coins[0], "max": round(coins[2] * (1 + 0.25 * (variant - 1))), "min": coins[1]},
        "sunshine": {"probability": gems[0], "max": gems[2], "min": gems[1]},
        "huojiantong": 0,
        "jiatelin": 0,
        "hp": round(hp * grow),
        "hurtHPToHero": _r(hurt * (1 + 0.25 * (variant - 1)), 2),
        "moveSpeed": _r(speed / 60 * (1 + 0.05 * (variant - 1)), 2),
    }
    if variant == VARIANTS and key not in BOSS_KEYS and key != "zhizhu":
        entry["balight"] = 1
    return entry


def _turret_entry(variant: int) -> dict:
    return {
        "coins": {"probability": 80, "max": 6 + 2 * variant, "min": 3},
        "sunshine": {"probability": 20, "max": 1, "min": 1},
        "huojiantong": 0,
        "jiatelin": 0,
        "hp": 300 * variant,
        "hurtHPToHero": _r(4 + 2 * variant, 2),
        # A turret stands; this is its shot's speed in pixels a frame.
        "moveSpeed": _r(5 + variant, 2),
        "balight": 0,
        "attackdis": 260 + 30 * variant,
    }


SPAWN_NAMES = [f"{key}_{v}" for key in ENEMY_KIND_KEYS for v in range(1, VARIANTS + 1)]

ENEMY_INFO = {name: _enemy_entry(name.rsplit("_", 1)[0], int(name.rsplit("_", 1)[1])) for name in SPAWN_NAMES}
ENEMY_INFO.update({name: _turret_entry(i + 1) for i, name in enumerate(TURRET_NAMES)})
# The lessons re-arm their enemies under these two names: the move lesson's target, the bomb lesson's ring.
# The move lesson refuses the ammunition button until its enemy is dead, so the target falls to two
# pistol shots, well inside the first magazine.
ENEMY_INFO.update({"boy_10": dict(_enemy_entry("boy", 1), hp=2 * _FAMILY["shouqiang"]["hurt"]),
                   "boy_0": _enemy_entry("boy", 0)})


def kind_of_spawn_name(name: str):
    """The kind a wave script's name selects, by the wave-script key order; None for other names."""
    order = ["boy_max", "girl", "dog", "chef", "dama", "boy", "police_max", "police", "worker_max",
             "zombie_max", "zombie", "worker", "boss01", "boss03", "boss2", "zhizhu"]
    for key in order:
        if key in name:
            return ENEMY_KIND_KEYS[key]
    return None


TASK_TEXTS = {
    "TASK_XIAOMIE500S": "Defeat 500 zombies",
    "TASK_XIAOMIE1000S": "Defeat 1000 zombies",
    "TASK_XIAOMIE3000S": "Defeat 3000 zombies",
    "TASK_XIAOMIE2BOSS": "Defeat 2 bosses",
    "TASK_XIAOMIE5BOSS": "Defeat 5 bosses",
    "TASK_XIAOMIE10BOSS": "Defeat 10 bosses",
    "TASK_GET3S": "Win 3 levels with an S grade",
    "TASK_GET5S": "Win 5 levels with an S grade",
    "TASK_GET10S": "Win 10 levels with an S grade",
    "TASK_UPDATE1W": "Upgrade a weapon once",
    "TASK_UPDATE2W": "Upgrade weapons 2 times",
    "TASK_UPDATE3W": "Upgrade weapons 3 times",
    "TASK_XIAOMIE100BOMB": "Defeat 100 zombies with bombs",
    "TASK_XIAOMIE200BOMB": "Defeat 200 zombies with bombs",
    "TASK_XIAOMIE500BOMB": "Defeat 500 zombies with bombs",
    "TASK_UPDATE1SKILL": "Upgrade a skill once",
    "TASK_UPDATE2SKILL": "Upgrade skills 2 times",
    "TASK_UPDATE3SKILL": "Upgrade skills 3 times",
}

# Story lines: key -> {"text", "player" (1 hero, 2 the other speaker), "headPos" (1 left, 2 centre, 3 right)}.
DIALOG_LINES = {
    "d101": ("They are coming out of the subway. Hold the street!", "2", "3"),
    "d102": ("Got it. Nobody gets past me.", "1", "1"),
    "d103": ("Pick up the boxes they drop, they help.", "2", "3"),
    "d201": ("Something big is moving in the dark...", "1", "1"),
    "d202": ("That is no ordinary zombie. Aim for the head!", "2", "3"),
    "d301": ("The spiders come from that monster. Keep moving!", "2", "2"),
    "d302": ("Then I burn the nest.", "1", "1"),
    "d401": ("Turrets ahead. Stay out of their range.", "2", "3"),
    "d501": ("It split in two! Don't let them surround you.", "1", "1"),
    "d601": ("This is the last block. Finish it.", "2", "3"),
    "d602": ("For everyone we lost.", "1", "1"),
    "teach1": ("Use the left stick to move.", "2", "2"),
    "teach2": ("Drop a bomb when they crowd around you!", "2", "2"),
    # The two lessons' conversations: "1,2,3" before the move lesson, "4,5,6" before the bomb one.
    "1": ("Wake up! The streets are full of them.", "2", "3"),
    "2": ("I hear you. Where do I go?", "1", "1"),
    "3": ("Walk to the ring first, I will guide you from there.", "2", "2"),
    "4": ("They have you surrounded!", "2", "2"),
    "5": ("Too many to shoot one by one.", "1", "1"),
    "6": ("Use the bomb, it clears the whole screen.", "2", "3"),
}
DIALOG_KEYS = list(DIALOG_LINES)


def dialog_table() -> dict:
    return {k: {"text": t, "player": p, "headPos": h} for k, (t, p, h) in DIALOG_LINES.items()}


def text_table() -> dict:
    out = dict(TASK_TEXTS)
    for k, (t, _, _) in DIALOG_LINES.items():
        out[k] = t
    return out


# The lucky wheel's weights out of 10000 by cell; cell 17 (the rocket launcher) has no key and is
# never drawn. The guns and the big prizes are rare, small gems and coins common.
LUCK_WEIGHTS = {
    0: 60, 1: 900, 2: 1200, 3: 500, 4: 40, 5: 80, 6: 1100, 7: 30, 8: 300, 9: 500,
    10: 60, 11: 1200, 12: 1000, 13: 900, 14: 200, 15: 900, 16: 1000, 18: 1500, 19: 800,
}


def luck_table() -> dict:
    return {str(cell): weight for cell, weight in sorted(LUCK_WEIGHTS.items())}


def write(out: Path) -> None:
    write_text(out, "luck.plist", plist(luck_table()))
    write_text(out, "plist/weaponSystem.plist", plist(weapon_table()))
    write_text(out, "plist/skillUpdate.plist", plist(skill_table()))
    write_text(out, "plist/enemyInfo.plist", plist(ENEMY_INFO))
    write_text(out, "plist/chinese.plist", plist(text_table()))
    write_text(out, "plist/dialog.plist", plist(dialog_table()))
