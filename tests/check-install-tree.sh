#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop expects to find there;
# then starts the installed editor and checks it writes only to the per-user data folder.
# Usage: tests/check-install-tree.sh BUILD_FOLDER VERSION PROGRAM...
set -euo pipefail
build=$1 version=$2
shift 2
programs=("$@")

# desktop-file-validate and appstreamcli are declared for the tests (debian/control, the test
# packages of scripts/ensure-packages.sh); only outside CI may they be missing, and then the
# check is skipped (exit 77), saying why.
missing=()
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -ne 0 ]; then
  if [ -n "${CI:-}" ]; then
    echo "FAIL: ${missing[*]} missing, which the tests declare" >&2
    exit 1
  fi
  echo "SKIPPED: ${missing[*]} missing (desktop-file-utils, appstream)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  exit 1
}

app_id() {
  case $1 in
    Quelvara) echo example.quelvara.Quelvara ;;
    helpview) echo example.quelvara.HelpView ;;
    *) echo "unknown program $1" >&2; exit 2 ;;
  esac
}

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

desktop_key() { sed -n "s/^$2=//p" "$1" | head -n 1; }

# Only the programs' own files: what a Debian package adds comes from debian/.
expected=(share/metainfo/example.quelvara.Quelvara.metainfo.xml bin/quelvara-export
  share/doc/quelvara/LICENSE)
icon_sizes=(16 22 24 32 48 64 128 256)
# Manual pages, English and Spanish, for the exporter and every program.
for page in quelvara-export "${programs[@]}"; do
  expected+=("share/man/man1/$page.1.gz" "share/man/es/man1/$page.1.gz")
done
[ -x "$prefix/bin/quelvara-export" ] || fail "bin/quelvara-export is not installed"
"$prefix/bin/quelvara-export" --help >/dev/null || fail "the installed quelvara-export does not start"
for program in "${programs[@]}"; do
  id=$(app_id "$program")
  binary=bin/$program
  desktop=share/applications/$id.desktop
  svg=share/icons/hicolor/scalable/apps/$id.svg
  expected+=("$binary" "$desktop" "$svg")

  [ -x "$prefix/$binary" ] || fail "$binary is not installed"
  if readelf -d "$prefix/$binary" 2>/dev/null | grep -qE 'RPATH|RUNPATH'; then
    fail "$binary still carries a run path into the build"
  fi
  if [ -f "$prefix/$desktop" ]; then
    desktop-file-validate "$prefix/$desktop" || fail "$desktop does not validate"
    [ "$(desktop_key "$prefix/$desktop" Exec)" = "$program" ] || fail "$desktop does not start $program"
    [ "$(desktop_key "$prefix/$desktop" Icon)" = "$id" ] || fail "$desktop names another icon"
  else
    fail "$desktop is not installed"
  fi
  for size in "${icon_sizes[@]}"; do
    png=share/icons/hicolor/${size}x$size/apps/$id.png
    expected+=("$png")
    if [ -f "$prefix/$png" ]; then
      [ "$(png_size "$prefix/$png")" = "${size}x$size" ] ||
        fail "$png is $(png_size "$prefix/$png"), not ${size}x$size"
    else
      fail "$png is not installed"
    fi
  done
  grep -q '<svg[^>]*viewBox=' "$prefix/$svg" 2>/dev/null || fail "$svg is missing or not a scalable SVG"
done

metainfo=$prefix/share/metainfo/example.quelvara.Quelvara.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "the metainfo does not validate"
  }
  grep -q '<launchable type="desktop-id">example.quelvara.Quelvara.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the editor's desktop entry"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
  grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo names no MIT licence"
  for program in "${programs[@]}"; do
    grep -q "<binary>$program</binary>" "$metainfo" || fail "the metainfo does not provide $program"
  done
else
  fail "the metainfo is not installed"
fi

# Nothing else: no libraries, tests or tools of the build.
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
if ! diff -u "$work/expected" "$work/installed" >&2; then
  fail "the install tree holds other files than the ones above"
fi

# The installed editor, started from an empty folder with an empty home, keeps its files in the
# per-user data folder and writes nothing beside the program or into the folder it starts from.
home=$work/home start=$work/start
mkdir -p "$home" "$start"
(cd "$prefix" && find . | sort) >"$work/before"
(cd "$start" && exec env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/Quelvara" >"$work/editor.log" 2>&1) &
editor=$!
for _ in $(seq 1 100); do
  [ -d "$home/.local/share/Quelvara" ] && break
  kill -0 $editor 2>/dev/null || break
  sleep 0.1
done
kill $editor 2>/dev/null || true
wait $editor 2>/dev/null || true
[ -d "$home/.local/share/Quelvara" ] || {
  cat "$work/editor.log" >&2
  fail "the installed editor did not make its per-user folder ~/.local/share/Quelvara"
}
(cd "$prefix" && find . | sort) | cmp -s - "$work/before" ||
  fail "the installed editor wrote into its install tree"
[ -z "$(ls -A "$start")" ] || fail "the installed editor wrote into the folder it started from"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) of the install tree failed" >&2
  exit 1
fi
echo "install tree of ${programs[*]} is complete"
