#!/bin/sh
# Renders the ten cells of every template family over each given photo with pellucidart-cli;
# without photos, over the start-up picture and the generator's two sample photos.
#   tools/templates/contact-sheets.sh BIN_DIR OUT_DIR [PHOTO...]
# BIN_DIR holds pellucidart-cli, pa_make_templates and pic/; sheets are OUT_DIR/<photo>-<kind>.png
# (.bmp without ImageMagick).
set -eu
bin=$1 out=$2
shift 2
mkdir -p "$out"
if [ $# -eq 0 ]; then
  mkdir -p "$out/photos"
  cp "$bin/pic/default.jpg" "$out/photos/start.jpg"
  "$bin/pa_make_templates" --sample-photos "$out/photos"
  set -- "$out/photos/start.jpg" "$out/photos/beach.jpg" "$out/photos/flower.jpg"
fi
for photo in "$@"; do
  name=$(basename "$photo"); name=${name%.*}
  for kind in 1 5 14 15 6 7 13 8 9 10 11 12; do
    sheet="$out/$name-$kind.bmp"
    "$bin/pellucidart-cli" sheet "$photo" "$sheet" --kind "$kind" --app-dir "$bin"
    if command -v convert >/dev/null 2>&1; then convert "$sheet" "${sheet%.bmp}.png" && rm "$sheet"; fi
  done
done
