#!/usr/bin/env bash
# Builds the Debian package the way a distribution does (dpkg-buildpackage from debian/), twice,
# in two source folders, the second with an extra font family in the environment's fontconfig,
# and checks both give the same bytes; lints what the build made (the .changes with the package,
# its -dbgsym and the .buildinfo); checks what the package depends on, that the programs are
# hardened, that their compressed debug information is in the -dbgsym, and that the manual pages
# are clean and name every option of the exporter. Then installs the package with apt, starts the
# installed programs under Xvfb and removes what that install added again, leaving the machine
# as it was.
# The install step needs root or password-less sudo; without either it is skipped, and says so.
# Usage: scripts/check-package.sh [--nocheck] [--with-rival PACKAGE]
#   --nocheck: the first build runs no tests either (CI has run them on the same sources).
set -euo pipefail
rival=
nocheck=
while [ $# -gt 0 ]; do
  case $1 in
    --nocheck) nocheck=nocheck; shift ;;
    --with-rival) rival=${2:?--with-rival needs a package}; shift 2 ;;
    *) echo "Usage: scripts/check-package.sh [--nocheck] [--with-rival PACKAGE]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/ensure-packages.sh
ensure_packages

packages=$repo/build/package
rm -rf "$packages"
mkdir -p "$packages"

# copy_sources FOLDER: the tree's files, committed or not (git's ignored ones left out), as
# FOLDER/quelvara, where dpkg-buildpackage puts what it makes beside it.
copy_sources() {
  mkdir -p "$1/quelvara"
  git -C "$repo" ls-files -z --cached --others --exclude-standard |
    (cd "$repo" && xargs -0 cp --parents -t "$1/quelvara" 2>/dev/null || true)
  [ -x "$1/quelvara/debian/rules" ] || { echo "FAIL: no debian/rules copied to $1" >&2; exit 1; }
}
# build_package FOLDER [DEB_BUILD_OPTIONS]: dpkg-buildpackage -us -uc -b in FOLDER/quelvara.
build_package() {
  local jobs
  jobs=$(nproc)
  (cd "$1/quelvara" &&
    DEB_BUILD_OPTIONS="parallel=$jobs ${2:-}" dpkg-buildpackage -us -uc -b >"$1/build.log" 2>&1) || {
    tail -n 80 "$1/build.log" >&2
    echo "FAIL: dpkg-buildpackage failed in $1 (log: $1/build.log)" >&2
    exit 1
  }
}

# Both copies first, so an edit made while the first builds cannot tell them apart.
first=$packages/first second=$packages/second-build
copy_sources "$first"
copy_sources "$second"
echo "Building the package in ${first#"$repo"/}${nocheck:+ (nocheck)}"
build_package "$first" "$nocheck"
deb=$(ls "$first"/quelvara_*_*.deb)
dbgsym=$(ls "$first"/quelvara-dbgsym_*_*.deb)
changes=$(ls "$first"/quelvara_*_*.changes)
for file in "$deb" "$dbgsym"; do
  echo "package: ${file#"$repo"/} ($(stat -c %s "$file") bytes, sha256 $(sha256sum "$file" | cut -c1-64))"
done

# The second build: another folder and another font. A family the build does not depend on is
# copied to a private folder and added to the fontconfig the environment names; the build's own
# fontconfig file must keep it out of every drawn image. Liberation 2 is the one that matters:
# the same family names as fonts-liberation, other glyphs, and the higher version fontconfig
# prefers.
fonts=$packages/extra-fonts
mkdir -p "$fonts/download"
if (cd "$fonts/download" && apt-get download -qq fonts-liberation2 >/dev/null 2>&1); then
  dpkg-deb -x "$fonts"/download/fonts-liberation2_*.deb "$fonts/unpacked"
  mkdir -p "$fonts/family"
  find "$fonts/unpacked" -name '*.ttf' -exec cp -t "$fonts/family" {} +
else
  # Offline: any installed family outside the font packages the build depends on.
  mapfile -t own < <(dpkg-query -L fonts-liberation fonts-dejavu-core fonts-dejavu-extra)
  mkdir -p "$fonts/family"
  while IFS= read -r font; do
    printf '%s\n' "${own[@]}" | grep -qxF "$font" || cp "$font" "$fonts/family/"
  done < <(find /usr/share/fonts -name '*.[ot]tf' | sort | head -n 20)
