# Sourced, after x_session.sh and a launch, by the runs of the real vesk whose data file another
# program edits (vim in tmux, scripts with jq): failures gathered by check and said by finish,
# which quits the vesk last launched, a sync through a typed task, jq's edit of the file, and
# vim in tmux. The waits for the app's own saves look at which file is there.

# Failures are gathered, so that a run on a faulty build names every case that fails.
failures=""
check() {
    what=$1
    shift
    "$@" || { failures="$failures; $what"; echo "FAIL: $what" >&2; }
}
finish() { [ -z "$failures" ] || fail "${failures#; }"; quit "$name"; echo "ok"; }

. "$(dirname "$0")/tasks_in_app.sh"

# sync: a task typed and saved, after another program's write: the save merges it first. The
# file is read here, as the write it follows has been made.
synced=0
sync() {
    synced=$((synced + 1))
    type_task "sync $synced"
    wait_until 20 "\"sync $synced\" is not in the file" grep -q "\"sync $synced\"" "$TARNEL_DATA"
}

# edit JQ_ARGUMENTS...: what jq makes of a file (the data file, or one read earlier), put in the
# data file's place.
edit() { jq "$@" > "$work/next.json" && mv "$work/next.json" "$TARNEL_DATA"; }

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
# vim_save: :w, with yes when vim asks since the file changed after it read it; vim_write:
# then :q.
vim_save() {
    vim_do echo # no earlier "written" left on the last line
    vim_do w
    wrote_or_asked() { editor_shows 'written' || editor_shows 'really want to write'; }
    wait_until 20 "vim did not write" wrote_or_asked
    if ! editor_shows 'written'; then
        tmux -L "$tmux_socket" send-keys -t ed y
        editor_says 'written'
    fi
}
vim_write() {
    vim_save
    vim_do 'q!'
    wait_until 20 "vim did not quit" editor_gone
}
