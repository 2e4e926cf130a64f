#!/usr/bin/env bash
# Builds the game and runs it the way a phone does: the Java shell loads libemberfold.so, makes the
# 800 x 480 surface and draws frames. Every option is passed to the host (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target emberfold emberfold-shell resources >/dev/null
java_bin="$(sed -n 's/^Java_JAVA_EXECUTABLE:FILEPATH=//p' build/default/CMakeCache.txt)"
exec "${java_bin:-java}" -Djava.library.path=build/default/platform/shell \
  -cp build/default/platform/shell/emberfold-shell.jar com.emberfold.shell.DesktopMain \
  --resources build/default/resources "$@"
