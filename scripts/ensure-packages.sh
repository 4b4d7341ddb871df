# Sourced by run.sh and test.sh: installs the Debian packages the build needs, only when missing.
quelvara_packages=(
  cmake g++ make
  qt6-base-dev qt6-translations-l10n
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool libxcb1-dev
  desktop-file-utils appstream dpkg-dev
)

ensure_packages() {
  local missing=() pkg
  for pkg in "${quelvara_packages[@]}" "$@"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != "installed" ]; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
