#!/bin/sh
# The real vesk while the programs people edit its data file with hold it: each reads the file,
# the app changes it (a tick or a typed task), and then the program writes back what it read,
# changed (a title, a completion of its own). Each is run as it is and with another program
# reading the file before the write: a `cat` in between, a self-check `jq .` after it, or a
# reader that takes in every save. Afterwards the app's change and the writer's are both in the
# file and nothing else went; where both completed one task, at other times, nothing was lost
# and nothing is copied or said. Tools that put back an earlier state whole (git checkout, git
# stash and pop, a backup copied back) leave the app's newer state, and that is said.
set -eu
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/outside_editor.sh"

# Each case: writer, reader (- none, cat between the read and the write, check after the write,
# watch every save), and what the app does meanwhile (tick the writer's task, type a task, or
# clash: tick the task the writer marks done at another time: both completed it).
cases="
vim - tick
vim cat tick
vim watch tick
vimcopy - type
vimcopy cat type
nano - tick
nano cat tick
emacs - type
emacs cat type
sed - tick
sed cat tick
sed check type
jqmv - type
jqmv cat type
jqmv check tick
jqmv cat clash
sponge - tick
sponge cat tick
python - type
python cat type
python - clash
rsync - tick
rsync cat tick
rsyncin - type
rsyncin cat type
git - type
git cat tick
stash - type
stash cat type
cp - tick
cp cat type
cp watch type
"

data=$TARNEL_DATA
writer_done=2026-01-02T03:04:05Z
g() { git -C "$work" -c user.name=vesk -c user.email=vesk@example.com "$@"; }
g init -q
mkdir "$work/edit" "$work/copies"

# Writers that read, then wait at a gate until the app has changed the file: they run with
# $hold between their read and their write.
gate="$HOME/gate"
mkfifo "$gate"
hold="touch '$HOME/held'; read go < '$gate'"
in_background() {
    rm -f "$HOME/held"
    "$@" < /dev/null > "$work/writer.out" 2>&1 &
    writer_pid=$!
    wait_until 30 "$writer did not read the file" test -e "$HOME/held"
}
release() {
    echo > "$gate"
    wait "$writer_pid" || fail "$label: $writer failed: $(cat "$work/writer.out")"
}

# The writer's change to the task $t: its title, or, in a clash, a completion of its own.
edit_filter() {
    if [ "$vesk" = clash ]; then
        echo "(.tasks[] | select(.title == \"$t\") | .completedAt) = \"$writer_done\""
    else
        echo "(.tasks[] | select(.title == \"$t\") | .title) = \"$t edited\""
    fi
}
read_vim() { vim_open; }
write_vim() { vim_do "%s/\"$t\"/\"$t edited\"/" && vim_write; }
read_vimcopy() { vim_open '-c "set backupcopy=yes"'; }
write_vimcopy() { write_vim; }
# Its history goes where an ordinary user's does.
read_nano() { mkdir -p "$XDG_DATA_HOME/nano" && editor_open nano 'Read [0-9]* line'; }
write_nano() {
    nano_keys M-r && nano_keys -l "\"$t\"" && nano_keys Enter
    nano_keys -l "\"$t edited\"" && nano_keys Enter a C-s
    wrote_or_asked() { editor_shows 'Wrote' || editor_shows 'continue saving?'; }
    wait_until 20 "nano did not write" wrote_or_asked
    editor_shows 'Wrote' || { nano_keys y && editor_says 'Wrote'; }
    nano_keys C-x
    wait_until 20 "nano did not quit" editor_gone
}
nano_keys() { tmux -L "$tmux_socket" send-keys -t ed "$@"; }
# A buffer left open in emacs; the overrides answer its questions as the user would: edit and
# save although the file changed on the disk.
read_emacs() {
    export EDIT_FROM="\"$t\"" EDIT_TO="\"$t edited\"" EDIT_HOLD="$hold"
    in_background emacs -Q --batch --eval '(progn
        (load "userlock" nil t)
        (find-file (getenv "TARNEL_DATA"))
        (call-process "sh" nil nil nil "-c" (getenv "EDIT_HOLD"))
        (fset (quote ask-user-about-supersession-threat) (lambda (&rest _) nil))
        (fset (quote yes-or-no-p) (lambda (&rest _) t))
        (goto-char (point-min))
        (search-forward (getenv "EDIT_FROM"))
        (replace-match (getenv "EDIT_TO") t t)
        (save-buffer))'
}
write_emacs() { release; }
# sed -i, paused on its first line, while it holds the file open.
read_sed() { in_background sed -i -e "1e $hold" -e "s/\"$t\"/\"$t edited\"/" "$data"; }
write_sed() { release; }
read_jqmv() { jq "$(edit_filter)" "$data" > "$work/n"; }
write_jqmv() { mv "$work/n" "$data"; }
read_sponge() { in_background sh -c "{ jq '$(edit_filter)' '$data'; $hold; } | sponge '$data'"; }
write_sponge() { release; }
read_python() {
    in_background python3 -c '
import json, subprocess, sys
path, hold, title, vesk, done = sys.argv[1:]
with open(path) as f:
    doc = json.load(f)
subprocess.run(["sh", "-c", hold], check=True)
for task in doc["tasks"]:
    if task["title"] == title:
        if vesk == "clash":
            task["completedAt"] = done
        else:
            task["title"] = title + " edited"
with open(path, "w") as f:
    json.dump(doc, f)
' "$data" "$hold" "$t" "$vesk" "$writer_done"
}
write_python() { release; }
# An edited copy elsewhere, synced back over the file.
read_rsync() { jq "$(edit_filter)" "$data" > "$work/edit/data.json"; }
write_rsync() { rsync "$work/edit/data.json" "$data"; }
read_rsyncin() { read_rsync; }
write_rsyncin() { rsync --inplace "$work/edit/data.json" "$data"; }
read_git() { g add data.json && g commit -q --allow-empty -m state; }
write_git() { g checkout -q HEAD -- data.json; }
# git stash puts the committed state back; its pop is refused while the app has rewritten the
# file since, so the user puts the committed state back again first.
read_stash() { read_git; }
write_stash() { g stash -q; }
after_stash() {
    settle "stashed $n"
    popped() { g checkout -q -- data.json && g stash pop -q > /dev/null 2>&1; }
    wait_until 20 "$label: git stash pop was refused" popped
}
read_cp() { cp "$data" "$work/backup.json"; }
write_cp() { cp "$work/backup.json" "$data"; }

