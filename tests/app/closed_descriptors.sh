#!/bin/sh
# Started with standard input, output and error closed (as some launchers, cron and systemd-run
# do): they are /dev/null in the running vesk, so that what it says of an outside edit goes
# nowhere rather than into the X connection or the lock file; typed tasks are saved, and SIGTERM
# ends it within 3 s with status 0 and an empty lock file.
set -eu
. "$(dirname "$0")/x_session.sh"
# No runtime folder for its socket: a line to say at once, as well as of the outside edit.
unset XDG_RUNTIME_DIR

"$vesk" <&- >&- 2>&- &
vpid=$!
pids="$vpid $pids"
name=closed
wait_until 30 "vesk did not show its panel" panel_shown
for fd in 0 1 2; do
    [ "$(readlink "/proc/$vpid/fd/$fd")" = /dev/null ] ||
        fail "descriptor $fd of the running vesk is $(readlink "/proc/$vpid/fd/$fd")"
done
xdotool key alt+space
wait_until 30 "Alt+Space did not focus the add field" add_field_focused
in_file() { grep -q "\"$1\"" "$TARNEL_DATA"; }
type_task() {
    xdotool type --delay 40 "$1"
    xdotool key Return
    wait_until 30 "\"$1\" was not saved" in_file "$1"
}
type_task "Typed and kept"
type_task "Typed then removed"
# Another program removes a task: vesk keeps the document as it was beside the file, and says so.
jq -c 'del(.tasks[] | select(.title == "Typed then removed"))' "$TARNEL_DATA" > "$work/edit.json"
cat "$work/edit.json" > "$TARNEL_DATA"
copied() { ls "$TARNEL_DATA".before-merge-* > /dev/null 2>&1; }
wait_until 30 "the removal was not kept aside" copied
quit closed 3
in_file "Typed and kept" || fail "the task was lost: $(cat "$TARNEL_DATA")"
[ ! -s "$TARNEL_DATA.lock" ] || fail "the lock file holds: $(cat "$TARNEL_DATA.lock")"
echo "ok"
