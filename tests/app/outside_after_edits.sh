#!/bin/sh
# The real vesk after another program's edit is taken in: the file is written back under a new
# revision, so that sed, jq and vim editing twice in a row each build on their own first edit;
# kill -9 right after an edit is taken in loses nothing of the app's own (the sort chosen, a
# running timer, the cube a task made outside earned); a restart between a script's read and its
# write, or its write while vesk is not running, undoes nothing the app did; a file beside it written every 0.1 s never holds an edit back.
set -eu
. "$(dirname "$0")/x_session.sh"

data=$TARNEL_DATA
list=11111111-1111-4111-8111-111111111111
jq -n --arg list "$list" '{
    lists: [{id: $list, name: "Inbox"}],
    tasks: [range(1; 9) | {id: "00000000-0000-4000-8000-\(100000000000 + .)", listID: $list,
        title: "t\(.)", order: ., createdAt: "2026-01-01T00:00:00Z"}],
    sessions: [], timer: {}, prefs: {onboarded: true, selectedListID: $list}}' > "$data"
launch after
. "$(dirname "$0")/outside_tools.sh"

revision() { jq -r '.revision // ""' "$data"; }
# written_back: the file names a revision other than $read_revision, the one the edit named.
written_back() { [ "$(revision)" != "$read_revision" ]; }
# an_edit COMMAND...: another program's edit of the file, then its write-back by vesk.
an_edit() {
    read_revision=$(revision)
    "$@"
    wait_until 20 "the edit by $1 was not written back" written_back
}
titles() { jq -c '[.tasks[].title] | sort' "$data"; }
cubes() { jq '[.bonsai.gains[]?.amount] | add // 0' "${1:-$data}"; }
running() { "$json_check" "$data" /timer/runningSince > /dev/null 2>&1; }

type_task "first save" # the file is the app's, under a revision
an_edit sed -i 's/"t1"/"t1 by sed"/' "$data"
an_edit sed -i 's/"t1 by sed"/"t1"/; s/"t2"/"t2 by sed"/' "$data"
check "sed twice: $(titles)" eval 'has t1 ".id != null" && has "t2 by sed" ".id != null" && ! grep -q "t1 by sed" "$data"'
an_edit edit '.tasks += [{title: "by jq"}]' "$data"
check "jq added no task" has "by jq" '.id != null'
an_edit edit 'del(.tasks[] | select(.title == "by jq"))' "$data"
sync
check "jq's removal did not stand: $(titles)" eval '! grep -q "by jq" "$data"'

# vim in tmux, editing again after its write was written back, as its user would when told the
# file changed since vim read it: reloaded with :e!, its rename taken back beside another; then,
# from the buffer it holds (yes to "really want to write"), a third change over a task typed in
# the app meanwhile; then that change taken back with u beside a fourth, which names a state two
# of its writes started from: what it takes back stands, or lies in a copy a line names.
# vim_saved TITLE: vim's write, then the file written back with TITLE in it.
vim_saved() {
    vim_save
    vim_title=$1
    wait_until 20 "vim's write of \"$1\" was not written back" vim_written_back
}
vim_written_back() {
    seen="revision $(revision), vim read $vim_read: $(titles)"
    [ "$(revision)" != "$vim_read" ] && grep -qF "\"$vim_title\"" "$data"
}
rm -f "$data".before-merge-*
lines_before=$(wc -l < "$work/after.err")
new_lines() { tail -n +"$((lines_before + 1))" "$work/after.err"; }
vim_read=$(revision)
vim_open
vim_do '%s/"t5"/"t5 by vim"/'
vim_saved 't5 by vim'
vim_do 'echo' # so that only the reload's message shows how many lines it read
vim_do 'e!'
editor_says '[0-9]L, [0-9]*B'
vim_read=$(revision)
vim_do '%s/"t5 by vim"/"t5"/ | %s/"t6"/"t6 by vim"/'
vim_saved 't6 by vim'
check "vim's rename taken back after a reload did not stand: $(titles)" \
    eval 'has t5 ".id != null" && ! grep -q "t5 by vim" "$data"'
