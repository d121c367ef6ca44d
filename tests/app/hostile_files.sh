#!/bin/sh
# The real vesk, run by a user ("nobody"), among files another account (uid 4242) has its hands
# on: a new data folder and file are the user's alone under umask 022; a home where none can be
# made, a data folder it may not write (with or without a lock file), or a folder given as the
# data file is refused, naming why, and leaves no folder it made; in a data folder the other
# account made, open to every account, which is said, its files under temporary names are left
# alone, a data file it swaps in is no model for the copy aside or the file saved after it, the
# temporary names it plants do not block the saves, with the lock file swapped for its link a
# second vesk still opens the running one, and one swapped for its file is said as such; its
# link in /tmp is not followed; a named pipe at start or swapped in never hangs Vesk; a document
# nested 100,000 levels deep is copied aside, not a crash; a second vesk started just as the lock
# file is removed never runs beside the first.
set -eu
[ "$(id -u)" -eq 0 ] || { echo "skipped: a second account needs root"; exit 77; }
. "$(dirname "$0")/x_session.sh"
# A vesk stuck on a file ignores SIGTERM: what is left at the end is killed.
trap 'for pid in $pids; do kill -KILL "$pid" 2>/dev/null || true; done; cleanup' EXIT

user="$work/user"
mkdir -p "$user/home" "$user/run"
chmod 700 "$user/run"
chown -R nobody:nogroup "$user"
chmod 711 "$work"
export HOME="$user/home" XDG_RUNTIME_DIR="$user/run" XDG_DATA_HOME="$user/home/.local/share" \
    XDG_CONFIG_HOME="$user/home/.config"
printf '#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups "%s" "$@"\n' "$vesk" \
    > "$work/vesk-as-nobody"
chmod 755 "$work/vesk-as-nobody"
vesk="$work/vesk-as-nobody"
other() { setpriv --reuid=4242 --regid=4242 --clear-groups "$@"; }
said() { seen=$(cat "$work/$1.err"); grep -qF "$2" "$work/$1.err"; }
access() { stat -c '%a %U' "$1"; }
# ended NAME: vesk quits on SIGTERM, whatever its status (a file it could not save makes it 1).
ended() {
    kill -TERM "$vpid"
    wait_until 60 "$1: vesk did not quit on SIGTERM (stuck on the file?)" gone "$vpid"
    wait "$vpid" || true
}
list=11111111-1111-4111-8111-111111111111
empty='{"lists":[],"tasks":[],"sessions":[],"timer":{},"prefs":{"onboarded":true}}'
task() { printf '{"id":"%s-2222-4222-8222-222222222222","title":"%s","listID":"%s"}' "$1" "$2" "$list"; }
two_tasks="{\"lists\":[{\"id\":\"$list\",\"name\":\"Inbox\"}],\"tasks\":[$(task 22222222 one),$(task 33333333 two)],\
\"sessions\":[],\"timer\":{},\"prefs\":{\"onboarded\":true}}"

# No data folder yet, umask 022: the folder made is 700, the file 600.
umask 022
unset TARNEL_DATA
launch fresh
quit fresh
[ "$(access "$XDG_DATA_HOME/Vesk")" = "700 nobody" ] || fail "fresh: the data folder is $(access "$XDG_DATA_HOME/Vesk")"
[ "$(access "$XDG_DATA_HOME/Vesk/data.json")" = "600 nobody" ] ||
    fail "fresh: the data file is $(access "$XDG_DATA_HOME/Vesk/data.json")"
umask 077

# refused NAME LINE [ENV ARGUMENTS...]: vesk, run by `env` with the arguments, says LINE and ends
# with status 1 (one that runs instead is ended after a minute).
refused() {
    name=$1
    line=$2
    shift 2
    set +e
    env "$@" timeout 60 "$vesk" > "$work/$name.out" 2> "$work/$name.err"
    status=$?
    set -e
    said "$name" "$line" && [ "$status" -eq 1 ] || fail "$name: status $status: $seen"
}
# A home where no data folder can be made.
mkdir -m 555 "$user/locked"
chown nobody:nogroup "$user/locked"
refused locked "the data folder $user/locked/.local/share/Vesk cannot be made ($user/locked/.local: Permission denied)" \
    -u XDG_DATA_HOME HOME="$user/locked"
