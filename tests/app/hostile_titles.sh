#!/bin/sh
# Titles as another program or a paste can leave them: one holding a right-to-left override
# (U+202E) draws its row's star and due date exactly where a plain title's row has them; one of
# 1 MB shows in its one row like any other, and the file keeps every byte of it.
set -eu
. "$(dirname "$0")/x_session.sh"

list=11111111-1111-4111-8111-111111111111
today=$(date +%Y-%m-%dT12:00:00Z)
/usr/bin/python3 - "$TARNEL_DATA" "$list" "$today" <<'PY'
import json, sys
path, list_id, today = sys.argv[1:]
def task(n, title):
    return {"id": "%08d-2222-4222-8222-222222222222" % n, "listID": list_id, "title": title,
            "starred": True, "due": today, "order": n, "createdAt": today}
huge = ("words of a pasted page " * 50000)[: 1 << 20]
document = {"lists": [{"id": list_id, "name": "Inbox"}],
            "tasks": [task(1, "Plain title"), task(2, "\u202ePlain title"), task(3, huge)],
            "sessions": [], "timer": {}, "prefs": {"onboarded": True, "selectedListID": list_id}}
with open(path, "w") as out:
    json.dump(document, out, ensure_ascii=False)
PY

launch hostile
xdotool key alt+space
opened "Alt+Space"
# Rows with a facts line are 52 high, 2 apart; the third row's circle shows once all three are laid out.
row_top() { echo $((114 + 54 * ($1 - 1))); }
third_row() { edge_at 620 $(($(row_top 3) + 19)) '#000000' '#464542'; }
wait_until 30 "the rows did not show" third_row
save_shot hostile_titles
# crop N X WIDTH HEIGHT DY: a part of row N.
crop() { import -window root -crop "$3x$4+$2+$(($(row_top "$1") + $5))" "$work/row$1-$2.png"; }
for row in 1 2; do
    crop "$row" 960 40 30 0     # the star
    crop "$row" 640 120 20 28   # the due date
done
for part in 960 640; do
    difference=$(compare -metric AE "$work/row1-$part.png" "$work/row2-$part.png" null: 2>&1 || true)
    [ "$difference" = 0 ] || fail "the override's row differs from the plain one at x=$part by $difference pixels"
done
quit hostile
/usr/bin/python3 - "$TARNEL_DATA" <<'PY' || fail "the 1 MB title did not come back whole"
import json, sys
titles = [t["title"] for t in json.load(open(sys.argv[1]))["tasks"]]
sys.exit(0 if len(titles) == 3 and len(titles[2]) == 1 << 20 and titles[1] == "\u202ePlain title" else 1)
PY
echo "ok"
