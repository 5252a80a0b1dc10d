#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Sourced by ./run and ./test.
set -euo pipefail

GRIDLOCK_PACKAGES=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libspdlog-dev libsqlite3-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libstb-dev fonts-dejavu-core
  xvfb xauth xdotool libx11-dev
  evilwm  # the window-settings test's window manager: without one, X ignores a request for fullscreen
  xdg-utils
)

gridlock_install_missing() {
  local missing=()
  for pkg in "${GRIDLOCK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo -n); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds one build tree. $1: build dir, rest: cmake options. GRIDLOCK_TARGET, when set,
# builds only that target (./run builds the game alone).
gridlock_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/Makefile" ]; then
    cmake -S "$GRIDLOCK_ROOT" -B "$dir" "$@" >/dev/null
  fi
  local target=()
  if [ -n "${GRIDLOCK_TARGET:-}" ]; then target=(--target "$GRIDLOCK_TARGET"); fi
  cmake --build "$dir" -j "${GRIDLOCK_JOBS:-$(nproc)}" "${target[@]}"
}