# A data folder there already, which may not be written: that is what is named, also once a
# first run has left its data and lock files there.
mkdir -p -m 555 "$user/locked/data"
refused unwritable "the data folder $user/locked/data cannot be written (Permission denied)" \
    TARNEL_DATA="$user/locked/data/data.json"
mkdir -m 700 "$user/ran"
printf '%s' "$empty" > "$user/ran/data.json"
: > "$user/ran/data.json.lock"
chown -R nobody:nogroup "$user/ran"
chmod 500 "$user/ran"
refused ran "the data folder $user/ran cannot be written (Permission denied)" TARNEL_DATA="$user/ran/data.json"
# A folder named as the data file; folders made on the way to one that cannot be: none is left.
refused slash "TARNEL_DATA names a folder ($user/ran/), not a file" TARNEL_DATA="$user/ran/"
refused long "the data folder $user/made/on/$(printf '%0300d' 0) cannot be made (" \
    TARNEL_DATA="$user/made/on/$(printf '%0300d' 0)/data.json"
[ ! -e "$user/made" ] || fail "long: the folders made on the way were left"

# A data folder the other account made, which every account may write. Its file and link
# under temporary names of an ended vesk stay. It plants temporary names of the running vesk's,
# then swaps its own data.json in, open to all, in place of the user's, which it cannot read. The
# copy of what the merge removes and the file saved after it are the user's alone, said once;
# the saves go through.
export TARNEL_DATA="$work/shared/data.json"
mkdir -m 777 "$work/shared"
chown 4242:4242 "$work/shared"
printf '%s' "$two_tasks" > "$TARNEL_DATA"
chown nobody:nogroup "$TARNEL_DATA"
chmod 600 "$TARNEL_DATA"
ended=$(sh -c 'echo $$')
theirs="$work/shared/.data.json.tmp-$ended"
other sh -c "echo theirs > '$theirs-1'; ln -s data.json '$theirs-2'"
launch shared
[ -f "$theirs-1" ] && [ -L "$theirs-2" ] || fail "shared: the other account's temporary names were removed"
said shared "the data folder $work/shared belongs to the account 4242, so another account can remove or replace the data file there" ||
    fail "shared: the other account's folder was not said: $seen"
other /usr/bin/python3 - "$TARNEL_DATA" "$vpid" "$empty" <<'PY'
import os, sys
path, pid, empty = sys.argv[1:]
folder, name = os.path.split(path)
for n in range(3000):
    os.symlink("/nowhere", os.path.join(folder, ".%s.tmp-%s-%d" % (name, pid, n)))
os.rename(path, os.path.join(folder, "old.json"))
with open(path, "w") as planted:
    planted.write(empty)
os.chmod(path, 0o666)
PY
wait_until 20 "shared: the merge was not said" said shared '"two" (removed)'
copy=$(ls "$TARNEL_DATA".before-merge-*)
[ "$(access "$copy")" = "600 nobody" ] || fail "shared: the copy aside is $(access "$copy")"
if other cat "$copy" > /dev/null 2>&1; then fail "shared: the other account reads the copy aside"; fi
said shared "$TARNEL_DATA can be written by every account, so the files Vesk writes beside it and in its place are yours alone" ||
    fail "shared: the file open to all was not said"
# The lock file swapped for the other account's link: said, and a second vesk opens this one.
other sh -c "ln -s /nowhere '$work/shared/planted' && mv -T '$work/shared/planted' '$TARNEL_DATA.lock'"
wait_until 20 "shared: the replaced lock file was not said" said shared \
    "$TARNEL_DATA.lock was replaced by what cannot be locked (it is a symbolic link, which is not followed)"
set +e
"$vesk" > "$work/second.out" 2> "$work/second.err"
status=$?
set -e
[ "$status" -eq 0 ] && [ ! -s "$work/second.err" ] || fail "shared: a second vesk ended with $status: $(cat "$work/second.err")"
opened "shared: a second vesk"
# Then swapped for a file of the other account's that the user may read: locked, and said as what it is.
other sh -c "echo > '$work/shared/planted' && chmod 644 '$work/shared/planted' && mv -T '$work/shared/planted' '$TARNEL_DATA.lock'"
wait_until 20 "shared: the other account's lock file was not said" said shared \
    "$TARNEL_DATA.lock was replaced by another file, which belongs to the account 4242; locked that one"