fi
[ -n "$(ls -A "$fonts/family")" ] || { echo "FAIL: no extra font family to build with" >&2; exit 1; }
cat >"$fonts/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$fonts/family</dir>
  <cachedir>$fonts/cache</cachedir>
</fontconfig>
CONF
echo "extra fonts: $(ls "$fonts/family" | wc -l) faces in ${fonts#"$repo"/}/family; there" \
  "\"Liberation Sans\" is $(FONTCONFIG_FILE=$fonts/fonts.conf fc-match -f '%{file}' 'Liberation Sans')"

echo "Building the package again in ${second#"$repo"/}, with the extra fonts (nocheck)"
FONTCONFIG_FILE=$fonts/fonts.conf build_package "$second" nocheck
for file in "$deb" "$dbgsym"; do
  other=$second/${file##*/}
  if ! cmp -s "$file" "$other"; then
    echo "FAIL: ${file##*/} differs when built in $second with other fonts: not reproducible" >&2
    for part in "$file" "$other"; do
      mkdir -p "$part.tree" && dpkg-deb -R "$part" "$part.tree"
    done
    diff -rq "$file.tree" "$other.tree" >&2 || true
    exit 1
  fi
done
echo "reproducible: both packages are byte for byte the same when built in ${second#"$repo"/} with the extra fonts"

fields() { dpkg-deb -f "$deb" "$1"; }
depends=$(fields Depends) recommends=$(fields Recommends) built_using=$(fields Built-Using)
echo "Depends: $depends"
echo "Recommends: $recommends"
echo "Built-Using: $built_using"
has() { grep -qE "(^|, )$2( |,|$)" <<<"$1"; }
# What the programs load without linking it (the print system's library is opened at the first
# print), and libraries dpkg-shlibdeps must have found.
missing=()
for pkg in qt6-qpa-plugins fonts-liberation fonts-dejavu-core fonts-dejavu-extra libqt6widgets6 \
  libqt6printsupport6 libcups2 libxlsxwriter4 liborcus-0.17-0 libixion-0.17-0 libzip4; do
  has "$depends" "$pkg" || missing+=("$pkg")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "FAIL: the package does not depend on: ${missing[*]}" >&2
  exit 1
fi
# The programs start on X11 without the Wayland plugin, and say so where neither starts.
if has "$depends" qt6-wayland || ! has "$recommends" qt6-wayland; then
  echo "FAIL: qt6-wayland is not a Recommends only" >&2
  exit 1
fi
# Qt's Spanish catalogue is carried inside the programs, and its source named.
if has "$depends" qt6-translations-l10n; then
  echo "FAIL: the package depends on qt6-translations-l10n" >&2
  exit 1
fi
catalogue_source=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' qt6-translations-l10n)
if [ "$built_using" != "$catalogue_source" ]; then
  echo "FAIL: Built-Using is \"$built_using\", not \"$catalogue_source\"" >&2
  exit 1
fi

# Everything lintian says, pedantic and experimental included, must be an override in debian/
# (each with its reason there).
echo "lintian -I -E --pedantic ${changes##*/}:"
lint=$(lintian -I -E --pedantic --show-overrides "$changes" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$lint" ] || printf '%s\n' "$lint"
if grep -qE '^[A-Z]: ' <<<"$lint" && grep -E '^[A-Z]: ' <<<"$lint" | grep -qvE '^[ON]: '; then
  echo "FAIL: lintian says more than the overrides in debian/" >&2
  exit 1
fi

# lintian reports hardening only as information, so the programs are read here: position
# independent, bound now with read-only relocations, stack protector and fortified calls.
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
hardened=0
for binary in "$unpacked"/usr/bin/*; do
  name=${binary#"$unpacked"/}
  dynamic=$(readelf -dW "$binary")
  symbols=$(readelf --dyn-syms -W "$binary")
  fortified=$(grep -oE '__[a-z0-9_]+_chk\b' <<<"$symbols" | sort -u | tr '\n' ' ')
  missing=()
  grep -qE 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || missing+=(PIE)
  grep -qE '\(FLAGS\).*\bBIND_NOW\b' <<<"$dynamic" || missing+=(BIND_NOW)
  grep -q GNU_RELRO <<<"$(readelf -lW "$binary")" || missing+=(RELRO)
  grep -q '__stack_chk_fail' <<<"$symbols" || missing+=(stack-protector)
  [ -n "$fortified" ] || missing+=(fortify)
  if [ ${#missing[@]} -eq 0 ]; then
    echo "hardened: $name: PIE, BIND_NOW, RELRO, __stack_chk_fail, ${fortified% }"
  else
    echo "FAIL: $name is not hardened: no ${missing[*]}" >&2
    hardened=1
  fi
done
# Stripped here, their debug information in the -dbgsym under their build id, compressed.
debug=$(mktemp -d)
dpkg-deb -x "$dbgsym" "$debug"
for binary in "$unpacked"/usr/bin/*; do
  name=${binary#"$unpacked"/}
  id=$(readelf -nW "$binary" | sed -n 's/.*Build ID: *//p')
  symbols=$debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  # Read whole before grep -q ends the pipe, which pipefail would take for a failure.
  sections=$(readelf -SW "$binary")
  debug_sections=$(readelf -SW "$symbols" 2>/dev/null || true)
  if grep -q '\.debug_info' <<<"$sections"; then
    echo "FAIL: $name is not stripped" >&2
    hardened=1
  elif [ -z "$id" ] || ! grep -q '\.debug_info' <<<"$debug_sections"; then
    echo "FAIL: the -dbgsym has no debug information for $name (build id ${id:-none})" >&2
    hardened=1
  elif ! grep -E '\.debug_info .* [A-Z]*C[A-Z]* ' <<<"$debug_sections" >/dev/null; then
    echo "FAIL: the debug information of $name is not compressed" >&2
    hardened=1
  else
    echo "debug symbols: $name in ${symbols#"$debug"}, compressed"
  fi
done
echo "debug package: ${dbgsym##*/}, installed size $(dpkg-deb -f "$dbgsym" Installed-Size) KiB"
rm -rf "$debug"
[ $hardened -eq 0 ] || exit 1

# The manual pages: clean for mandoc and man, and every option the exporter's --help lists
# is in both languages' pages.
man_status=0
options=$("$unpacked/usr/bin/quelvara-export" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' |
  sed 's/^[ ,]*//' | sort -u)
for page in docs/man/*.1 docs/man/es/*.1; do
  lint=$( (mandoc -Tlint "$page"; LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) 2>&1 || true)
  if [ -n "$lint" ]; then
    echo "FAIL: $page: $lint" >&2
    man_status=1
  fi
  case $page in */quelvara-export.1) ;; *) continue ;; esac
  source_text=$(sed 's/\\-/-/g' "$page")
  for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$source_text" || {
      echo "FAIL: $page does not name $option, which quelvara-export --help lists" >&2
      man_status=1
    }
  done
