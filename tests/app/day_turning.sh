#!/bin/sh
# The day turning under the stats tab, the focus tab and the tree screen, open with no timer
# running: each moves on to the new day by itself. The running vesk's wall clock comes from
# libfaketime and a timestamp file read at every reading; its monotonic clock, on which the
# main queue's waits run, is left alone. The clock stands two seconds before a midnight until
# the screen shows that day, then runs on, and the wait for midnight fires at the faked
# midnight. Pictures go to $VESK_SHOTS when that is set.
set -eu
. "$(dirname "$0")/x_session.sh"

faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$faketime_lib" ] || fail "no libfaketime (scripts/setup installs faketime)"
export TZ=UTC
midnight=$((($(date +%s) / 86400 + 2) * 86400))
iso() { date -u -d "@$1" +%Y-%m-%dT%H:%M:%SZ; }
list=8E2B1C4D-0000-4000-8000-000000000001
cat > "$TARNEL_DATA" <<JSON
{"lists":[{"id":"$list","name":"My Tasks"}],"tasks":[],
 "sessions":[
  {"id":"8E2B1C4D-0000-4000-8000-000000000003","mode":"pomodoro","start":"$(iso $((midnight - 7200)))","duration":3600,"fullPomodoro":true},
  {"id":"8E2B1C4D-0000-4000-8000-000000000004","mode":"stopwatch","start":"$(iso $((midnight - 86400 - 7200)))","duration":1200,"fullPomodoro":false}],
 "timer":{},"prefs":{"onboarded":true}}
JSON
real_vesk=$vesk
# A vesk built with AddressSanitizer wants its runtime first among the libraries loaded.
asan_lib=$(ldd "$real_vesk" 2>/dev/null | awk '/libasan/ { print $3 }')
vesk="$work/vesk-on-a-faked-clock"
cat > "$vesk" <<SH
#!/bin/sh
LD_PRELOAD="${asan_lib:+$asan_lib:}$faketime_lib" FAKETIME_TIMESTAMP_FILE="$work/clock" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 exec "$real_vesk" "\$@"
SH
chmod +x "$vesk"

# count COLOUR GEOMETRY: the pixels of the screen near the colour inside the region.
count() {
    import -window root -crop "$2" +repage "$work/region.png"
    convert "$work/region.png" -fuzz 10% -fill white -opaque "$1" -fill black +opaque white \
        -format '%[fx:int(mean*w*h)]' info:
}
shown() { [ "$(count "$1" "$2")" -gt "$3" ]; }
not_shown() { [ "$(count "$1" "$2")" -lt 20 ]; }
focus='rgb(237,107,76)'   # today's bar
grey='rgb(61,61,61)'      # another day's bar
bars=378x60+611+131       # the seven bars, 132 below the top of the tarnel
summary=360x16+620+389    # the focus screen's line of today, on black
gained=50x16+860+370      # the tree screen's "+1 today", left of the garden button
green='rgb(126,173,119)'  # its colour, the accent at 0.85 over black
# ink GEOMETRY: how wide what is drawn on the black of the tarnel in the region is, in pixels.
ink() {
    import -window root -crop "$1" +repage "$work/region.png"
    convert "$work/region.png" -bordercolor black -border 1 -fuzz 12% -trim -format '%w' info: 2>/dev/null
}
# text_shown GEOMETRY: a line of text stands on black there (the region is wider than the line),
# the same in two looks 0.3 s apart; its width is left in $width.
text_shown() {
    width=$(ink "$1")
    seen="$width pixels wide"
    [ "$width" -gt 60 ] && [ "$width" -lt $((${1%%x*} - 40)) ] && sleep 0.3 && [ "$(ink "$1")" = "$width" ]
}
# wider_by GEOMETRY PIXELS: the text there is now that much wider than $width.
wider_by() { now=$(ink "$1"); seen="$now pixels wide against $width"; [ "$now" -ge $((width + $2)) ]; }

# turns NAME BEFORE AFTER OPTIONS...: vesk with the options, its clock standing two seconds
# before midnight until the check BEFORE holds, then running on until AFTER holds.
turns() {
    name=$1 before=$2 after=$3
    shift 3
    date -u -d "@$((midnight - 2))" '+%Y-%m-%d %H:%M:%S' > "$work/clock"
    launch "$name" "$@"
    wait_until 120 "$name: the day before midnight is not shown" $before
    save_shot "day-$name-before"
    echo "+$((midnight - 2 - $(date +%s)))" > "$work/clock"
    wait_until 30 "$name: the screen did not move on to the new day" $after
    save_shot "day-$name-after"
    quit "$name"
}

stats_before() { shown "$focus" $bars 1500; }
stats_after() { not_shown "$focus" $bars && shown "$grey" $bars 1500; }
turns stats stats_before stats_after --expand stats

# "1 pomodoro  ·  1h focused today" becomes "0 pomodoros  ·  0m focused today".
turns focus "text_shown $summary" "wider_by $summary 8" --expand focus

# The cube of the task added at start shows as "+1 today" until midnight.
turns tree "shown $green $gained 30" "not_shown $green $gained" --expand bonsai --seed 12345 --add-after
echo "ok"
