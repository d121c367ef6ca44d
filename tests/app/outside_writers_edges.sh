#!/bin/sh
# The real vesk on a file an older Vesk or a hand wrote (no revision), edited by real tools in
# the orders that once went wrong: vim and sed on the revision-less file; two writers from one
# read; revision-less writes, then a clash; six clashes in an hour; a broken file's copy among
# many later ones; a revision-less copy put back late; a key given twice; revisions Vesk never
# writes. Each case's changes stand, what lost is kept beside the file and said, and nothing
# else is copied or said.
set -eu
. "$(dirname "$0")/x_session.sh"

data=$TARNEL_DATA
list=11111111-1111-4111-8111-111111111111
# Thirty tasks "t1" (on top) to "t30", no newline at the end: vim's :w adds one.
printf '%s' "$(jq -cn --arg list "$list" '{
    lists: [{id: $list, name: "Inbox"}],
    tasks: [range(1; 31) | {id: "00000000-0000-4000-8000-\(100000000000 + .)", listID: $list,
        title: "t\(.)", order: ., createdAt: "2026-01-01T00:00:00Z"}],
    sessions: [], timer: {}, prefs: {onboarded: true, selectedListID: $list}}')" > "$data"
launch edges
. "$(dirname "$0")/outside_tools.sh"

# start_case N: no copies of the cases before, and Vesk's standard error read from here.
start_case() {
    at=$1
    rm -f $(copies before-merge) $(copies corrupt)
    lines_before=$(wc -l < "$work/$name.err")
}
copies() { ls "$data.$1"-* 2> /dev/null || true; }
count() { copies "$1" | wc -l; }
new_lines() { tail -n +"$((lines_before + 1))" "$work/$name.err"; }
says() { new_lines | grep -qF -- "$1"; }
nothing_kept_or_said() { [ -z "$(new_lines)" ] && [ -z "$(copies before-merge)$(copies corrupt)" ]; }
# soon WHAT CHECK...: waits for CHECK; one that never holds fails the case, and the run goes on.
soon() {
    soon_what=$1
    shift
    (wait_until 20 "$soon_what" "$@") || failures="$failures; $soon_what"
}
# taken_in: Vesk has read the file since it was last written (nothing else here reads it
# meanwhile): the point after which a merge of it is done.
taken_in() { [ "$(stat -c %.9X "$data" | tr -d .)" -gt "$(stat -c %.9Y "$data" | tr -d .)" ]; }
# complete_read: the top row completed in the app after the file was read into read.json; leaves
# the completed task's id in $done_id. Told by the file's content, as a save of the merge before
# may come first.
completed_since_read() {
    done_id=$(jq -r --slurpfile read "$work/read.json" '[$read[0].tasks[] | select(.completedAt == null)
        | .id] as $open | .tasks[] | select(.completedAt != null and (.id | IN($open[]))) | .id' "$data")
    [ -n "$done_id" ]
}
complete_read() {
    cp "$data" "$work/read.json"
    complete_top
    wait_until 20 "$at: the completion is not in the file" completed_since_read
}
# remove_as_writer [FILTER]: the writer's removal of $done_id, after FILTER, on what it read (a
# completion of its own would be none: both completed the task).
remove_as_writer() {
    edit --arg id "$done_id" "${1:-.} | del(.tasks[] | select(.id == \$id))" "$work/read.json"
}
# app_completion_in COPY: the app's completion of $done_id, which lost, is in COPY.
app_completion_in() {
    [ -n "$1" ] && jq -e --arg id "$done_id" '.tasks[] | select(.id == $id) | .completedAt != null' "$1" > /dev/null
}

start_case 1
check "1: the revision-less file was rewritten at start" [ "$(jq 'has("revision")' "$data")" = false ]
vim_open
vim_write
mark
soon "1: vesk did not read vim's write" taken_in
# Written back under a revision, which the next program to read the file names.
soon "1: vesk did not write vim's write back" replaced
check "1: vim's write was written back without a revision" [ "$(jq 'has("revision")' "$data")" = true ]
sed -i 's/"t1"/"t1 by sed"/' "$data"
sync
check "1: sed's title was not taken" has "t1 by sed" '.id != null'
check "1: something was copied or said: $(new_lines)" nothing_kept_or_said

