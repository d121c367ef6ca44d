#!/bin/sh
# measure.sh VESK SIZE: ms from Alt+Space to the rows drawn, 5 times, with one title of SIZE bytes.
set -eu
size=$3
. "$(dirname "$0")/x_session.sh"
list=11111111-1111-4111-8111-111111111111
/usr/bin/python3 - "$TARNEL_DATA" "$list" "$size" <<'PY'
import json, sys
path, list_id, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
def task(n, title):
    return {"id": "%08d-2222-4222-8222-222222222222" % n, "listID": list_id, "title": title, "order": n}
huge = ("words of a pasted page " * (size // 20 + 2))[:size]
document = {"lists": [{"id": list_id, "name": "Inbox"}],
            "tasks": [task(1, "One"), task(2, huge), task(3, "Three")],
            "sessions": [], "timer": {}, "prefs": {"onboarded": True, "selectedListID": list_id}}
json.dump(document, open(path, "w"))
PY
launch m
for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  xdotool key alt+space
  wait_until 60 "not open" row_shown 1
  end=$(date +%s%N)
  echo "open $(( (end - start) / 1000000 )) ms"
  xdotool key Escape
  closed "esc"
  sleep 1
done
quit m
