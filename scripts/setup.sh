#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine, once. Safe to run again:
# it only installs packages that are missing and fetches the font only when absent.
# `setup.sh bench` adds what the benchmarks need besides: a keyring daemon, so that the
# signed-in cold start restores its user as a desktop session does.
set -euo pipefail
cd "$(dirname "$0")/.."

PKGS=(
  g++ cmake ninja-build ccache mold lld pkg-config git ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev libxkbcommon-dev
  qcoro-qt6-dev nlohmann-json3-dev libssl-dev
  qtkeychain-qt6-dev libsecret-1-0 libgcrypt20-dev dbus-daemon
  libavahi-client-dev libphonenumber-dev libicu-dev libbenchmark-dev
  fonts-dejavu-core
  fonts-noto-color-emoji
)
if [ "${1:-}" = "bench" ]; then PKGS+=(gnome-keyring); fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Persian/Arabic UI font comes from its npm package; the build embeds it when present
# and falls back to DejaVu otherwise, so a failed fetch is a warning, not an error.
FONT_DIR=.deps/fonts
FONT_VERSION=33.0.3
if [ ! -f "$FONT_DIR/Vazirmatn-Regular.ttf" ]; then
  if ! command -v npm >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm || true
  fi
  tmp=$(mktemp -d)
  if (cd "$tmp" && npm pack "vazirmatn@$FONT_VERSION" --silent >/dev/null 2>&1); then
    tar -xzf "$tmp"/vazirmatn-*.tgz -C "$tmp"
    mkdir -p "$FONT_DIR"
    for w in Regular Medium Bold; do
      cp "$tmp/package/fonts/ttf/Vazirmatn-$w.ttf" "$FONT_DIR/"
    done
    cp "$tmp/package/OFL.txt" "$FONT_DIR/" 2>/dev/null || true
  else
    echo "setup: warning: could not fetch the Vazirmatn font; the app will use DejaVu" >&2
  fi
  rm -rf "$tmp"
fi