# A reader that takes in every save, as a sync client or an indexer does; it says which file
# it read last.
watch_start() {
    : > "$HOME/watched"
    (
        last=""
        while :; do
            now=$(file_id "$data" 2> /dev/null || true)
            if [ -n "$now" ] && [ "$now" != "$last" ]; then
                cat "$data" > /dev/null 2>&1 || true
                echo "$now" > "$HOME/watched"
                last=$now
            fi
            sleep 0.1
        done
    ) &
    watcher=$!
    pids="$pids $watcher"
}
watched_save() { [ "$(cat "$HOME/watched")" = "$(file_id)" ]; }

# typed_in_app TITLE: a task typed in the app and saved, the file unread.
typed_in_app() {
    type_task "$1"
    typed=$((typed + 1))
}
# settle TITLE: that, and the file holding it; after a write, the save merges the write first.
settle() {
    typed_in_app "$1"
    wait_until 20 "$label: \"$1\" is not in the file" grep -q "\"$1\"" "$data"
}

completed() { [ "$(jq -r --arg a "$t" --arg b "$t edited" \
    '[.tasks[] | select(.title == $a or .title == $b) | .completedAt != null] | any' "$data")" = true ]; }
new_errors() { tail -n +"$((errors_before + 1))" "$work/outside.err"; }
copies() { ls "$data".before-merge-* 2> /dev/null || true; }

n=0
while read -r writer reader vesk <&3; do
    [ -n "$writer" ] || continue
    n=$((n + 1))
    label="$n $writer $vesk"
    [ "$reader" = - ] || label="$n $writer+$reader $vesk"
    started=$(date +%s)
    # The writer's task, on top (the last typed), unless a case before took it away.
    t="held $n"
    typed=0
    [ -n "$(task "$t" .id)" ] || settle "$t"
    tasks_before=$(jq '.tasks | length' "$data")
    errors_before=$(wc -l < "$work/outside.err")
    typed=0
    [ "$reader" = watch ] && watch_start
    "read_$writer"
    case $vesk in
    type) typed_in_app "vesk $n" ;;
    *) complete_top ;;
    esac
    case $reader in
    cat) cat "$data" > /dev/null ;;
    watch) wait_until 20 "$label: the reader did not take in the save" watched_save ;;
    esac
    "write_$writer"
    [ "$reader" = check ] && jq . "$data" > /dev/null
    [ "$reader" = watch ] && kill "$watcher"
    [ "$writer" != stash ] || after_stash
    settle "held $((n + 1))"

    "$json_check" "$data" > /dev/null || check "$label: the file is no JSON document" false
    case $vesk in
    type) check "$label: \"vesk $n\", typed meanwhile, was lost" has "vesk $n" '.id != null' ;;
    *) check "$label: the tick made meanwhile was undone" completed ;;
    esac
    case $writer:$vesk in
    git:* | stash:* | cp:*)
        check "$label: \"$t\" was lost" has "$t" '.id != null'
        check "$label: no line said an earlier state was put back" eval 'new_errors | grep -q "earlier state"'
        ;;
    *:clash)
        check "$label: the task both completed is open" completed
        check "$label: a line said something was kept aside" eval '! new_errors | grep -q before-merge'
        ;;
    *) check "$label: the writer's title was not taken" has "$t edited" '.id != null' ;;
    esac
    check "$label: copies were kept aside though nothing was lost: $(copies)" [ -z "$(copies)" ]
    check "$label: tasks went missing" [ "$(jq '.tasks | length' "$data")" -eq $((tasks_before + typed)) ]
    for copy in $(copies); do mv "$copy" "$work/copies/$n-${copy##*/}"; done
    echo "case $label: $(($(date +%s) - started)) s"
done 3<< CASES
$cases
CASES
finish
