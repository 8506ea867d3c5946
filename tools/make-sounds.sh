#!/usr/bin/env bash
# Synthesises Quib's four sound cues with sox into the given folder:
#   s_ys1.rlk  accept        a bright little fanfare
#   s_ys2.rlk  refuse        a comic "wrong" buzz
#   s_ys3.rlk  hall          a short march-like motif
#   s_ys4.rlk  picture menu  a bell jingle
# The files are RIFF WAVE, PCM 16-bit, 22050 Hz mono, whatever the extension.
# Every run gives the same bytes: no dither (-D) and a fixed noise seed (-R),
# so the committed cues can be checked against a fresh run with cmp.
set -euo pipefail

out=${1:?usage: make-sounds.sh OUTPUT_DIR}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=22050
SOX=(sox -D -R -V1)

# tone NAME SECONDS VOICES SYNTH-ARGS... [-- EFFECTS...]
# One note into $work/NAME.wav. Each synth voice is generated on its own
# channel; the effects must end in mono (remix), so every part is mono 16-bit
# at $RATE and parts can be joined or mixed without conversion.
tone() {
  local name=$1 len=$2 voices=$3
  shift 3
  local synth=() fx=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do synth+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  fx=("$@")
  "${SOX[@]}" -r $RATE -c "$voices" -n -r $RATE -c 1 -b 16 "$work/$name.wav" \
    synth "$len" "${synth[@]}" "${fx[@]}"
}

# calc EXPRESSION: floating-point arithmetic for note timings and partials.
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# rest NAME SECONDS
rest() {
  "${SOX[@]}" -r $RATE -c 1 -n -r $RATE -c 1 -b 16 "$work/$1.wav" trim 0 "$2"
}

# join OUTPUT PARTS... [-- EFFECTS...]: parts in order, then the effects.
join() {
  local dest=$1
  shift
  local parts=() fx=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do parts+=("$work/$1.wav"); shift; done
  [ $# -gt 0 ] && shift
  fx=("$@")
  "${SOX[@]}" "${parts[@]}" -t wavpcm -r $RATE -c 1 -b 16 -e signed-integer "$dest" "${fx[@]}"
}

# A brass-like note: square and sawtooth an octave apart, quick attack.
brass() {
  local name=$1 len=$2 freq=$3
  tone "$name" "$len" 2 square "$freq" sawtooth "$(calc "$freq * 2")" -- \
    remix - lowpass 3200 fade t 0.012 "$len" 0.06 gain -n -8
}

# ---- s_ys1: accept. Rising C major arpeggio, the top note held and bright.
brass a1 0.11 523.25
brass a2 0.11 659.25
brass a3 0.11 783.99
rest  ar 0.03
brass a4 0.55 1046.50
tone  a5 0.55 1 sine 2093.0 -- fade q 0.01 0.55 0.45 gain -n -22
"${SOX[@]}" -m "$work/a4.wav" "$work/a5.wav" "$work/a45.wav"
join "$out/s_ys1.rlk" a1 a2 a3 ar a45 -- \
  fade t 0 0 0.08 pad 0 0.2 reverb 30 50 40 remix - gain -n -1

# ---- s_ys2: refuse. Two falling nasal buzzes, the second sagging lower.
tone b1 0.30 2 sawtooth 196:185 square 98:92 -- \
  remix - tremolo 18 60 lowpass 1400 fade t 0.01 0.30 0.05 gain -n -6
rest br 0.08
tone b2 0.75 2 sawtooth 175:110 square 87:55 -- \
  remix - tremolo 14 70 lowpass 1200 fade t 0.01 0.75 0.25 gain -n -6
join "$out/s_ys2.rlk" b1 br b2 -- gain -n -1

# ---- s_ys3: the hall. A march figure in G over a low drum beat:
# G G | C . E | G . . (dotted, on the beat at 120 bpm).
beat=0.25
march_note() {
  local name=$1 len=$2 freq=$3
  tone "$name" "$len" 2 square "$freq" triangle "$(calc "$freq / 2")" -- \
    remix - lowpass 2600 fade t 0.008 "$len" 0.05 gain -n -9
}
march_note m1 0.18 392.00
march_note m2 0.07 392.00
march_note m3 $beat 523.25
march_note m4 0.18 523.25
march_note m5 0.07 659.25
march_note m6 0.70 783.99
join "$work/melody.wav" m1 m2 m3 m4 m5 m6
# Drum: a short noise burst over a falling low sine, on every beat.
tone drum_hit 0.12 2 brownnoise sine 110:55 -- \
  remix - lowpass 900 fade q 0.002 0.12 0.10 gain -n -12
rest drum_gap 0.13
join "$work/drums.wav" drum_hit drum_gap drum_hit drum_gap drum_hit drum_gap \
  drum_hit drum_gap drum_hit
"${SOX[@]}" -m "$work/melody.wav" "$work/drums.wav" "$work/march.wav"
join "$out/s_ys3.rlk" march -- fade t 0 0 0.1 gain -n -1

# ---- s_ys4: the picture menu. A pentatonic bell run that turns back,
# each note ringing on under the next.
bell() {
  local name=$1 freq=$2
  tone "$name" 0.9 2 sine "$freq" sine "$(calc "$freq * 2.76")" -- \
    remix 1v0.8 2v0.2 fade p 0.003 0.9 0.85 gain -n -10
}
i=0
for f in 1174.66 1318.51 1567.98 1760.00 1567.98 2349.32; do
  i=$((i + 1))
  bell "n$i" "$f"
  # Each bell starts 0.13 s after the previous one.
  "${SOX[@]}" "$work/n$i.wav" "$work/p$i.wav" pad "$(calc "($i - 1) * 0.13")"
done
"${SOX[@]}" -m "$work"/p[1-6].wav "$work/bells.wav"
join "$out/s_ys4.rlk" bells -- trim 0 1.55 fade t 0 0 0.3 gain -n -1
