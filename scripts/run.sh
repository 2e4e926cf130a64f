#!/usr/bin/env bash
# Builds the game and runs it the way a phone does: the Java shell loads libemberfold.so, makes the
# 800 x 480 surface and draws frames. Every option is passed to the host (--help lists them).
# The build's progress goes to stderr, so stdout holds only the game's run (its last line is the exit line).
# JOBS=N sets the build's parallel jobs (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
build_jobs >/dev/null  # a bad JOBS is refused before any work
{
  bash scripts/setup.sh
  configure_preset default
  build_preset default --target emberfold emberfold-shell resources
} >&2
java_bin="$(sed -n 's/^Java_JAVA_EXECUTABLE:FILEPATH=//p' build/default/CMakeCache.txt)"
exec "${java_bin:-java}" -Djava.library.path=build/default/platform/shell \
  -cp build/default/platform/shell/emberfold-shell.jar com.emberfold.shell.DesktopMain \
  --resources build/default/resources "$@"
