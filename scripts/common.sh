# Shared by the scripts: the parallel job count and a build that shows its progress as it goes.

# JOBS=N sets the job count; the default is the machine's cores.
build_jobs() {
  local jobs="${JOBS:-$(nproc)}"
  if ! [[ "$jobs" =~ ^[1-9][0-9]{0,3}$ ]]; then
    echo "JOBS must be a whole number from 1, not \"$jobs\"" >&2
    exit 2
  fi
  echo "$jobs"
}

# configure_preset PRESET [cmake options]: CMake's status chatter stays quiet, its warnings do not.
configure_preset() {
  local preset="$1"; shift
  echo "== configuring build/$preset"
  cmake --preset "$preset" --log-level=WARNING "$@"
}

# build_preset PRESET [build options]: CMake's own progress lines, one per step.
build_preset() {
  local preset="$1"; shift
  local jobs
  jobs="$(build_jobs)"
  echo "== building build/$preset with $jobs jobs"
  cmake --build --preset "$preset" -j "$jobs" "$@"
}
