# shellcheck shell=bash
# The environment of Debian's emscripten for the browser build: a writable copy of its
# system-library cache, and node finding Debian's acorn. Source it from the repository root.
WEB_BUILD=${TILEFALL_WEB_BUILD:-$PWD/build-web}
WEB_DEPS=$WEB_BUILD/deps
WEB_PREFIX=$WEB_DEPS/prefix

web_env() {
  if [[ ! -d $WEB_DEPS/emcache ]]; then
    mkdir -p "$WEB_DEPS"
    cp -r /usr/share/emscripten/cache "$WEB_DEPS/emcache.tmp"
    mv "$WEB_DEPS/emcache.tmp" "$WEB_DEPS/emcache"
  fi
  export EM_CACHE=$WEB_DEPS/emcache
  export EM_FROZEN_CACHE=
  local acorn
  acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
  [[ -n $acorn ]] && export NODE_PATH=$(dirname "$(dirname "$acorn")")
  return 0
}
