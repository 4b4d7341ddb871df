#!/usr/bin/env bash
# Builds the Debian package, checks what it depends on, that lintian finds no error or warning
# and that its programs are hardened, then installs it with apt, starts the installed programs
# under Xvfb and removes the package again, leaving the machine as it was.
# The install step needs root or password-less sudo; without either it is skipped, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages

configure_preset default
cmake --build --preset default
out=$PWD/build/default/package
rm -rf "$out"
cpack --config build/default/CPackConfig.cmake -B "$out" >"$out.log" 2>&1 || {
  cat "$out.log" >&2
  exit 1
}
deb=$(ls "$out"/quelvara_*.deb)
echo "package: ${deb#"$PWD"/} ($(stat -c %s "$deb") bytes)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# What the programs load without linking it, and one library dpkg-shlibdeps must have found.
missing=()
for pkg in qt6-qpa-plugins fonts-liberation fonts-dejavu-core fonts-dejavu-extra \
  qt6-translations-l10n libqt6widgets6; do
  grep -qE "(^|, )$pkg( |,|$)" <<<"$depends" || missing+=("$pkg")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "FAIL: the package does not depend on: ${missing[*]}" >&2
  exit 1
fi

# Informational tags may stay; the one override says why in packaging/debian/lintian-overrides.
echo "lintian:"
lintian --fail-on error,warning --display-info --show-overrides "$deb" 2>&1 |
  grep -v '^running with root privileges' || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || {
  echo "FAIL: lintian finds errors or warnings in the package" >&2
  exit 1
}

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
  readelf -lW "$binary" | grep -q GNU_RELRO || missing+=(RELRO)
  grep -q '__stack_chk_fail' <<<"$symbols" || missing+=(stack-protector)
  [ -n "$fortified" ] || missing+=(fortify)
  if [ ${#missing[@]} -eq 0 ]; then
    echo "hardened: $name: PIE, BIND_NOW, RELRO, __stack_chk_fail, ${fortified% }"
  else
    echo "FAIL: $name is not hardened: no ${missing[*]}" >&2
    hardened=1
  fi
done
rm -rf "$unpacked"
[ $hardened -eq 0 ] || exit 1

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
installed_packages() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort; }

work=$(mktemp -d)
chmod 755 "$work"
cp "$deb" "$work/" # apt reads the file as its own unprivileged user
chmod 644 "$work/$(basename "$deb")"
added=()
installed_packages >"$work/before"
# What the install brought in: the package and any dependency it pulled. Taken right after the
# install, so packages others install later on this machine are not taken for ours.
note_added() { mapfile -t added < <(installed_packages | comm -13 "$work/before" -); }
# shellcheck disable=SC2317 # run by the trap
remove_again() {
  [ ${#added[@]} -ne 0 ] || note_added
  if [ ${#added[@]} -ne 0 ]; then
    echo "Removing again: ${added[*]}"
    apt_get purge -y -qq "${added[@]}" >/dev/null
  fi
  rm -rf "$work"
}
trap remove_again EXIT

echo "Installing ${deb##*/} with apt"
apt_get install -y -qq --no-install-recommends "$work/$(basename "$deb")" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  exit 1
}
note_added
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