quit shared
[ "$(access "$TARNEL_DATA")" = "600 nobody" ] || fail "shared: the saved file is $(access "$TARNEL_DATA")"
[ "$(grep -c "yours alone" "$work/shared.err")" -eq 1 ] || fail "shared: not said once: $(cat "$work/shared.err")"

# The other account's link in /tmp-like folder, to a file of its own open to all: not followed,
# said, and the file is untouched.
sticky="$work/sticky"
mkdir -m 1777 "$sticky"
export TARNEL_DATA="$sticky/data.json"
other sh -c "printf '%s' '$empty' > '$sticky/theirs.json'; chmod 666 '$sticky/theirs.json'; ln -s '$sticky/theirs.json' '$TARNEL_DATA'"
launch planted
wait_until 10 "planted: the link was not said" said planted \
    "cannot read $TARNEL_DATA: the symbolic link $TARNEL_DATA is another account's, and is not followed"
ended planted
[ "$(cat "$sticky/theirs.json")" = "$empty" ] || fail "planted: written through the link: $(cat "$sticky/theirs.json")"

# A named pipe as the data file at start (and one it may not write as its lock file), and one
# swapped in while vesk runs: said, never waited on, and vesk quits.
export TARNEL_DATA="$user/data.json"
setpriv --reuid=nobody --regid=nogroup --clear-groups mkfifo "$TARNEL_DATA"
mkfifo -m 444 "$TARNEL_DATA.lock"
launch pipe
wait_until 10 "pipe: no word of it" said pipe "cannot read $TARNEL_DATA: a named pipe, not a file"
ended pipe
[ -p "$TARNEL_DATA" ] || fail "pipe: the named pipe was replaced"
rm "$TARNEL_DATA" "$TARNEL_DATA.lock"
printf '%s' "$empty" > "$TARNEL_DATA"
chown nobody:nogroup "$TARNEL_DATA"
launch swapped
setpriv --reuid=nobody --regid=nogroup --clear-groups mkfifo "$user/pipe"
mv "$user/pipe" "$TARNEL_DATA"
ended swapped
[ -p "$TARNEL_DATA" ] || fail "swapped: the named pipe was replaced"
rm "$TARNEL_DATA"

# 100,000 levels of arrays in a member Vesk does not know: copied aside and said, then the
# file is Vesk's own again, of its usual size.
/usr/bin/python3 -c "import sys; n = 100000; sys.stdout.write('{\"lists\":[],\"tasks\":[],\"sessions\":[],\"timer\":{},\"prefs\":{\"onboarded\":true},\"x\":' + '[' * n + ']' * n + '}')" \
    > "$TARNEL_DATA"
chown nobody:nogroup "$TARNEL_DATA"
launch deep
wait_until 10 "deep: no word of it" said deep "does not decode (line 1, column"
said deep "nested more than 512 levels deep); it is kept as $TARNEL_DATA.corrupt-" ||
    fail "deep: want the line naming the copy: $(cat "$work/deep.err")"
quit deep
[ "$(stat -c %s "$TARNEL_DATA")" -lt 10000 ] || fail "deep: the file saved is $(stat -c %s "$TARNEL_DATA") bytes"
"$json_check" "$TARNEL_DATA" || fail "deep: the file saved is no JSON"

# The lock file removed while vesk runs, and a second vesk started at once with no socket to find
# the first by: refused each time, it never runs beside the first, which makes the file again.
retaken() { [ "$(grep -c "$TARNEL_DATA.lock was removed; made and locked again" "$work/removed.err")" -eq "$round" ]; }
launch removed
for round in 1 2 3 4 5; do
    rm "$TARNEL_DATA.lock"
    refused "removed$round" "another Vesk is already running on $TARNEL_DATA" -u XDG_RUNTIME_DIR
    wait_until 20 "removed: round $round: the lock file was not made again" retaken
done
quit removed
echo "ok"
