#!/usr/bin/env bash
# Runs a command with a private PulseAudio server whose only sink is a null
# sink, so sound can be tested on a machine without a sound card. The server
# is stopped afterwards, whatever the command's outcome.
set -uo pipefail

runtime=$(mktemp -d /tmp/quib-pulse.XXXXXX)
config="$runtime/default.pa"
cat > "$config" <<PA
load-module module-native-protocol-unix socket=$runtime/native auth-anonymous=1
load-module module-null-sink sink_name=quib_null
set-default-sink quib_null
PA

stop() {
  if [ -f "$runtime/pid" ]; then kill "$(cat "$runtime/pid")" 2>/dev/null; fi
  pkill -f "pulseaudio.*$runtime" 2>/dev/null
  rm -rf "$runtime"
}
trap stop EXIT

export XDG_RUNTIME_DIR="$runtime"
export PULSE_SERVER="unix:$runtime/native"
HOME_BAK=${HOME:-/root}
pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false --disallow-exit \
  --use-pid-file=yes -n -F "$config" --log-target=file:"$runtime/log" 2>/dev/null
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "with-pulse: the PulseAudio server did not start; sound tests will say why" >&2
fi
[ -f "$runtime/pulse/pid" ] && cp "$runtime/pulse/pid" "$runtime/pid"
"$@"
