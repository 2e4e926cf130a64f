#!/usr/bin/env bash
# Builds and runs the local stand-in back-end: scripts/backend.sh --port P --data DIR
# Accounts stay in DIR across restarts. Point the game at it with scripts/run.sh --backend http://127.0.0.1:P
# JOBS=N sets the build's parallel jobs (default: the machine's cores); the build's progress goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
build_jobs >/dev/null
{
  bash scripts/setup.sh
  configure_preset default
  build_preset default --target emberfold-backend
} >&2
exec build/default/platform/backend/emberfold-backend "$@"
