# Shared by ./run, ./test and ./bench: install what is missing, configure, build.
# Sourced, not run.

RB_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libbullet-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpng-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libfmt-dev libcpp-httplib-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev ca-certificates
  xvfb xdotool x11-apps
)

rb_install_packages() {
  local missing=()
  local p
  for p in "${RB_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Ragbrawl needs these Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# rb_build [PRESET [TARGET...]]: configures once, then builds the targets (all by default).
rb_build() {
  local preset="${1:-release}"
  shift || true
  if [ ! -f "build/${preset}/build.ninja" ]; then
    cmake --preset "${preset}" >/dev/null
  fi
  if [ $# -gt 0 ]; then
    cmake --build --preset "${preset}" --target "$@"
  else
    cmake --build --preset "${preset}"
  fi
}