type_task "typed while vim held"
vim_do '%s/"t7"/"t7 by vim"/'
vim_saved 't7 by vim'
sync
all_there() { for title; do has "$title" '.id != null' || return 1; done; }
check "vim's write from its buffer over a task typed in the app: $(titles)" \
    all_there "t6 by vim" "t7 by vim" "typed while vim held"
nothing_kept_or_said() { [ -z "$(new_lines)" ] && ! ls "$data".before-merge-* "$data".edit-* > /dev/null 2>&1; }
check "something was kept or said of vim's writes: $(new_lines)" nothing_kept_or_said
vim_do u
vim_do '%s/"t8"/"t8 by vim"/'
vim_saved 't8 by vim'
sync
kept_and_said() { grep -qs '"t7"' "$data".edit-* && new_lines | grep -qF '"t7"'; }
check "vim's rename taken back with u was lost unsaid: $(titles) $(new_lines)" \
    eval 'has t7 ".id != null" || kept_and_said'
vim_do 'q!'
wait_until 20 "vim did not quit" editor_gone

# A pomodoro started and sorting by date chosen in the app after a script read the file; the
# script adds a task.
cp "$data" "$work/read.json"
mark
xdotool mousemove 975 51 click 1 # the list's filter menu
wait_until 10 "the filter menu did not open" menu_shown
xdotool mousemove 858 107 click 1 # "Date"
saved_after "sorting by date"
by_date() { [ "$(jq .prefs.sortByDate "$data")" = true ]; }
check "sorting by date was not saved" by_date
open_by_click timer
xdotool key ctrl+3
wait_until 10 "Ctrl+3 did not show the focus tab" eval 'tab_picked 3 && edge_at 776 288 "#000000" "#ED6B4D"'
xdotool mousemove 800 288 click 1
wait_until 10 "play did not start the timer" running
edit '.tasks += [{title: "by script"}]' "$work/read.json"
on_disk() { by_date && running && has "by script" '.id != null' && [ "$(cubes)" -eq $(($(cubes "$work/read.json") + 1)) ]; }
wait_until 20 "the sort, the timer, the script's task and its cube are not all in the file" on_disk
kill -KILL "$vpid"
wait "$vpid" || true
check "kill -9 lost the sort, the timer, the script's task or its cube" on_disk
launch again

# The script reads; the app completes a task, quits and starts again; the script writes.
cp "$data" "$work/read.json"
complete_top
done_title=$(jq -r '.tasks[] | select(.completedAt != null) | .title' "$data" | head -n 1)
quit again
launch restarted
rm -f "$data".before-merge-*
edit '(.tasks[] | select(.title == "t3") | .title) = "t3 by script"' "$work/read.json"
sync
check "the completion of $done_title was undone" eval '[ "$(task "$done_title" ".completedAt != null")" = true ]'
check "the script's title did not stand" has "t3 by script" '.id != null'
check "a copy was kept: $(ls "$data".before-merge-* 2> /dev/null || true)" eval '! ls "$data".before-merge-* > /dev/null 2>&1'
check "a save names another Vesk's state" [ "$(jq 'has("mergedFrom")' "$data")" = false ]

# The same with the script writing while vesk is not running: the start takes its write in.
cp "$data" "$work/read.json"
type_task "typed after the read"
quit restarted
edit '(.tasks[] | select(.title == "t5") | .title) = "t5 by script"' "$work/read.json"
launch stopped
both_stand() { has "typed after the read" '.id != null' && has "t5 by script" '.id != null'; }
wait_until 20 "a write made while vesk was not running undid what it saved: $(titles)" both_stand

# A sync client's index beside the file, written every 0.1 s while a task is completed outside.
(while :; do date +%s.%N > "$(dirname "$data")/.index"; sleep 0.1; done) &
pids="$pids $!"
sleep 1
read_revision=$(revision)
edit '(.tasks[] | select(.title == "t4") | .completedAt) = "2026-01-02T03:04:05Z"' "$data"
written_at=$(date +%s.%N)
wait_until 20 "the completion outside was not taken in" written_back
taken=$(awk -v a="$written_at" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
echo "an edit beside a busy file: written back after $taken s"
check "the edit waited $taken s beside a busy file" awk -v s="$taken" 'BEGIN { exit !(s < 3) }'
finish
