#!/bin/sh
# The real vesk started on a file written by hand (no revision, ids or creation dates) that vim
# holds open: vim's write of its buffer, one task renamed, is taken in as that rename, with no
# task doubled and nothing kept or said of what the buffer leaves out.
set -eu
. "$(dirname "$0")/x_session.sh"

data=$TARNEL_DATA
list=11111111-1111-4111-8111-111111111111
jq -n --arg list "$list" '{lists: [{id: $list, name: "Inbox"}],
    tasks: [range(1; 6) | {title: "h\(.)", listID: $list}],
    sessions: [], timer: {}, prefs: {onboarded: true, selectedListID: $list}}' > "$data"
. "$(dirname "$0")/outside_tools.sh"

vim_open
launch hand
# with_ids: five tasks, each with an id, under a revision: the file as vesk writes it back.
with_ids() {
    [ "$(jq '[.tasks[] | select(.id != null)] | length' "$data")" -eq 5 ] &&
        [ "$(jq '.tasks | length' "$data")" -eq 5 ] && [ -n "$(jq -r '.revision // ""' "$data")" ]
}
wait_until 20 "the ids given at start were not saved" with_ids
vim_do '%s/"h2"/"h2 by vim"/'
vim_save
wait_until 20 "vim's write was not written back: $(jq -c '[.tasks[].title]' "$data")" \
    eval 'grep -q "\"h2 by vim\"" "$data" && with_ids'
nothing_kept_or_said() { [ ! -s "$work/hand.err" ] && ! ls "$data".before-merge-* "$data".edit-* > /dev/null 2>&1; }
check "something was kept or said of vim's write: $(cat "$work/hand.err")" nothing_kept_or_said
vim_do 'q!'
wait_until 20 "vim did not quit" editor_gone
finish
