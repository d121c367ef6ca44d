#!/bin/sh
# Two vesks, each on its own data folder and display, whose files a sync client keeps alike: it
# copies whichever file changed over the other (a temporary file renamed into place), as
# Syncthing or Dropbox do. Tasks are typed and ticked on both sides, twenty rounds, without
# waiting for the client. Every task typed is then in both files, no tick is undone, and the
# two settle: a few seconds after the last change neither file changes any more.
set -eu
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/tasks_in_app.sh"

mkdir "$work/a" "$work/b" "$work/sync"
cp "$TARNEL_DATA" "$work/a/data.json"
cp "$TARNEL_DATA" "$work/b/data.json"
# on SIDE: the helpers act on that side's vesk, display and file.
on() {
    eval "DISPLAY=\$display_$1 vpid=\${vpid_$1:-}"
    TARNEL_DATA="$work/$1/data.json"
    name=$1
    export DISPLAY TARNEL_DATA
}
display_a=$display
on a
launch a
vpid_a=$vpid
start_x
display_b=$display
on b
launch b
vpid_b=$vpid

# The client: what it last saw on each side, and a line in its log for each copy.
cp "$work/a/data.json" "$work/sync/seen_a"
cp "$work/a/data.json" "$work/sync/seen_b"
(
    while :; do
        for from in a b; do
            to=b
            [ "$from" = a ] || to=a
            cmp -s "$work/$from/data.json" "$work/sync/seen_$from" && continue
            cp "$work/$from/data.json" "$work/sync/new"
            cp "$work/sync/new" "$work/$to/.data.json.sync-tmp"
            mv "$work/$to/.data.json.sync-tmp" "$work/$to/data.json"
            cp "$work/sync/new" "$work/sync/seen_$from"
            cp "$work/sync/new" "$work/sync/seen_$to"
            echo "$from" >> "$work/sync/log"
        done
        sleep 0.1
    done
) &
pids="$pids $!"

completed_titles() { completed_in "$TARNEL_DATA"; }
completed_in() { jq -r '.tasks[] | select(.completedAt != null) | .title' "$1" | sort; }
ticked_one() { completed_titles | comm -13 "$HOME/before" - > "$HOME/new" && [ -s "$HOME/new" ]; }
: > "$HOME/ticked"
unseen=""
round=1
while [ "$round" -le 20 ]; do
    for side in a b; do
        on "$side"
        type_task "$side $round"
        echo "$side $round" >> "$HOME/typed"
        if [ $((round % 5)) -eq 0 ]; then
            completed_titles > "$HOME/before"
            complete_top
            # The save waited for may be the client's copy: the tick is looked for in the file.
            (wait_until 10 "$side: the tick of round $round did not stay in its file" ticked_one) ||
                unseen="$unseen, $side's tick of round $round"
            cat "$HOME/new" >> "$HOME/ticked"
        fi
    done
    round=$((round + 1))
done
sort -o "$HOME/typed" "$HOME/typed"
sort -o "$HOME/ticked" "$HOME/ticked"

# lost SIDE: the typed tasks the side's file lacks, and the ticked ones it holds undone.
lost() {
    file="$work/$1/data.json"
    jq -r '.tasks[].title' "$file" | sort | comm -23 "$HOME/typed" - | sed 's/.*/"&" lost/'
    completed_in "$file" | comm -23 "$HOME/ticked" - | sed 's/.*/tick of "&" undone/'
}
all_there() {
    seen="a: $(lost a | paste -sd, -); b: $(lost b | paste -sd, -)"
    [ "$seen" = "a: ; b: " ]
}
# Both are waited for, each in a subshell of its own that says what it missed, so that a faulty
# build shows whether it loses and whether it settles.
settled=yes
(wait_until 30 "what was typed and ticked did not reach both files" all_there) || settled=""

# Settled: neither file (inode, change time) changed for 5 s, within 30 s.
stamp() { stat -c '%i %z' "$work/a/data.json" "$work/b/data.json" | tr '\n' ' '; }
last_stamp=$(stamp)
still_since=$(date +%s)
quiet_for_5s() {
    now=$(stamp)
    if [ "$now" != "$last_stamp" ]; then
        last_stamp=$now
        still_since=$(date +%s)
    fi
    seen="$(wc -l < "$work/sync/log") copies by the client"
    [ $(($(date +%s) - still_since)) -ge 5 ]
}
(wait_until 30 "the two vesks did not settle: the files kept changing" quiet_for_5s) || settled=""
all_there || fail "lost: $seen$unseen"
[ -z "$unseen" ] || fail "lost: ${unseen#, }"
[ -n "$settled" ] || fail "the two vesks did not settle"
echo "settled after $(wc -l < "$work/sync/log") copies by the client"

on a
quit a
on b
quit b
echo "ok"
