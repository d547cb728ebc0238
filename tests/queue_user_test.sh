#!/usr/bin/env bash
# The queue as a user meets it, under wine with a real x264.exe: one clip
# picked twice (two passes to 2 MB, then a CRF pass: one log, two outputs)
# and a two-pass job to a size x264 cannot reach; the window is driven by
# queue_user_driver.exe, which checks the titles during the run and the
# report. Checked here: both videos of the clip are whole H.264.
#
# Usage: queue_user_test.sh BIN_FOLDER X264_EXE DRIVER_EXE
set -uo pipefail
source "$(dirname "$0")/../scripts/wine-env.sh"
bin=$1 x264=$2 driver=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program="$work/program"
mkdir -p "$program" "$work/clips" "$work/out"
for exe in quorbel runlog sizegate toolenv pausems; do cp "$bin/$exe.exe" "$program/" || exit 1; done
cp "$x264" "$program/x264.exe" || exit 1
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=320x240:rate=25" -frames:v 250 \
  -vf "noise=alls=24:allf=t" -pix_fmt yuv420p "$work/clips/noisy.y4m" || exit 1
# A plain picture: x264 at its lowest quantizer spends about a fifth of 5 MB.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=320x240:rate=25" -frames:v 250 \
  -pix_fmt yuv420p "$work/clips/plain.y4m" || exit 1
win() { local path=${1//\//\\}; echo "Z:$path"; }
export QUORBEL_PROGRAM="$(win "$program")\\" QUORBEL_OUT="$(win "$work/out")\\"
export QUORBEL_CLIPS="$(win "$work/clips/noisy.y4m")|$(win "$work/clips/plain.y4m")"
export WINEDEBUG=${WINEDEBUG:--all}
status=0
wine "$driver" --gtest_brief=1 || status=1
for video in "noisy.mkv" "noisy (2).mkv"; do
  got=$(ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=codec_name,nb_read_frames -of csv=p=0 "$work/clips/$video" 2>&1)
  [ "$got" = "h264,250" ] || { echo "FAIL: $video is '$got'"; status=1; }
done
[ $status -eq 0 ] && echo "queue as a user meets it: as expected"
exit $status
