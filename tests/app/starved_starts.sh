#!/bin/sh
# A hundred starts and quits on an X server that resets whenever its last client leaves, starved
# of time (it shares a core with a busy loop, at a lower priority), so that a reset falls in the
# middle of a start: each start reaches its panel and quits with status 0 on SIGTERM, or says in
# one line that the display cannot be opened and ends with status 1. None aborts.
set -eu
compositor=none
resets=yes
core=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
server_runner="taskset -c $core nice -n 10"
. "$(dirname "$0")/x_session.sh"
taskset -c "$core" sh -c 'while :; do :; done' &
pids="$pids $!"

# Until Qt has its connection (the socket listens after that), no other client of the server:
# each of them would reset it as it leaves.
listening_or_gone() { ls "$XDG_RUNTIME_DIR" | grep -q '\.sock$' || gone "$vpid"; }
shown=0
for round in $(seq 100); do
    name=start
    # One left by a quit cut short would pass for this start's.
    rm -f "$XDG_RUNTIME_DIR"/*.sock
    "$vesk" > "$work/start.out" 2> "$work/start.err" &
    vpid=$!
    wait_until 60 "round $round: vesk neither listened nor ended" listening_or_gone
    if gone "$vpid"; then
        set +e
        wait "$vpid"
        status=$?
        set -e
        [ "$status" -eq 1 ] && [ "$(wc -l < "$work/start.err")" -eq 1 ] &&
            grep -q '^vesk: cannot open the X display ".*" named by DISPLAY$' "$work/start.err" ||
            fail "round $round: status $status: $(cat "$work/start.err")"
        continue
    fi
    # One in ten is seen on the screen too; the others reach the event loop before SIGTERM ends them.
    [ $((round % 10)) -ne 0 ] || wait_until 30 "round $round: no panel" panel_shown
    quit start
    shown=$((shown + 1))
done
# A server that refused most starts would prove little.
[ "$shown" -ge 50 ] || fail "only $shown of 100 starts reached the panel"
echo "ok ($shown of 100 started)"
