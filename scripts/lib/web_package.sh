#!/usr/bin/env bash
# The browser build as build-web/tilefall-web-<version>.zip: the page, its script, the
# .wasm, the data, the web app manifest with its icons and a short hosting note, ready for
# any static host. Prints its path.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web >/dev/null
source scripts/lib/web_env.sh
version=$(sed -nE 's/^project\(tilefall VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
name=tilefall-web-$version
stage=$WEB_BUILD/package/$name
rm -rf "$WEB_BUILD/package" "$WEB_BUILD/$name.zip"
mkdir -p "$stage"
cp "$WEB_BUILD"/{index.html,tilefall.js,tilefall.wasm,tilefall.data,manifest.webmanifest} "$stage/"
cp -r "$WEB_BUILD/icons" "$stage/"  # what a phone's home screen shows
cp web/HOSTING.txt "$stage/"
(cd "$WEB_BUILD/package" && TZ=UTC zip -qrX "../$name.zip" "$name")
rm -rf "$WEB_BUILD/package"
realpath "$WEB_BUILD/$name.zip"