done
rm -rf "$unpacked"
[ $man_status -eq 0 ] || exit 1
echo "manual pages: mandoc and man find nothing; the exporter's pages name $(tr '\n' ' ' <<<"$options")"

programs=(Quelvara)
contents=$(dpkg-deb -c "$deb")
grep -q ' \./usr/bin/helpview$' <<<"$contents" && programs+=(helpview)

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    sudo=(sudo)
  else
    echo "SKIPPED: installing the package needs root or sudo without a password;" \
      "the package was built and its Depends checked, but not installed or started."
    exit 0
  fi
fi
if dpkg-query -W -f='${db:Status-Status}' quelvara 2>/dev/null | grep -q '^installed$'; then
  echo "SKIPPED: quelvara is already installed on this machine; it is left as it is and the" \
    "package was not installed or started."
  exit 0
fi

apt_get() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"
}

work=$(mktemp -d)
chmod 755 "$work"
cp "$deb" "$work/" # apt reads the file as its own unprivileged user
chmod 644 "$work/$(basename "$deb")"
# The install's own transaction says what it added: apt's history records it with its command
# line, which a token makes ours alone. Packages another apt installs meanwhile, even while ours
# waits for the lock, are in that apt's entry, never in ours.
# transaction_added TOKEN: the packages the transaction run with TOKEN installed, one a line.
transaction_added() {
  # "quelvara:amd64 (1.0.0-1), perl:amd64 (5.36.0-7, automatic)": quelvara:amd64, perl:amd64
  "${sudo[@]}" awk -v token="Quelvara::Check=$1" '
    /^Start-Date:/ { ours = 0 }
    /^Commandline:/ && index($0 " ", token " ") { ours = 1 }
    ours && /^Install: / { print substr($0, 10) }' /var/log/apt/history.log |
    sed 's/ ([^)]*)//g; s/, /\n/g' | sed '/^$/d'
}
# purge_transaction WHAT TOKEN: purges what that transaction added, unless that would take away
# a package it did not add (one installed since that depends on them): then it says so.
# shellcheck disable=SC2317 # run by the trap
purge_transaction() {
  local what=$1 packages others
  mapfile -t packages < <(transaction_added "$2")
  [ ${#packages[@]} -ne 0 ] || return 0
  others=$(apt_get -s purge "${packages[@]}" 2>/dev/null | awk '/^(Purg|Remv) / { print $2 }' |
    sed 's/:.*//' | grep -vxF -f <(printf '%s\n' "${packages[@]%%:*}") || true)
  if [ -n "$others" ]; then
    echo "NOT removed: ${packages[*]}; purging them would also remove $(tr '\n' ' ' <<<"$others")" >&2
    return 0
  fi
  echo "Removing again what $what added: ${packages[*]}"
  apt_get purge -y -qq "${packages[@]}" >/dev/null
}
token=quelvara-check-$$-$(date +%s%N)
rival_token=$token-rival
# shellcheck disable=SC2317 # run by the trap
remove_again() {
  local code=$?
  purge_transaction "the install" "$token"
  if [ -n "$rival" ]; then
    [ -z "${rival_pid:-}" ] || wait "$rival_pid" || true
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$rival" 2>/dev/null)" != installed ]; then
      echo "FAIL: $rival, installed by another apt meanwhile, is gone" >&2
      code=1
    fi
    purge_transaction "the other apt" "$rival_token"
  fi
  rm -rf "$work"
  exit $code
}
trap remove_again EXIT

# --with-rival PACKAGE: another apt installs PACKAGE and holds the lock while ours waits for it;
# it must survive our removal.
if [ -n "$rival" ]; then
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$rival" 2>/dev/null)" = installed ]; then
    echo "rival install skipped: $rival is installed already"
    rival=
  else
    apt_get -o "Quelvara::Check=$rival_token" \
      -o "DPkg::Pre-Invoke::=touch $work/rival-holds-lock; sleep 10" \
      install -y -qq --no-install-recommends "$rival" >"$work/rival.log" 2>&1 &
    rival_pid=$!
    for _ in $(seq 300); do
      [ -e "$work/rival-holds-lock" ] || ! kill -0 "$rival_pid" 2>/dev/null && break
      sleep 0.5
    done
    echo "Another apt installs $rival and holds the lock"
  fi
