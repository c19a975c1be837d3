# shellcheck shell=bash
# Shared by scripts/soak, fuzz, kill-test and determinism: the job count, the builds
# they run and the checker. Source it from the repository root.
SUITE_ROOT=$PWD

# Parallel jobs: TILEFALL_JOBS, else the CPU count, at most 8 (a shared machine).
suite_jobs() {
  if [[ -n ${TILEFALL_JOBS:-} ]]; then
    echo "$TILEFALL_JOBS"
    return
  fi
  local n
  n=$(nproc 2>/dev/null || echo 2)
  echo $((n > 8 ? 8 : n))
}

# suite_build DIR TARGET... [-- CMAKE_ARGS...]: configures DIR once, then builds the
# targets (an up-to-date build costs a second).
suite_build() {
  local dir=$1; shift
  local targets=() args=()
  while [[ $# -gt 0 && $1 != -- ]]; do targets+=("$1"); shift; done
  [[ ${1:-} == -- ]] && shift && args=("$@")
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${args[@]}" >/dev/null
  fi
  cmake --build "$dir" -j"$(suite_jobs)" --target "${targets[@]}" >/dev/null
}

# The game and the checker of the normal build.
suite_game() { echo "$SUITE_ROOT/build/src/app/tilefall"; }
suite_check() { echo "$SUITE_ROOT/build/tools/tilefall-check"; }
suite_build_game() { suite_build build tilefall tilefall-check; }
