"""The sound effects and music tracks the game names, under "raw/": each a short silent MP3.

The recording audio engine never decodes them; they are here so that every path the game preloads
or plays is a real file of the pack, as on a phone, and a player that does read them finds valid
MPEG audio: a few frames of MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, mono, whose side information
is all zero (no granule carries data, so every sample decodes as 0).
"""
from pathlib import Path

from .common import write_bytes

# The effects of the audio helper's three groups (battle, store screens, every screen).
EFFECTS = [
    "raw/baretter.mp3", "raw/daodan.mp3", "raw/dead.mp3", "raw/ice.mp3", "raw/jiequ.mp3", "raw/lose.mp3",
    "raw/m16.mp3", "raw/reload.mp3", "raw/shotgun.mp3", "raw/shouqiang.mp3", "raw/shoushang.mp3",
    "raw/win.mp3", "raw/zadan.mp3", "raw/jiao1.mp3", "raw/jiao2.mp3", "raw/jiao3.mp3", "raw/zuanshi.mp3",
    "raw/jinbi.mp3", "raw/levelup.mp3", "raw/anjian.mp3",
]
# The menus' track and the battle's two.
MUSIC = ["raw/menu.mp3", "raw/background1.mp3", "raw/background2.mp3"]

_HEADER = bytes([0xFF, 0xFB, 0x90, 0xC0])  # sync, MPEG-1, Layer III, no CRC; 128 kbit/s, 44.1 kHz; mono
_FRAME_BYTES = 144 * 128000 // 44100  # 417: no padding
_FRAMES = 8  # about 0.2 s


def silent_mp3(frames: int = _FRAMES) -> bytes:
    frame = _HEADER + bytes(_FRAME_BYTES - len(_HEADER))
    return frame * frames


def write(out: Path) -> None:
    data = silent_mp3()
    for rel in EFFECTS + MUSIC:
        write_bytes(out, rel, data)
