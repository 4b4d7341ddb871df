#!/usr/bin/env bash
# Builds the Debian package and its debug-symbols package, twice, in two build folders, and
# checks the bytes are the same; checks what the package depends on, that lintian finds no
# error or warning in either, that the programs are hardened and their debug information is in
# the second package, and that the manual pages are clean and name every option of the exporter.
# Then installs the package with apt, starts the installed programs under Xvfb and removes what
# that install added again, leaving the machine as it was.
# The install step needs root or password-less sudo; without either it is skipped, and says so.
# Usage: scripts/check-package.sh [--with-rival PACKAGE]
set -euo pipefail
rival=
[ "${1:-}" != --with-rival ] || rival=${2:?--with-rival needs a package}
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages

# pack BUILD_FOLDER: the packages of that folder, in BUILD_FOLDER/package.
pack() {
  local out=$PWD/$1/package
  rm -rf "$out"
  cpack --config "$1/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log" >&2
    exit 1
  }
}
configure_preset default
cmake --build --preset default
pack build/default
out=$PWD/build/default/package
deb=$(ls "$out"/quelvara_*.deb)
dbgsym=$(ls "$out"/quelvara-dbgsym_*.ddeb)
for file in "$deb" "$dbgsym"; do
  echo "package: ${file#"$PWD"/} ($(stat -c %s "$file") bytes, sha256 $(sha256sum "$file" | cut -c1-64))"
done

# The same sources built in a second folder, with another path, give the same bytes.
# It takes the first folder's job pools and compiler launcher, which change no output, and lies
# as deep as the first: a compiler cache with a base folder names sources relative to the build
# folder.
twin=build/reproduced
settings=()
for name in QUELVARA_COMPILE_JOBS QUELVARA_LINK_JOBS CMAKE_CXX_COMPILER_LAUNCHER; do
  value=$(sed -n "s/^$name:[A-Z]*=//p" build/default/CMakeCache.txt)
  [ -z "$value" ] || settings+=("-D$name=$value")
done
configure_preset default -B "$twin" "${settings[@]}"
cmake --build "$twin" --target Quelvara helpview quelvara-export quelvara-compressed >"$twin.log" 2>&1 || {
  cat "$twin.log" >&2
  exit 1
}
pack "$twin"
for file in "$deb" "$dbgsym"; do
  other=$twin/package/${file##*/}
  if ! cmp -s "$file" "$other"; then
    echo "FAIL: ${file##*/} differs when built in $twin: not reproducible" >&2
    for part in "$file" "$other"; do
      mkdir -p "$part.tree" && dpkg-deb -R "$part" "$part.tree"
    done
    diff -rq "$file.tree" "$other.tree" >&2 || true
    exit 1
  fi
done
echo "reproducible: both packages are byte for byte the same when built in $twin"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# What the programs load without linking it, and libraries dpkg-shlibdeps must have found.
missing=()
for pkg in qt6-qpa-plugins qt6-wayland fonts-liberation fonts-dejavu-core fonts-dejavu-extra \
  libqt6widgets6 libxlsxwriter4 libqt6printsupport6 libcups2 liborcus-0.17-0 libixion-0.17-0 \
  libzip4; do
  grep -qE "(^|, )$pkg( |,|$)" <<<"$depends" || missing+=("$pkg")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "FAIL: the package does not depend on: ${missing[*]}" >&2
  exit 1
fi
# Qt's Spanish catalogue is carried inside the programs; its 13 MB package is not needed.
if grep -qE "(^|, )qt6-translations-l10n( |,|$)" <<<"$depends"; then
  echo "FAIL: the package depends on qt6-translations-l10n" >&2
  exit 1
fi

# Informational tags may stay; packaging/debian/lintian-overrides says why each override is there.
for file in "$deb" "$dbgsym"; do
  echo "lintian ${file##*/}:"
  lintian --fail-on error,warning --display-info --show-overrides "$file" 2>&1 |
    grep -v '^running with root privileges' || true
  lintian --fail-on error,warning "$file" >/dev/null 2>&1 || {
    echo "FAIL: lintian finds errors or warnings in ${file##*/}" >&2
    exit 1
  }
done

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
# Stripped here, their debug information in the debug-symbols package under their build id.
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
    echo "FAIL: the debug-symbols package has no debug information for $name (build id ${id:-none})" >&2
    hardened=1
  else
    echo "debug symbols: $name in ${symbols#"$debug"}"
  fi
done
rm -rf "$unpacked" "$debug"
[ $hardened -eq 0 ] || exit 1

# The manual pages: clean for mandoc and man, and every option the exporter's --help lists
# is in both languages' pages.
man_status=0
options=$(build/default/bin/quelvara-export --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' |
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
