#!/usr/bin/env bash
# End to end on a real X server: the built program starts with an empty
# settings folder (the first-launch sheets already seen), adds files and a
# folder through the Ctrl+O open panel by typing their paths, removes a row
# with the Delete key, sorts by a click on a column title, filters with the
# search field, widens a column by dragging its divider, and quits. The rows
# and the status bar are read as a screen reader reads them (AT-SPI); the
# column widths from the settings file; the files on disk stay as they were.
# Usage: e2e_items.sh <path of the brisalo program> <path of e2e_atspi_dump>
set -euo pipefail

app="$1"
dump_tool="$2"

if [ -z "${BRISALO_E2E_WORK:-}" ]; then
    # Outer run: a private home, settings and runtime folder, then an X server
    # and a session bus of our own (the accessibility bus starts from it).
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/config/hollisworks" "$work/run"
    chmod 700 "$work/run"
    status=0
    env BRISALO_E2E_WORK="$work" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work/run" \
        xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash "$0" "$@" || status=$?
    exit $status
fi

work="$BRISALO_E2E_WORK"
trap 'kill "${pid:-0}" 2>/dev/null || true' EXIT
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 LANGUAGE=ja
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
settings="$XDG_CONFIG_HOME/hollisworks/brisalo.conf"
# Seen the what's-new sheet of every version and answered the notification
# question: no sheet blocks the window.
# (The version is kept as JSON in a data value.)
cat >"$settings" <<EOF
didDisplayedVersion=@Data($(printf '"999.0.0"' | base64))
notificationAuthorizationStatus="denied"
EOF

