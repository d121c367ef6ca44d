# Sourced, after x_session.sh, by the runs of the real vesk whose data file another program
# edits (vim in tmux, scripts with jq): a data file of four tasks "Alpha" to "Delta" (Alpha on
# top), a logged session and a planted tree; vesk started on it. Leaves what x_session.sh
# leaves and what outside_tools.sh gives.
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
. "$(dirname "$0")/outside_tools.sh"
