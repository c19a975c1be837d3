# What the browser test, the web benchmark and the web outcomes need beside the build:
# Debian's chromium, node, npm and sqlite3, and puppeteer-core from npm in build-web/node/.
# Sourced; web_test_tools installs what is missing and prints nothing when all is there.
kPuppeteerVersion=23.11.1

web_test_tools() {
  local packages=(chromium sqlite3) missing=() p status
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  # A node from elsewhere brings its own npm; Debian's are only wanted without one.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "web tools: installing ${missing[*]}"
    local sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
  fi
  local node_dir=${TILEFALL_NODE_DIR:-build-web/node}
  if [[ ! -f $node_dir/node_modules/puppeteer-core/package.json ]] ||
    ! grep -q "\"version\": \"$kPuppeteerVersion\"" "$node_dir/node_modules/puppeteer-core/package.json"; then
    echo "web tools: installing puppeteer-core $kPuppeteerVersion into $node_dir"
    mkdir -p "$node_dir"
    [[ -f $node_dir/package.json ]] || echo '{"private": true}' >"$node_dir/package.json"
    PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$node_dir" --no-audit --no-fund --silent \
      "puppeteer-core@$kPuppeteerVersion" >/dev/null
  fi
}
