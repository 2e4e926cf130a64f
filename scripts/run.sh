#!/usr/bin/env bash
# Builds the game and runs the desktop host; every option is passed to the host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target emberfold-host resources >/dev/null
exec build/default/platform/shell/emberfold-host --resources build/default/resources "$@"