data="$work/data"
mkdir -p "$data/sub"
printf 'apple\n' >"$data/apple.txt"
printf 'banana\n' >"$data/banana.txt"
printf 'cherry\n' >"$data/cherry.txt"
printf 'inner\n' >"$data/sub/inner.txt"
snapshot() { (cd "$data" && find . -printf '%p %y %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
snapshot >"$work/before.txt"

fail() {
    echo "FAIL: $*"
    echo "--- on screen"
    "$dump_tool" "$pid" 2>&1 || true
    echo "--- program output"
    tail -n 40 "$work/out.log" 2>/dev/null || true
    xwd -root -silent >"$work/screen.xwd" 2>/dev/null && cp "$work/screen.xwd" /tmp/brisalo-e2e-items.xwd &&
        echo "screenshot: /tmp/brisalo-e2e-items.xwd"
    exit 1
}

# Polls (up to 20 s) until the command succeeds.
wait_until() {
    local deadline=$((SECONDS + 20))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
visible() { xdotool search --onlyvisible --pid "$pid" "$@" 2>/dev/null; }
window_named() {
    local id
    id=$(visible --all --name "$1" | head -n1)
    [ -n "$id" ] && echo "$id"
}
other_window() {
    local id
    for id in $(visible); do
        [ "$id" = "$main" ] || { echo "$id"; return 0; }
    done
    return 1
}
is_gone() { ! visible | grep -x "$1" >/dev/null; }
press() { xdotool windowfocus --sync "$1" && xdotool key --clearmodifiers "$2"; }

screen() { "$dump_tool" "$pid"; }
# The rows of the item table, their cells joined with " | ", without places.
rows() { screen | sed -n 's/^ *row: \(.*\) @ .*$/\1/p'; }
names() { rows | cut -d'|' -f"$name_column" | sed 's/^ *//; s/ *$//'; }
names_are() { [ "$(names | tr '\n' ' ')" = "$1 " ]; }
status_is() { screen | grep -q "^ *label \[$1\]"; }
# The centre of the row whose name is $1, and of the title of column $1.
row_at() { screen | awk -v c="$name_column" -F' [|] ' '/^ *row: / { sub(/^ *row: /, ""); n = $c; sub(/ @ .*/, "", n); if (n == name) { sub(/.* @ /, ""); print; exit } }' name="$1"; }
column_at() { screen | sed -n "s/^ *column: $1 @ \(.*\)\$/\1/p" | head -n1; }
click_at() { xdotool mousemove $1 click 1; }

# Opens the panel with Ctrl+O, types the text and presses Return.
add_through_panel() {
    local deadline=$((SECONDS + 20)) panel= tries
    while [ -z "$panel" ]; do
        [ $SECONDS -lt $deadline ] || fail "Ctrl+O opened no panel"
        press "$main" ctrl+o || true
        for tries in $(seq 10); do
            panel=$(other_window) && break
            sleep 0.1
        done
    done
    # The location field has the focus as the panel opens.
    xdotool windowfocus --sync "$panel"
    sleep 0.3
    xdotool type --delay 5 "$1"
    xdotool key Return
    wait_until is_gone "$panel" || fail "the panel stayed open after typing $1"
}

"$app" >"$work/out.log" 2>&1 &
pid=$!
wait_until window_named '^Brisalo$' || fail "no main window"
main=$(window_named '^Brisalo$')
wait_until status_is '0項目' || fail "the empty list is not on screen"
# Without the window's commands (Ctrl+O, Delete) there is nothing to drive.
if ! screen | grep -q '^ *push button \[追加\]'; then
    echo "SKIP: the main window has no add command"
    exit 77
fi
# Which cell of a row holds the name before renaming.
name_column=$(screen | grep '^ *column: ' | grep -n '^ *column: 変更前' | cut -d: -f1)
[ -n "$name_column" ] || fail "no column of the names"

# Files and a folder in one panel, then one more file on its own.
add_through_panel "\"$data/cherry.txt\" \"$data/apple.txt\" \"$data/sub\""
wait_until names_are "cherry.txt apple.txt sub" || fail "the first add is not listed in order"
add_through_panel "$data/banana.txt"
wait_until names_are "cherry.txt apple.txt sub banana.txt" || fail "the second add is not listed"
wait_until status_is '4項目' || fail "status bar after adding"

# Select a row with the mouse and remove it with the Delete key.
# (In the names column: a click on the status mark opens its popup.)
read -r x y <<<"$(column_at 変更前)"
read -r _ y <<<"$(row_at apple.txt)"
click_at "$x $y"
wait_until status_is '4項目中の1項目を選択' || fail "status bar after selecting a row"
xdotool key --clearmodifiers Delete
wait_until names_are "cherry.txt sub banana.txt" || fail "Delete did not remove the selected row"
wait_until status_is '3項目' || fail "status bar after removing"

# A click on the title of the names sorts by them.
click_at "$(column_at 変更前)"
wait_until names_are "banana.txt cherry.txt sub" || fail "the title click did not sort by name"

# Drag the right edge of the names column 80 pixels to the right.
read -r x y <<<"$(column_at 変更前)"
# The column is 200 wide at first (checked in the settings below).
edge=$((x + 100 - 1))
xdotool mousemove "$edge" "$y" sleep 0.1 mousedown 1
xdotool mousemove $((edge + 40)) "$y" sleep 0.1 mousemove $((edge + 80)) "$y" sleep 0.1 mouseup 1

# The search field filters the list after a pause in typing.
click_at "$(screen | sed -n 's/^ *text \[「変更前のアイテム名」でリスト内を検索\] @ \(.*\)$/\1/p' | head -n1)"
xdotool type --delay 20 "an"
wait_until names_are "banana.txt" || fail "the search did not filter the rows"
wait_until status_is '1項目' || fail "status bar after searching"

# Ctrl+Q quits even with the focus in the search field.
deadline=$((SECONDS + 20))
while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "still running after Ctrl+Q"
    xdotool key --clearmodifiers ctrl+q || true
    for tries in $(seq 10); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
done
wait "$pid" || fail "exit status $?"

columns=$(sed -n 's/^listColumns=@Data(\(.*\))$/\1/p' "$settings" | base64 -d)
echo "listColumns: $columns"
width=$(grep -o '"columnType":"previousName","isVisible":true,"width":[0-9]*' <<<"$columns" | sed 's/.*://')
[ -n "$width" ] || fail "listColumns has no shown names column: $columns"
[ "$width" -ge 260 ] && [ "$width" -le 300 ] || fail "the dragged width was not stored: $width"

snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the files on disk changed"
echo PASS
