# Sourced by run.sh, test.sh and the other scripts: installs the Debian packages they need, only
# when missing, and configures a preset's build folder.

# What building and running the programs needs (dpkg-dev: the hardening flags).
quelvara_run_packages=(
  cmake ninja-build g++ dpkg-dev
  qt6-base-dev qt6-translations-l10n qt6-wayland libxcb1-dev libzstd-dev
  liborcus-dev libixion-dev libboost-dev libzip-dev
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  pkg-config libxlsxwriter-dev zlib1g-dev
  libcups2-dev
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra librsvg2-bin
)
# What the tests, benchmarks, fuzzers and package checks add.
quelvara_test_packages=(
  make libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format-14
  xvfb xauth xdotool weston
  desktop-file-utils appstream poppler-utils lintian mandoc man-db
  python3-openpyxl
  cups-daemon cups-client
  build-essential debhelper debootstrap
)

# ensure_run_packages [MORE...]: the run set and MORE; ensure_packages [MORE...]: all of it.
ensure_run_packages() {
  local missing=() pkg
  for pkg in "${quelvara_run_packages[@]}" "$@"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != "installed" ]; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=() log
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Faltan paquetes y no hay root ni sudo para instalarlos. Como root, ejecute:" >&2
      echo "apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Instalando: ${missing[*]}"
  log=$(mktemp)
  if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive sh -c \
    'apt-get -o DPkg::Lock::Timeout=300 update -qq &&
      apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "$@"' apt "${missing[@]}" \
    >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "No se pudieron instalar: ${missing[*]}" >&2
    return 1
  fi
  rm -f "$log"
}

ensure_packages() {
  ensure_run_packages "${quelvara_test_packages[@]}" "$@"
}

# configure_preset NAME [CMAKE ARGS...]: configures the preset quietly. A build folder made by
# another generator (before the presets used Ninja) is configured afresh instead of refused.
configure_preset() {
  local preset=$1 cache
  shift
  cache=build/$preset/CMakeCache.txt
  local fresh=()
  if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    fresh=(--fresh)
  fi
  local log
  log=$(mktemp)
  if ! cmake --preset "$preset" "${fresh[@]}" "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}
