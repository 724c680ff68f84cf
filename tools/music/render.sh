#!/bin/sh
# Renders the game's music from freedink-data's zlib-licensed MIDI files to Ogg Vorbis.
# Needs: apt-get install -y freedink-data fluidsynth fluid-soundfont-gm sox vorbis-tools
# Usage: tools/music/render.sh [CONTENT_DIR]   (default: content/ next to this script's repo)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
content=${1:-"$here/../../content"}
midi=/usr/share/games/dink/dink/Sound
font=/usr/share/sounds/sf2/FluidR3_GM.sf2
out="$content/music"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# render NAME MIDI SECONDS FADE
#   SECONDS caps the length; FADE is the fade-out at the end (short for loops, long for stings).
#   MIDI is a file of the package's Sound/ folder, or a path (an arrangement made below).
render() {
    name=$1 source=$2 seconds=$3 fade=$4
    case $source in /*) ;; *) source="$midi/$source" ;; esac
    # Float output: fluidsynth dithers (randomly) only when it writes 16-bit samples.
    fluidsynth -n -i -q -g 0.5 -r 44100 -O float -F "$work/$name.raw.wav" "$font" "$source" >/dev/null
    # Drop the silence before the first note and cap the length; -D keeps sox from dithering.
    sox -V1 -D "$work/$name.raw.wav" "$work/$name.cut.wav" silence 1 0.02 0.1% trim 0 "$seconds"
    length=$(soxi -D "$work/$name.cut.wav")
    # Fade out over the last FADE seconds and normalise to -1 dBFS, as 16-bit samples.
    sox -V1 -D "$work/$name.cut.wav" -b 16 "$work/$name.wav" fade t 0 "$length" "$fade" norm -1
    # Fixed serial number so the same input gives the same file.
    oggenc -Q -q 3 --serial 1 -o "$out/$name.ogg" "$work/$name.wav"
}

render title     2.mid       90  1.5
render level     lively.mid  90  1.0
render boss      1003.mid    60  0.5
render gameover  insper.mid  30  4
render win       love.mid    50  3

# The worlds' tracks: the same tunes voiced for each place (tools/music/arrange.py; General MIDI
# programs): woodwind and harp in the forest, bells and pads on the snow, low reeds in the marsh,
# glassy pads and choir in the sorcerer's realm.
# arranged NAME MIDI ARRANGE-OPTIONS...: writes $work/NAME.mid
arranged() {
    name=$1 source=$2
    shift 2
    python3 "$here/arrange.py" "$midi/$source" "$work/$name.mid" "$@"
}
arranged forest dance.mid  --tempo 0.85 --program 0:75 --program 2:46
arranged snow   love.mid   --tempo 0.85 --program 0:8 --program 1:89 --program 2:11 --program 3:52
arranged marsh  insper.mid --tempo 0.8 --transpose -5 --program 0:71 --program 1:42
arranged magic  2.mid      --tempo 0.8 --program 0:98 --program 2:91 --program 3:89 --program 4:52 --program 5:95
render forest "$work/forest.mid" 90  1.0
render snow   "$work/snow.mid"   90  1.0
render marsh  "$work/marsh.mid"  90  1.0
render magic  "$work/magic.mid"  90  1.0
