#!/usr/bin/env bash
# Captures the game's sound while the good bot plays levels, through SDL's disk audio driver, and
# measures each capture: the peak (dBFS) and the integrated loudness (LUFS, EBU R128) with
# ffmpeg; draws a spectrogram of the first level given.
#   scripts/capture_audio.sh [BUILD_DIR] [LEVEL...]     (default: build/release, levels 1 6 12)
# Writes OUT_DIR (default /tmp/element-run-audio)/levelN.wav and level<first>_spectrogram.png.
# Needs ffmpeg and, without a display, xvfb-run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
shift || true
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(1 6 12)
out=${OUT_DIR:-/tmp/element-run-audio}
mkdir -p "$out"
game=$build/element-run
[ -x "$game" ] || { echo "no game at $game; build it first" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "needs ffmpeg (apt-get install ffmpeg)" >&2; exit 1; }
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")

printf '%-8s %8s %10s %14s  %s\n' level seconds "peak dBFS" "loudness LUFS" "bot result"
for level in "${levels[@]}"; do
    raw=$out/level$level.f32
    # The disk driver takes the sound as fast as it plays, so the capture runs in real time; a
    # level played with --level keeps its record in a temporary folder.
    result=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw \
        "${run[@]}" "$game" --window 450x800 --level "scenes/level$level.json" --bot good --levels 1 2>/dev/null |
        tail -n 1)
    ffmpeg -v error -y -f f32le -ar 44100 -ac 2 -i "$raw" -c:a pcm_f32le "$out/level$level.wav"
    rm -f "$raw"
    peak=$(ffmpeg -v info -i "$out/level$level.wav" -af astats=measure_overall=Peak_level:measure_perchannel=none -f null - 2>&1 |
        sed -n 's/.*Peak level dB: *\(-\?[0-9.inf]*\).*/\1/p' | tail -n 1)
    loudness=$(ffmpeg -v info -i "$out/level$level.wav" -af ebur128 -f null - 2>&1 |
        sed -n 's/^ *I: *\(-\?[0-9.]*\) LUFS/\1/p' | tail -n 1)
    # A recording much shorter than the bot's time was cut short (a full disk, an output error).
    seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$out/level$level.wav")
    printf '%-8s %8.1f %10s %14s  %s\n' "$level" "$seconds" "$peak" "$loudness" "$result"
done
first=${levels[0]}
ffmpeg -v error -y -i "$out/level$first.wav" -lavfi "showspectrumpic=s=1600x600:legend=1:scale=log:fscale=log" \
    "$out/level${first}_spectrogram.png"
echo "spectrogram: $out/level${first}_spectrogram.png"
