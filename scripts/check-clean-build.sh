#!/usr/bin/env bash
# Builds the package the way a distribution's build daemon does: in a minimal bookworm chroot made
# with debootstrap from this machine's own apt sources, holding nothing but the Build-Depends
# (and build-essential), as a source package (.dsc) first; then checks its .deb is byte for byte
# the one scripts/check-package.sh built on this machine (build/package/first).
# Needs root, debootstrap and the network the apt sources name; takes a few minutes.
# Usage: scripts/check-clean-build.sh [--keep] [--nocheck] CHROOT_FOLDER
#   CHROOT_FOLDER must not exist yet, and is removed afterwards unless --keep is given.
set -euo pipefail
keep='' nocheck=''
while [ $# -gt 1 ]; do
  case $1 in
    --keep) keep=1; shift ;;
    --nocheck) nocheck=nocheck; shift ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "Usage: scripts/check-clean-build.sh [--keep] [--nocheck] CHROOT_FOLDER" >&2; exit 2; }
chroot=$(realpath -m "$1")
cd "$(dirname "$0")/.."
repo=$PWD
[ "$(id -u)" -eq 0 ] || { echo "FAIL: a chroot needs root" >&2; exit 1; }
[ ! -e "$chroot" ] || { echo "FAIL: $chroot exists already" >&2; exit 1; }
host_deb=$(ls "$repo"/build/package/first/quelvara_*_*.deb 2>/dev/null || true)
host_buildinfo=$(ls "$repo"/build/package/first/quelvara_*_*.buildinfo 2>/dev/null || true)
[ -n "$host_deb" ] && [ -n "$host_buildinfo" ] ||
  { echo "FAIL: no host build to compare with: run scripts/check-package.sh first" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "FAIL: debootstrap is missing" >&2; exit 1; }
start=$(date +%s)

# The first bookworm mirror of the machine's sources, one-line or deb822.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
  awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' || true)
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '
    /^$/ { if (suites ~ /(^| )bookworm( |$)/ && uris != "") { print uris; exit } uris = suites = "" }
    /^URIs:/ { uris = $2 } /^Suites:/ { suites = substr($0, 9) }
    END { if (suites ~ /(^| )bookworm( |$)/ && uris != "") print uris }' | head -n 1)
fi
[ -n "$mirror" ] || { echo "FAIL: no bookworm mirror in /etc/apt/sources.list*" >&2; exit 1; }

mounted=()
cleanup() {
  local code=$? point
  for point in "${mounted[@]}"; do umount -l "$point" 2>/dev/null || true; done
  if [ -z "$keep" ]; then rm -rf --one-file-system "$chroot"; fi
  exit $code
}
trap cleanup EXIT

