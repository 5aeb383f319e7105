#!/usr/bin/env bash
# Records the sessions of one Hamlib NET rigctl client against one server, through the logging
# relay (rigctl_tap.py), as tests/rigctl/recorded holds them (its README says how the servers
# were started):
#
#   tests/rigctl/record_sessions.sh RIGCTL SERVER_PORT SERVER_NAME OUTDIR
#
# RIGCTL is the client's rigctl binary, SERVER_PORT the port of the program's shared port or of
# rigctld on this computer, SERVER_NAME what the transcripts name it (quorvan or rigctld). Each
# session is one run of rigctl -m 2 through the relay: OUTDIR/SESSION.txt.
set -euo pipefail
rigctl=$1 server_port=$2 server=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
tap_port=$((46000 + RANDOM % 1000))
mkdir -p "$out"

# The sequences a digital-mode program uses: it opens, polls, sets the mode with its passband,
# keys and releases, works split (split mode, split frequency and mode), reads the offsets and
# the S-meter, uses rigctld's VFO mode, and closes. rigctl takes long commands without "\".
session() {
  local name=$1
  shift
  python3 "$here/rigctl_tap.py" "$tap_port" "$server_port" "$out/$name" &
  local tap=$!
  sleep 0.5
  "$rigctl" -m 2 -r "127.0.0.1:$tap_port" "$@" >/dev/null 2>&1 || true
  sleep 0.5
  kill "$tap"
  wait "$tap" 2>/dev/null || true
  {
    echo "# $("$rigctl" --version | head -1)"
    echo "# rigctl -m 2 -r 127.0.0.1:PORT $*"
    echo "# server: $server"
    cat "$out/$name-1.txt"
  } >"$out/$name.txt"
  rm "$out/$name-1.txt"
}

session 1-poll f m v t s
session 2-mode-ptt M USB 2400 T 1 t T 0 m
session 3-split S 1 VFOB X USB 2700 x K 14074000 USB 2700 k I 14075000 i s S 0 VFOA s
session 4-offsets J 100 j Z -200 z J 0 Z 0 z
session 5-meter l STRENGTH l RAWSTR
session 6-vfo-mode set_vfo_opt 1 f VFOA f VFOB m VFOA m VFOB M VFOA USB 2400 T VFOA 1 t VFOA \
  T VFOA 0 l VFOA STRENGTH s VFOA X VFOA USB 2700 x VFOA V VFOB v V VFOA
session 7-info get_rig_info get_vfo_info VFOA get_vfo_list get_modes get_mode_bandwidths USB \
  get_lock_mode set_lock_mode 0 chk_vfo get_powerstat dump_caps
session 8-vfo-option --vfo f VFOA m VFOA
