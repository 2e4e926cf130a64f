#!/usr/bin/env bash
# Builds and runs the local stand-in back-end: scripts/backend.sh --port P --data DIR
# Accounts stay in DIR across restarts. Point the game at it with scripts/run.sh --backend http://127.0.0.1:P
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target emberfold-backend >/dev/null
exec build/default/platform/backend/emberfold-backend "$@"
