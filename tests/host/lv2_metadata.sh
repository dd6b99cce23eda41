#!/usr/bin/env bash
# The LV2 bundle's metadata as LV2 hosts read it.
set -eu
bundle_dir="$1"; uri="$2"
export LV2_PATH="$bundle_dir"
lv2ls | grep -qx "$uri" || { echo "lv2ls does not list $uri"; exit 1; }
info="$(lv2info "$uri")"
echo "$info"
expect() { echo "$info" | grep -q -- "$1" || { echo "missing: $1"; exit 1; }; }
expect "Name: *VQX Gravik"
expect "Author: *Varnesk Labs"
expect "Has latency: *yes"
[ "$(echo "$info" | grep -c 'lv2core#AudioPort')" -eq 6 ] || { echo "expected 6 audio ports"; exit 1; }
for port in audio_in_3 audio_in_4; do
    echo "$info" | grep -A3 "Symbol: *$port\$" | grep -q "input_group_2" || { echo "port $port must belong to the side chain"; exit 1; }
done
