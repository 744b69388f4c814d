# Private sound servers for the benches: what a desktop session has, minus the speakers.
# Source it, then:
#   start_pulseaudio DIR  a PulseAudio with a null sink; PULSE_ADDRESS is its PULSE_SERVER
#   start_pipewire DIR    a PipeWire with its session manager and pulse service on a session bus
#                         (with no sound card it plays into its own null sink); PIPEWIRE_ADDRESS
#                         is its PULSE_SERVER. Fails when pipewire, pipewire-pulse, wireplumber
#                         or dbus is not installed.
#   start_servers DIR     both (PipeWire where installed); SERVERS is then
#                         "pulseaudio=ADDRESS [pipewire=ADDRESS]"
#   stop_servers          ends them all and waits
SERVER_PIDS=()
stop_servers() {
  local pid
  for pid in "${SERVER_PIDS[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done
  for pid in "${SERVER_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
}

wait_for_server() {  # NAME ADDRESS: until it lists a sink
  local i
  for i in $(seq 1 100); do
    PULSE_SERVER=$2 pactl list sinks short 2>/dev/null | grep -q . && return 0
    sleep 0.1
  done
  echo "$1 did not start" >&2
  return 1
}

start_pulseaudio() {
  mkdir -p "$1/pa/home" "$1/pa/run" && chmod 700 "$1/pa/run"
  HOME="$1/pa/home" XDG_RUNTIME_DIR="$1/pa/run" setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    -L module-null-sink -L module-native-protocol-unix >"$1/pa/log" 2>&1 &
  SERVER_PIDS+=($!)
  PULSE_ADDRESS="unix:$1/pa/run/pulse/native"
  wait_for_server PulseAudio "$PULSE_ADDRESS"
}

start_pipewire() {
  command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null && command -v wireplumber >/dev/null &&
    command -v dbus-run-session >/dev/null || return 1
  mkdir -p "$1/pw/home" "$1/pw/run" && chmod 700 "$1/pw/run"
  HOME="$1/pw/home" XDG_RUNTIME_DIR="$1/pw/run" setsid dbus-run-session -- sh -c \
    'pipewire & sleep 0.3; wireplumber & pipewire-pulse & wait' >"$1/pw/log" 2>&1 &
  SERVER_PIDS+=($!)
  PIPEWIRE_ADDRESS="unix:$1/pw/run/pulse/native"
  wait_for_server PipeWire "$PIPEWIRE_ADDRESS"
}

start_servers() {
  start_pulseaudio "$1" || return 1
  SERVERS="pulseaudio=$PULSE_ADDRESS"
  if start_pipewire "$1"; then
    SERVERS="$SERVERS pipewire=$PIPEWIRE_ADDRESS"
  else
    echo "PipeWire not installed or not started (pipewire pipewire-pulse wireplumber dbus): PulseAudio only" >&2
  fi
}
