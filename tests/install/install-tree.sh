#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a desktop would: every file in its place,
# the desktop entry valid, and both programs started through their links in bin/ from another
# folder, finding their templates in their own folder.
#   install-tree.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/P
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

program=$prefix/lib/pellucidart
for f in pellucidart pellucidart-cli pic/default.jpg pic/1/1.gph pic/12/m10.gph pic/15/10.gph help.chm \
         help/index.html help/save.html pellucidart.png \
         share/applications/example.pellucidart.editor.desktop share/icons/hicolor/scalable/apps/pellucidart.svg \
         share/icons/hicolor/256x256/apps/pellucidart.png share/metainfo/example.pellucidart.editor.metainfo.xml \
         share/man/man1/pellucidart.1.gz share/man/man1/pellucidart-cli.1.gz \
         share/bash-completion/completions/pellucidart-cli share/doc/pellucidart/copyright \
         share/doc/pellucidart/changelog.gz; do
  case $f in share/*) path=$prefix/$f ;; *) path=$program/$f ;; esac
  [ -s "$path" ] || fail "missing $path"
done
for command in pellucidart pellucidart-cli; do
  [ -L "$prefix/bin/$command" ] || fail "$prefix/bin/$command is not a link"
  [ "$(readlink -f "$prefix/bin/$command")" = "$(readlink -f "$program/$command")" ] || fail "$command link"
done
[ "$(od -An -tx1 -j16 -N8 "$prefix/share/icons/hicolor/256x256/apps/pellucidart.png" | tr -d ' \n')" = \
  0000010000000100 ] || fail "the PNG icon is not 256 x 256"

entry=$prefix/share/applications/example.pellucidart.editor.desktop
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx 'MimeType=image/jpeg;image/bmp;' "$entry" || fail "desktop entry lacks the picture types"

# From somewhere else, with only the links on the path.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
cp "$program/pic/default.jpg" photo.jpg
export PATH=$prefix/bin:$PATH
pellucidart-cli render photo.jpg star.bmp --kind 6 --variant 3 || fail "the CLI cannot render from its folder"
[ -s star.bmp ] || fail "the CLI wrote nothing"

# The desktop entry's own command (a full path) with a picture, as "Open With" runs it;
# --screenshot ends it once it has started. A picture or template it could not read would leave
# an error box open until the timeout.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
command=${exec_line//%f/photo.jpg}
[ "${command%% *}" = "$prefix/bin/pellucidart" ] || fail "the entry does not start $prefix/bin/pellucidart: $exec_line"
QT_QPA_PLATFORM=offscreen timeout 60 $command --screenshot window.png || fail "the editor did not start: $command"
[ -s window.png ] || fail "the editor showed nothing"
echo "install tree ok"