fi

echo "Installing ${deb##*/} with apt"
apt_get -o "Quelvara::Check=$token" install -y -qq --no-install-recommends \
  "$work/$(basename "$deb")" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  exit 1
}
echo "The install added: $(transaction_added "$token" | tr '\n' ' ')"
touch "$work/started"

status=0
home=$work/home
for program in "${programs[@]}"; do
  case $program in
    Quelvara) title=Horario ;;
    helpview) title="AYUDA( Pagina -?[0-9]+)?" ;; # the page under the pointer joins the title
  esac
  path=$(command -v "$program" || true)
  if [ "$path" != "/usr/bin/$program" ]; then
    echo "FAIL: $program is not on the path as /usr/bin/$program (found: ${path:-nothing})" >&2
    status=1
    continue
  fi
  mkdir -p "$home"
  env -u XDG_DATA_HOME HOME="$home" scripts/check-window.sh "/usr/bin/$program" "$title" || status=1
done

if [ ! -d "$home/.local/share/Quelvara" ]; then
  echo "FAIL: the installed editor did not make its per-user folder ~/.local/share/Quelvara" >&2
  status=1
fi
# Files a run left in the package's folders that no package owns were written by the programs.
strays=()
while IFS= read -r file; do
  dpkg -S "$file" >/dev/null 2>&1 || strays+=("$file")
done < <(find /usr/bin /usr/share/applications /usr/share/metainfo /usr/share/icons/hicolor \
  -newer "$work/started" \( -type f -o -type d \) 2>/dev/null)
if [ ${#strays[@]} -ne 0 ]; then
  echo "FAIL: the installed programs wrote beside themselves: ${strays[*]}" >&2
  status=1
fi
"${sudo[@]}" dpkg --verify quelvara || {
  echo "FAIL: the installed files of quelvara changed while the programs ran" >&2
  status=1
}

[ $status -eq 0 ] && echo "installed package: ${programs[*]} started from /usr/bin"
exit $status
