#!/usr/bin/env bash
# Pictures of the queue at work under wine on a virtual display, saved into
# OUTPUT_FOLDER:
#   queue-title.png    the window during a run of three jobs with the real
#                      x264.exe: its title tells the queue's progress;
#   queue-job-page.png the "Job" page at the same time: each job's state
#                      beside its first line, the progress bar under the list;
#   queue-resumed.png  the window started again after the first one and its
#                      script were killed midway: the message it tells once;
#   queue-missed-size.png  the report of a two-pass job whose target size x264
#                      could not reach (5 MB for ten seconds of a plain picture).
# Usage: pictures-queue.sh OUTPUT_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
out=$(mkdir -p "$1" && cd "$1" && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build-win/wineprefix} WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
"$root/scripts/prepare-wine-prefix.sh"
x264=$("$root/scripts/build-x264.sh")
bin="$root/build-win/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program="$work/program"
mkdir -p "$program/out" "$work/clips"
for exe in quorbel quorbel-cli runlog sizegate toolenv pausems; do cp "$bin/$exe.exe" "$program/"; done
cp "$x264" "$program/x264.exe"
for n in 1 2 3; do
  ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=640x360:rate=25" -frames:v 500 \
    -vf "noise=alls=20:allf=t:all_seed=$n" -pix_fmt yuv420p "$work/clips/clip$n.y4m"
done
win() { local path=${1//\//\\}; echo "Z:$path"; }
build=$(wine "$x264" --version 2>/dev/null | tr -d '\r' | sed -n 's/^x264 0\.[0-9]*\.\([0-9]*\).*/\1/p')
(cd "$program" && wine quorbel-cli.exe --set x264cli=current --set x264input=direct \
   --set "x264asked=$build" --set mode=6 --set value=1500 --save-settings quorbel.ini \
   --output-folder "$(win "$program/out")" "$(win "$work/clips/clip1.y4m")" \
   "$(win "$work/clips/clip2.y4m")" "$(win "$work/clips/clip3.y4m")" 2>/dev/null) |
  sed 's/\r*$/\r/' >"$program/quorbel.jobs"
wineserver -w # the next server starts with the display
driver="$bin/stubs/window_driver.exe"
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -e
  driver=$0 program=$1 out=$2
  (cd "$program" && exec wine quorbel.exe) &
  window=$!
  wine "$driver" wait
  wine "$driver" click 1504
  # Into the second job: the title shows 1 of 3 done and the percent.
  until ls "$program"/out/clip2.mkv >/dev/null 2>&1; do sleep 0.2; done
  sleep 3
  wine "$driver" front # above the consoles of the scripts
  import -window root -crop 330x120+0+0 +repage "$out/queue-title.png"
  wine "$driver" page 4
  import -window root -crop 330x400+0+0 +repage "$out/queue-job-page.png"
  # The stop: the window and the script killed.
  pkill -f "^[A-Z]:.*quorbel\.exe" || true
  pkill -f "^[A-Z]:.*(cmd|x264|runlog|conhost)\.exe" || true
  wait $window || true
  sleep 1
  (cd "$program" && exec wine quorbel.exe) &
  window=$!
  wine "$driver" question quorbel
  sleep 0.5
  import -window root -crop 640x400+0+0 +repage "$out/queue-resumed.png"
  wine "$driver" answer quorbel ok
  wine "$driver" cancel
  wait $window' "$driver" "$program" "$out"

# A target x264 cannot reach: "Automated Double Passes" to 5 MB for ten
# seconds of 320x240, added in the window (which knows the job's target).
missed="$work/missed"
mkdir -p "$missed/out"
for exe in quorbel quorbel-cli runlog sizegate toolenv pausems; do cp "$bin/$exe.exe" "$missed/"; done
cp "$x264" "$missed/x264.exe"
# A plain test picture: at the lowest quantizer it allows (10) x264 spends
# about a fifth of that ("2pass curve failed to converge").
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=320x240:rate=25" -frames:v 250 \
  -pix_fmt yuv420p "$work/clips/short.y4m"
(cd "$missed" && wine quorbel-cli.exe --set x264cli=current --set x264input=direct \
   --set "x264asked=$build" --set mode=6 --set sizemode=1 --set value=5 --set crelog=1 \
   --save-settings quorbel.ini >/dev/null 2>&1)
wineserver -w
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -e
  driver=$0 program=$1 out=$2 clip=$3 video=$4 stats=$5 log=$6
  (cd "$program" && exec wine quorbel.exe) &
  window=$!
  wine "$driver" wait
  wine "$driver" type 1121 "$stats"
  wine "$driver" type 1122 "$log"
  wine "$driver" queue "$clip" "$video"
  wine "$driver" click 1504
  wine "$driver" question quorbel 600
  sleep 0.5
  import -window root -crop 550x390+0+0 +repage "$out/queue-missed-size.png"
  wine "$driver" answer quorbel ok
  wine "$driver" cancel
  wait $window' "$driver" "$missed" "$out" "$(win "$work/clips/short.y4m")" \
  "$(win "$missed/out/short.mkv")" "$(win "$missed/stats/short.stat")" \
  "$(win "$missed/log/short.txt")"
ls "$out"/queue-title.png "$out"/queue-job-page.png "$out"/queue-resumed.png \
  "$out"/queue-missed-size.png
