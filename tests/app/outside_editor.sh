# Sourced, after x_session.sh, by the runs of the real vesk whose data file another program
# edits (vim in tmux, scripts with jq): a data file of four tasks "Alpha" to "Delta" (Alpha on
# top), a logged session and a planted tree; vesk started on it. Leaves what x_session.sh
# leaves and the helpers below. The waits for the app's own saves look at which file is there.
list=11111111-1111-4111-8111-111111111111
task_at() {
    printf '{"id":"00000000-0000-4000-8000-00000000000%s","listID":"%s","title":"%s","order":%s,"createdAt":"2026-01-01T00:00:00Z"}' \
        "$1" "$list" "$2" "$1"
}
cat > "$TARNEL_DATA" << DATA
{"lists":[{"id":"$list","name":"Inbox"}],
 "tasks":[$(task_at 1 Alpha),$(task_at 2 Bravo),$(task_at 3 Charlie),$(task_at 4 Delta)],
 "sessions":[{"id":"22222222-2222-4222-8222-222222222222","mode":"pomodoro","start":"2026-01-01T09:00:00Z","duration":1500,"fullPomodoro":true}],
 "timer":{},"prefs":{"onboarded":true,"selectedListID":"$list"},
 "bonsai":{"seed":5,"garden":[{"id":"33333333-3333-4333-8333-333333333333","seed":5,"plantedAt":"2026-01-01T00:00:00Z","cubesGrown":3}]}}
DATA
launch outside

# Failures are gathered, so that a run on a faulty build names every case that fails.
failures=""
check() {
    what=$1
    shift
    "$@" || { failures="$failures; $what"; echo "FAIL: $what" >&2; }
}
finish() { [ -z "$failures" ] || fail "${failures#; }"; quit outside; echo "ok"; }

. "$(dirname "$0")/tasks_in_app.sh"

# sync: a task typed and saved, after another program's write: the save merges it first. The
# file is read here, as the write it follows has been made.
synced=0
sync() {
    synced=$((synced + 1))
    type_task "sync $synced"
    wait_until 20 "\"sync $synced\" is not in the file" grep -q "\"sync $synced\"" "$TARNEL_DATA"
}

# vim in tmux, on a server of the run's own.
tmux_socket="vesk-$$"
# editor_open COMMAND READ: COMMAND on the data file, until the editor says READ (it has read it).
editor_open() {
    tmux -L "$tmux_socket" new-session -d -s ed -x 200 -y 50 "$1 '$TARNEL_DATA'"
    pids="$pids $(tmux -L "$tmux_socket" display -p -t ed '#{pid}')"
    editor_says "$2"
}
# vim_open [OPTIONS]: vim, with the options.
vim_open() { editor_open "vim -n ${1:-}" '[0-9]L, [0-9]*B'; }
editor_shows() {
    seen=$(tmux -L "$tmux_socket" capture-pane -p -t ed)
    printf '%s' "$seen" | grep -q "$1"
}
editor_says() { wait_until 20 "the editor did not show $1" editor_shows "$1"; }
editor_gone() { ! tmux -L "$tmux_socket" has-session -t ed 2> /dev/null; }
# vim_do COMMAND: an Ex command typed in vim.
vim_do() { tmux -L "$tmux_socket" send-keys -t ed -l ":$1" && tmux -L "$tmux_socket" send-keys -t ed Enter; }
# vim_write: :w, with yes when vim asks since the file changed after it read it; then :q.
vim_write() {
    vim_do w
    wrote_or_asked() { editor_shows 'written' || editor_shows 'really want to write'; }
    wait_until 20 "vim did not write" wrote_or_asked
    if ! editor_shows 'written'; then
        tmux -L "$tmux_socket" send-keys -t ed y
        editor_says 'written'
    fi
    vim_do 'q!'
    wait_until 20 "vim did not quit" editor_gone
}