# Python's json and jq with sponge read one saved file, then wait at a gate each while a task
# is typed in the app; each then writes its title, and where tags, the same tags on every task.
for gate in python jq; do mkfifo "$work/$gate.gate"; done
hold() { echo "touch '$work/$1.held'; read go < '$work/$1.gate'"; }
in_background() { # WRITER COMMAND...
    writer=$1
    shift
    "$@" < /dev/null > "$work/$writer.out" 2>&1 &
    eval "${writer}_pid=$!"
    wait_until 20 "$writer did not read the file" test -e "$work/$writer.held"
}
holds_all() { for title; do grep -qF "\"$title\"" "$data" || return 1; done; }
release() {
    echo > "$work/$1.gate"
    eval "wait \$${1}_pid" || fail "$1 failed: $(cat "$work/$1.out")"
}
two_writers() { # TAGS (true or false) TITLE_PYTHON TITLE_JQ TYPED
    in_background python python3 -c '
import json, subprocess, sys
path, hold, title, tags = sys.argv[1:]
with open(path) as f:
    doc = json.load(f)
subprocess.run(["sh", "-c", hold], check=True)
for task in doc["tasks"]:
    if task["title"] == title:
        task["title"] = title + " by python"
    if tags == "true":
        task["tags"] = ["sync"]
with open(path, "w") as f:
    json.dump(doc, f)
' "$data" "$(hold python)" "$2" "$1"
    in_background jq sh -c "{ jq '(.tasks[] | select(.title == \"$3\") | .title) = \"$3 by jq\"
        | if $1 then .tasks[].tags = [\"sync\"] else . end' '$data'; $(hold jq); } | sponge '$data'"
    type_task "$4"
    release python
    soon "2: python's write was not merged and saved" holds_all "$2 by python" "$4"
    release jq
    sync
    for title in "$2 by python" "$3 by jq" "$4"; do
        check "2 (tags $1): \"$title\" is not in the file" has "$title" '.id != null'
    done
}
start_case 2
two_writers true t2 t3 "typed 2a"
two_writers false t4 t5 "typed 2b"
# The second writer may have written after the first and taken its title back: what of it
# does not stand lies in a copy of its edit, said as such; nothing of Vesk's is taken away.
only_the_edit_kept() {
    [ -z "$(copies before-merge)$(copies corrupt)" ] && [ -n "$(copies edit)" ] &&
        ! new_lines | grep -vqF "written from a state other programs also wrote from"
}
check "2: not only the second writer's edit was kept and said: $(new_lines)" only_the_edit_kept

start_case 3
for title in t6 t7 t8; do
    edit "del(.revision) | (.tasks[] | select(.title == \"$title\") | .starred) = true" "$data"
    soon "3: vesk did not read the write starring $title" taken_in
done
complete_read
remove_as_writer "del(.revision)"
soon "3: nothing said of the clash" says "naming no state it started from"
sync
for title in t6 t7 t8; do check "3: the star on $title was lost" has "$title" .starred; done
check "3: not exactly one before-merge copy, but $(count before-merge)" [ "$(count before-merge)" -eq 1 ]
check "3: the app's completion is not in the copy" app_completion_in "$(copies before-merge)"

start_case 4
for round in 1 2 3 4 5 6; do
    complete_read
    remove_as_writer
    soon "4: clash $round was not said" eval '[ "$(new_lines | grep -c before-merge)" -ge $round ]'
    check "4: clash $round: the app's completion is in no copy" \
        app_completion_in "$(ls -t $(copies before-merge) | head -n 1)"
done
check "4: not six copies on the disk, but $(count before-merge)" [ "$(count before-merge)" -eq 6 ]
check "4: a copy waits: $(new_lines | grep waits)" eval '! says waits'

start_case 5
printf '{"lists": [broken' > "$data"
type_task "typed 5"
soon "5: no corrupt copy of the broken file" eval '[ -n "$(copies corrupt)" ]'
corrupt=$(copies corrupt)
for round in $(seq 25); do
    edit 'del(.tasks[-1])' "$data"
    soon "5: vesk did not read the write removing task $round" taken_in
done
check "5: not 20 before-merge copies: $(count before-merge)" [ "$(count before-merge)" -eq 20 ]
check "5: the broken file's copy was removed" test -e "${corrupt:-none}"

start_case 6
jq 'del(.revision) | .tasks[0].notes = "from the copy"' "$data" > "$work/copy.json"
cp "$data" "$work/read.json"
delete_row 1
deleted_since_read() {
    deleted=$(jq -r --slurpfile now "$data" '.tasks[] | select(.id | IN($now[0].tasks[].id) | not) | .title' \
        "$work/read.json")
    [ -n "$deleted" ]
}
wait_until 20 "6: the deletion is not in the file" deleted_since_read
for save in $(seq 10); do type_task "s$save"; done
cp "$work/copy.json" "$data"
soon "6: no line named \"$deleted\" as brought back" says "\"$deleted\" (brought back)"
check "6: no before-merge copy" [ "$(count before-merge)" -ge 1 ]

start_case 7
quit "$name"
sed '$ s/}$/,"tasks": [{"title": "x"}, {"title": "y"}]}/' "$data" > "$work/twice.json"
cp "$work/twice.json" "$data"
launch twice
lines_before=0
check "7: nothing said of the key given twice: $(cat "$work/twice.err")" says 'gives "tasks" twice'
check "7: no corrupt copy byte for byte" cmp -s "$(copies corrupt)" "$work/twice.json"

# A revision of another form, at start and as an outside edit: a save draws one of its own.
head -c $((10 << 20)) /dev/zero | tr '\0' f > "$work/big"
printf 'r-7\n' > "$work/odd"
sound_revision() {
    jq -e '(.revision | test("^[0-9a-f]{32}$")) and (has("mergedFrom") | not)' "$data" > /dev/null &&
        [ "$(stat -c %s "$data")" -lt 100000 ]
}
revision_seen() {
    jq -c --arg size "$(stat -c %s "$data")" \
        '{revision: .revision[0:40], length: (.revision | length), mergedFrom: has("mergedFrom"), $size}' \
        "$data"
}
revisions() { # AT_START AS_EDIT
    quit "$name"
    edit --rawfile r "$work/$1" '.revision = $r | .mergedFrom = $r' "$data"
    launch "$1"
    type_task "after $1"
    check "8: after a revision $1 at start: $(revision_seen)" sound_revision
    edit --rawfile r "$work/$2" '.revision = $r | .tasks[0].title = "edited"' "$data"
    sync
    check "8: after a revision $2 in an edit: $(revision_seen)" sound_revision
}
start_case 8
revisions big odd
revisions odd big
finish