mkdir -p "$(dirname "$chroot")"
echo "debootstrap --variant=minbase bookworm from $mirror"
debootstrap --variant=minbase bookworm "$chroot" "$mirror" >"$chroot.debootstrap.log" 2>&1 || {
  tail -n 30 "$chroot.debootstrap.log" >&2
  exit 1
}
rm -f "$chroot.debootstrap.log"
# The same suites as the machine (updates and security too), so the same versions are built with.
rm -f "$chroot"/etc/apt/sources.list
cp /etc/apt/sources.list.d/*.sources "$chroot/etc/apt/sources.list.d/" 2>/dev/null || true
[ ! -f /etc/apt/sources.list ] || cp /etc/apt/sources.list "$chroot/etc/apt/"
for point in proc dev/pts; do
  mount --bind "/$point" "$chroot/$point"
  mounted=("$chroot/$point" "${mounted[@]}")
done

# The source package: the tree's files as the upstream tarball, debian/ beside it.
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
build=$chroot/build
mkdir -p "$build/quelvara"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
  xargs -0 cp --parents -t "$build/quelvara"
tar -C "$build" --exclude=quelvara/debian --sort=name --owner=0 --group=0 --numeric-owner \
  --mtime=@"$(dpkg-parsechangelog -l debian/changelog -S Timestamp)" \
  -cJf "$build/quelvara_$upstream.orig.tar.xz" quelvara

in_chroot() { chroot "$chroot" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }
echo "Installing the Build-Depends in the chroot"
in_chroot sh -c 'apt-get update -qq && cd /build/quelvara &&
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./' \
  >"$build/build-dep.log" 2>&1 || { tail -n 30 "$build/build-dep.log" >&2; exit 1; }
# The host's versions of those packages, as its .buildinfo records them, wherever the archive
# still has them: the point release and the security suite ship different C library headers, which
# change the debug information and with it the build id in the programs.
mapfile -t recorded < <(awk '/^Installed-Build-Depends:/ { on = 1; next }
  on && /^ / { gsub(/[ ,]/, ""); sub(/\(=/, "="); sub(/\)$/, ""); print; next } on { exit }' "$host_buildinfo")
pins=() unavailable=()
for entry in "${recorded[@]}"; do
  name=${entry%%=*} version=${entry#*=}
  # Only what the Build-Depends brought: the host's list also names what it has installed for
  # alternatives (another compiler, other fonts).
  installed=$(in_chroot dpkg-query -W -f='${db:Status-Status} ${Version}' "$name" 2>/dev/null || true)
  case $installed in "installed $version" | "") continue ;; installed\ *) ;; *) continue ;; esac
  if in_chroot apt-cache madison "$name" | awk -F' [|] ' '{ print $2 }' | grep -qxF "$version"; then
    pins+=("$entry")
  else
    unavailable+=("$entry")
  fi
done
if [ ${#pins[@]} -ne 0 ]; then
  echo "As on the host: ${pins[*]}"
  in_chroot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --allow-downgrades \
    --no-install-recommends "${pins[@]}" >"$build/pins.log" 2>&1 || { tail -n 30 "$build/pins.log" >&2; exit 1; }
fi
[ ${#unavailable[@]} -eq 0 ] || echo "No longer in the archive, left as they are: ${unavailable[*]}"
echo "chroot: $(in_chroot dpkg-query -W -f='.\n' | wc -l) packages installed"

echo "Building the source and binary packages in the chroot${nocheck:+ (nocheck)}"
built=$(date +%s)
# The job pools of a shared machine pass in; they change no output.
in_chroot sh -c "cd /build/quelvara && DEB_BUILD_OPTIONS='parallel=$(nproc) $nocheck' \
  QUELVARA_COMPILE_JOBS='${QUELVARA_COMPILE_JOBS:-}' QUELVARA_LINK_JOBS='${QUELVARA_LINK_JOBS:-}' \
  dpkg-buildpackage -us -uc" >"$build/build.log" 2>&1 || {
  tail -n 60 "$build/build.log" >&2
  echo "FAIL: the build in the chroot failed" >&2
  exit 1
}
ls "$build"/quelvara_*.dsc >/dev/null
clean_deb=$build/${host_deb##*/}
echo "chroot build: $(($(date +%s) - built)) s to build, $(($(date +%s) - start)) s in all"
echo "chroot: ${clean_deb##*/} sha256 $(sha256sum "$clean_deb" | cut -c1-64)"
echo "host:   ${host_deb##*/} sha256 $(sha256sum "$host_deb" | cut -c1-64)"
host_dbgsym=$(ls "$repo"/build/package/first/quelvara-dbgsym_*_*.deb)
cmp -s "$build/${host_dbgsym##*/}" "$host_dbgsym" ||
  echo "note: the -dbgsym differs from the host's" >&2
if ! cmp -s "$clean_deb" "$host_deb"; then
  echo "FAIL: the chroot's package differs from the host's" >&2
  for part in "$clean_deb" "$host_deb"; do
    rm -rf "$part.tree" && mkdir -p "$part.tree" && dpkg-deb -R "$part" "$part.tree"
  done
  diff -rq "$clean_deb.tree" "$host_deb.tree" >&2 || true
  rm -rf "$clean_deb.tree" "$host_deb.tree"
  exit 1
fi
echo "clean build: the chroot's package is byte for byte the host's"
