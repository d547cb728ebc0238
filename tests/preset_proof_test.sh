#!/usr/bin/env bash
# x264's presets and tunes as quorbel writes them, checked against x264's own
# record: every x264 writes the options it encoded with into the stream
# ("options: cabac=1 ref=5 ..."). For every preset, and for each tune on
# "medium", a tiny clip is encoded three ways at CRF 23 on one thread:
#   plain   x264 --preset P [--tune T]
#   line    the x264 line quorbel-cli writes for --preset P [--tune T]
#   fields  the same settings with the preset's name taken off the line: every
#           option our fields hold, spelt out, as the classic lines have them
# "plain" and "line" must record the same options. "fields" may differ from
# them only in what no field of ours holds (the lookahead, mb-tree, weighted
# P-frames, psy, adaptive B-frames beyond on/off, sliced threads), which the
# script lists for each case: what a build without presets cannot get.
#
# Usage: preset_proof_test.sh CLI X264 [wine]   (wine: both are .exe files)
set -uo pipefail
cli=$(realpath "$1") x264=$2 runner=${3:-}
[[ $x264 == */* ]] && x264=$(realpath "$x264")
if [ "$runner" = wine ]; then
  source "$(dirname "$0")/../scripts/wine-env.sh"
  export WINEDEBUG=-all
  run() { wine "$@"; }
  # Wine maps the Unix root to Z:.
  name() { local path=${1//\//\\}; echo "Z:$path"; }
else
  run() { "$@"; }
  name() { echo "$1"; }
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# Under wine, quorbel-cli finds x264.exe in its folder and reads the presets
# from its --fullhelp; natively it finds none and takes the built-in ones.
mkdir -p program
[ "$runner" = wine ] && cp "$x264" program/x264.exe
ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=128x96:rate=25 -frames:v 12 -pix_fmt yuv420p \
  clip.y4m || exit 1

# The keys of x264's record that no field of ours holds.
left_to_x264=" rc_lookahead mbtree weightp psy psy_rd b_adapt sliced_threads lookahead_threads "

# Whether a difference in KEY (x264's VALUE) is one no field can hold, or one
# x264 derives from those.
left_alone() {
  local key=$1 value=$2 ours
  ours=$(sed -n "s/^$key=//p" fields.txt)
  [[ $left_to_x264 == *" $key "* ]] && return 0
  case $key in
    subme) [ "$value" -lt 1 ] || [ "$value" -gt 8 ] ;; # the partition decisions hold 1 to 8
    me) [ "$value" = tesa ] ;;                         # and four methods
    me_range) grep -qx me=tesa plain.txt ;;            # a range ours write for umh and esa
    analyse) [ "${value#*:}" = "${ours#*:}" ] ;;       # the intra partitions: no option sets them
    chroma_qp_offset) # from psy, which a subme below 6 turns off
      ! cmp -s <(grep -E '^(psy|subme)' plain.txt) <(grep -E '^(psy|subme)' fields.txt) ;;
    aq) [ "${value%%:*}" = 2 ] || ! grep -qx mbtree=1 plain.txt ;; # AQ on/off; mb-tree sets it
    pb_ratio) ! grep -qx mbtree=1 plain.txt ;;          # mb-tree drops it
    deblock) [ "${value%%:*}" = 0 ] && [ "${ours%%:*}" = 0 ] ;; # off: its strengths unused
    *) false ;;
  esac
}

# The options x264 recorded in FILE, one "key=value" a line.
recorded() { grep -a -o 'options: [ -~]*' "$1" | head -1 | sed 's/^options: //' | tr ' ' '\n'; }

# The x264 options of the line quorbel-cli writes for these arguments.
line_options() {
  local line
  line=$(run "$cli" --program-folder "$(name "$work/program/")" "$@" --set x264cli=current \
    --set mode=2 --set value=23 --set thr=1 --set bref=1 --set crelog=0 --set "infile=$(name "$work/clip.y4m")" \
    --set "outfile=$(name "$work/out.264")" | grep '^@x264.exe') || return 1
  line=${line%$'\r'}
  line=${line#@x264.exe}
  echo "${line%% -o *}"
}

encode() { # NAME OPTIONS...
  local name=$1
  shift
  run "$x264" "$@" --quiet -o "$name.264" clip.y4m >"$name.log" 2>&1 || {
    echo "x264 failed: $*"
    cat "$name.log"
    return 1
  }
  recorded "$name.264" >"$name.txt"
  [ -s "$name.txt" ] || { echo "no options recorded by: $*"; return 1; }
}

cases=(ultrafast superfast veryfast faster fast medium slow slower veryslow placebo
       "medium film" "medium animation" "medium grain" "medium stillimage" "medium psnr"
       "medium ssim" "medium fastdecode" "medium zerolatency" "slow film,fastdecode")
failed=0
for c in "${cases[@]}"; do
  read -r preset tune <<<"$c"
  args=(--preset "$preset")
  [ -n "$tune" ] && args+=(--tune "$tune")
  line=$(line_options "${args[@]}") || { echo "quorbel-cli failed: ${args[*]}"; failed=1; continue; }
  fields=$(line_options "${args[@]}" --set preset= --set tune=) || { failed=1; continue; }
  # The same rate control: CRF 23 within our quantizer limits (x264's own
  # are 0 to 69), one thread.
  encode plain "${args[@]}" --crf 23 --qpmin 10 --qpmax 51 --threads 1 &&
    eval "encode line $line" && eval "encode fields $fields" || { failed=1; continue; }
  if ! cmp -s plain.txt line.txt; then
    echo "FAILED ${args[*]}: the line records other options than x264's own preset"
    echo "  line:$line"
    diff plain.txt line.txt | sed 's/^/  /'
    failed=1
  fi
  missed=""
  while IFS= read -r key; do
    left_alone "$key" "$(sed -n "s/^$key=//p" plain.txt)" && missed+=" $key" && continue
    echo "FAILED ${args[*]}: the fields spelt out differ from the preset in $key" \
      "(x264 $(grep "^$key=" plain.txt), ours $(grep "^$key=" fields.txt))"
    echo "  fields:$fields"
    failed=1
  done < <(diff <(sort plain.txt) <(sort fields.txt) | sed -n 's/^[<>] \([^=]*\)=.*/\1/p' | sort -u)
  echo "${args[*]}: same options; without presets, x264's own:${missed:- none}"
done
[ "$failed" -eq 0 ] && echo "every preset and tune: the options x264 records agree"
exit "$failed"
