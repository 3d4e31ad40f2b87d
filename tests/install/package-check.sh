#!/usr/bin/env bash
# CI: makes the Debian package as a user would (scripts/package.sh) and checks it: its contents are
# the tree `cmake --install --prefix /usr` makes, lintian finds no error (and every warning it
# gives is one the README explains), the programs run from the unpacked tree, the desktop entry and
# the software-centre metadata validate, the manual pages render without warnings and completion
# offers pictures. Installs the checking tools it needs on a fresh machine.
#   package-check.sh            (the build folder: PA_BUILD_DIR, else build/)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${PA_BUILD_DIR:-$repo/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

PA_EXTRA_PACKAGES="lintian appstream man-db groff-base desktop-file-utils" bash "$repo/scripts/package.sh"
debs=("$build"/pellucidart_*.deb)
deb=${debs[0]}
[ ${#debs[@]} -eq 1 ] && [ -s "$deb" ] || fail "expected one package in $build"
echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
version=$(field Version)
[ "$(basename "$deb")" = "pellucidart_${version}_$(dpkg --print-architecture).deb" ] || fail "package name"
[ "$(field Section)" = graphics ] || fail "section"
for dep in libc6 libstdc++6 libjpeg62-turbo libqt6widgets6 libqt6printsupport6 libqt6network6 qt6-qpa-plugins; do
  field Depends | tr ',' '\n' | grep -q "^ *$dep\b" || fail "Depends lacks $dep: $(field Depends)"
done

# The same tree as an install to /usr.
root=$work/root reference=$work/reference
dpkg -x "$deb" "$root"
DESTDIR=$reference cmake --install "$build" --prefix /usr >/dev/null
tree() { (cd "$1" && find . -mindepth 1 \( -type d -printf '%p/\n' -o -printf '%p\n' \) | sort); }
diff <(tree "$reference") <(tree "$root") || fail "the package's tree differs from cmake --install --prefix /usr"

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$work/lintian" || fail "lintian found errors"
for tag in $(sed -n 's/^W: pellucidart[^:]*: \([a-z0-9-]*\).*/\1/p' "$work/lintian" | sort -u); do
  grep -q "\`$tag\`" "$repo/README.md" || fail "lintian warns $tag and the README does not say why"
done

echo "== the unpacked programs"
# The links in usr/bin are relative, so they lead into the unpacked tree; the programs find their
# templates from their own file. --version needs no display.
cli=$root/usr/bin/pellucidart-cli
[ "$(env -u DISPLAY "$cli" --version)" = "pellucidart-cli $version" ] || fail "pellucidart-cli --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/pellucidart" --version)" = \
  "pellucidart $version" ] || fail "pellucidart --version"
(cd "$work" && "$cli" render "$root/usr/lib/pellucidart/pic/default.jpg" star.jpg --kind 6 --variant 3) ||
  fail "the unpacked pellucidart-cli cannot render"
[ -s "$work/star.jpg" ] || fail "render wrote nothing"
# The editor opens a JPEG as the desktop entry starts it (an unreadable picture or template would
# leave an error box open until the timeout).
(cd "$work" && QT_QPA_PLATFORM=offscreen timeout 60 "$root/usr/bin/pellucidart" star.jpg --screenshot window.png) ||
  fail "the unpacked editor did not open a JPEG"
[ -s "$work/window.png" ] || fail "the unpacked editor showed nothing"

echo "== desktop entry and metadata"
entries=("$root"/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] || fail "expected one desktop entry"
entry=${entries[0]} id=$(basename "${entries[0]}" .desktop)
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Exec=/usr/bin/pellucidart %f' "$entry" || fail "the desktop entry does not start /usr/bin/pellucidart"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
[ -s "$metainfo" ] || fail "no metadata named after the desktop entry: $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "the metadata does not validate"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not the desktop entry's"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"

echo "== manual pages"
for page in pellucidart pellucidart-cli; do
  file=$root/usr/share/man/man1/$page.1.gz
  [ "$(MANPATH=$root/usr/share/man man -w "$page")" = "$file" ] || fail "man does not find $page by its name"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$work/$page.txt" 2>"$work/$page.err" || fail "man $page"
  [ ! -s "$work/$page.err" ] || fail "man $page warns: $(cat "$work/$page.err")"
  grep -q "^NAME" "$work/$page.txt" || fail "man $page shows no page"
done

echo "== completion"
mkdir "$work/photos" && touch "$work/photos/"{a.jpg,b.JPEG,c.bmp,d.png,e.txt}
completion=$root/usr/share/bash-completion/completions/pellucidart-cli
offered=$(cd "$work/photos" && bash -c '
  source "$1"; shift
  COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)); _pellucidart_cli; printf "%s " "${COMPREPLY[@]}"' \
  _ "$completion" pellucidart-cli render "")
[ "$(tr ' ' '\n' <<<"$offered" | sort | xargs)" = "a.jpg b.JPEG c.bmp" ] || fail "render completes: $offered"
echo "package ok: $(basename "$deb"), $(stat -c %s "$deb") bytes"
