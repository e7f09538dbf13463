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

source "$(dirname "$0")/e2e_common.sh"
e2e_enter "$0" "$@"

data="$work/data"
mkdir -p "$data/sub"
printf 'apple\n' >"$data/apple.txt"
printf 'banana\n' >"$data/banana.txt"
printf 'cherry\n' >"$data/cherry.txt"
printf 'inner\n' >"$data/sub/inner.txt"
snapshot() { (cd "$data" && find . -printf '%p %y %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
snapshot >"$work/before.txt"

start_app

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
quit_app

columns=$(sed -n 's/^listColumns=@Data(\(.*\))$/\1/p' "$settings" | base64 -d)
echo "listColumns: $columns"
width=$(grep -o '"columnType":"previousName","isVisible":true,"width":[0-9]*' <<<"$columns" | sed 's/.*://')
[ -n "$width" ] || fail "listColumns has no shown names column: $columns"
[ "$width" -ge 260 ] && [ "$width" -le 300 ] || fail "the dragged width was not stored: $width"

snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the files on disk changed"
echo PASS
