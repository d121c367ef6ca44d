# Sourced by the runs of the real vesk that type and tick tasks in it and read them in its data
# file ($TARNEL_DATA, of the vesk $vpid on $DISPLAY): the waits for the app's own saves look
# at which file is there, never at its bytes.

# task TITLE FILTER: FILTER (jq) on the task titled TITLE in the data file; has TITLE FILTER:
# that value is true.
task() { jq -r --arg t "$1" ".tasks[] | select(.title == \$t) | $2" "$TARNEL_DATA"; }
has() { [ "$(task "$1" "$2")" = true ]; }

# mark, then saved_after WHAT: the app has replaced the file since the mark (each save is a
# new file). A file is told by its inode and change time: the number of an inode freed by one
# replacement comes back at once for the next.
file_id() { stat -c '%i %z' "${1:-$TARNEL_DATA}"; }
mark() { marked=$(file_id); }
replaced() { [ "$(file_id)" != "$marked" ]; }
saved_after() { wait_until 20 "$1: the app did not save" replaced; }

# add_focused: the tarnel open with the add field focused.
add_focused() {
    add_field_focused && return 0
    if is_open; then
        xdotool key alt+space
        closed "the hot key"
    fi
    xdotool key alt+space
    wait_until 30 "Alt+Space did not focus the add field" add_field_focused
}
# type_task TITLE: typed in the app (on top of the list) and saved.
type_task() {
    add_focused
    mark
    xdotool type --delay 30 "$1"
    xdotool key Return
    saved_after "\"$1\" typed"
}
# complete_top: a click on the first row's check circle, and the save.
complete_top() {
    add_focused
    xdotool mousemove 100 800 # no row lit under the pointer
    wait_until 10 "the first row did not show" row_shown 1
    mark
    xdotool mousemove 629 133 click 1
    saved_after "the first row completed"
}
# delete_row N: the Nth row's menu, its last entry "Delete", and the save.
delete_row() {
    add_focused
    xdotool mousemove 100 800
    wait_until 10 "row $1 did not show" row_shown "$1"
    window=$(xdotool search --onlyvisible --pid "$vpid" | head -n 1)
    mark
    xdotool mousemove 700 $((133 + 32 * ($1 - 1))) click 3
    wait_until 10 "the task's menu did not open" menu_shown
    xdotool key Up Return
    saved_after "row $1 deleted"
}
