#!/usr/bin/env bash
# End to end on a real X server: the item table's row menu and sort chevron.
# Three files are added through the Ctrl+O panel. With two rows selected, the
# "除去する" of a secondary click's menu on a selected row removes exactly
# those two; on an unselected row (the first one) it removes that row alone,
# and the click leaves the selection as it is. A click on the
# title of the names sorts ascending with the chevron pointing up, a second
# one descending with it pointing down (read from the screen's pixels). Ctrl+E
# typed in the search field opens the CSV export sheet, and so does Ctrl+E in a
# field of the rule pane, whose own "end of line" for the key then stays
# undone; with the list empty (the export off) the field keeps the key.
# Usage: e2e_rowmenu.sh <path of the brisalo program> <path of e2e_atspi_dump>
set -euo pipefail

app="$1"
dump_tool="$2"

source "$(dirname "$0")/e2e_common.sh"
e2e_need_programs convert imagemagick
e2e_enter "$0" "$@"

data="$work/data"
mkdir -p "$data"
for name in a b c; do printf '%s\n' "$name" >"$data/$name.txt"; done

start_app

add_all() {
    add_through_panel "\"$data/a.txt\" \"$data/b.txt\" \"$data/c.txt\""
    wait_until names_are "a.txt b.txt c.txt" || fail "the files are not listed in order"
}
# A click on the name of row $2 with button $1 (and modifier key $3).
click_row() {
    local x y
    read -r x _ <<<"$(column_at 変更前)"
    read -r _ y <<<"$(row_at "$2")"
    [ -n "$y" ] || fail "no row $2"
    if [ -n "${3:-}" ]; then
        xdotool mousemove "$x" "$y" keydown "$3" click "$1" keyup "$3"
    else
        xdotool mousemove "$x" "$y" click "$1"
    fi
}
# Popup menus are not in the accessibility tree of the windows; the open menu
# is driven from the keyboard. Its items: the section with the count, then
# "Finderで表示", then "除去する".
remove_with_menu() {
    sleep 0.5
    xdotool key --clearmodifiers Down Down Return
}

add_all

# Two selected rows; the menu of a selected one is for both.
click_row 1 a.txt
click_row 1 c.txt ctrl
wait_until status_is '3項目中の2項目を選択' || fail "status bar after selecting two rows"
click_row 3 c.txt
remove_with_menu
wait_until names_are "b.txt" || fail "除去する did not remove the two selected rows"

# A secondary click on an unselected row: the menu is for that row only, and
# the selection stays as it was.
add_through_panel "\"$data/a.txt\" \"$data/c.txt\""
wait_until names_are "b.txt a.txt c.txt" || fail "the files are not listed again"
click_row 1 b.txt
click_row 1 c.txt ctrl
wait_until status_is '3項目中の2項目を選択' || fail "status bar after selecting b and c"
click_row 3 a.txt
sleep 0.3
# (A read of the screen can come back empty while the menu opens; a changed
# selection would stay changed.)
wait_until status_is '3項目中の2項目を選択' || fail "a secondary click changed the selection"
remove_with_menu
wait_until names_are "b.txt c.txt" || fail "除去する did not remove the clicked row alone"
wait_until status_is '2項目中の2項目を選択' || fail "the selection did not stay"

# The sort chevron: which way its two arms open, from the pixels of the
# trailing end of the names column's title.
chevron() {
    local x y
    read -r x y <<<"$(column_at 変更前)"
    # The title cell is 200 wide; the chevron stands 6 from its trailing edge.
    xwd -root -silent | convert xwd:- -crop "14x14+$((x + 100 - 19))+$((y - 7))" \
        -colorspace gray -threshold 55% -negate txt:- |
        awk -F'[,:]' '/#FFFFFF|white/ { y = $2 + 0; x = $1 + 0;
                if (!(y in lo) || x < lo[y]) lo[y] = x; if (!(y in hi) || x > hi[y]) hi[y] = x;
                if (top == "" || y < top) top = y; if (bottom == "" || y > bottom) bottom = y }
            END { if (top == "") { print "none"; exit }
                t = hi[top] - lo[top]; b = hi[bottom] - lo[bottom];
                print (t < b ? "up" : t > b ? "down" : "flat") }'
}
click_at "$(column_at 変更前)"
wait_until names_are "b.txt c.txt" || fail "sorting ascending changed the order"
sleep 0.3
[ "$(chevron)" = up ] || fail "ascending does not show an upward chevron: $(chevron)"
click_at "$(column_at 変更前)"
wait_until names_are "c.txt b.txt" || fail "the second click did not sort descending"
sleep 0.3
[ "$(chevron)" = down ] || fail "descending does not show a downward chevron: $(chevron)"

# Ctrl+E with the focus in the search field opens the CSV export sheet: the
# field leaves the window's command keys to the window.
click_at "$(screen | sed -n 's/^ *text \[「変更前のアイテム名」でリスト内を検索\] @ \(.*\)$/\1/p' | head -n1)"
sleep 0.3
xdotool key --clearmodifiers ctrl+e
wait_until other_window || fail "Ctrl+E in the search field opened no export sheet"
sheet=$(other_window)
xdotool key --clearmodifiers Escape
wait_until is_gone "$sheet" || fail "the export sheet did not close"

# The same from the field of the string to add (the preset "先頭に文字列を追加").
# The letter typed once the sheet has closed shows where the field's cursor
# was left: at the start, where Home put it.
new_names() { cells "$(column_number 変更後)" | tr '\n' ' '; }
new_names_are() { [ "$(new_names)" = "$1 " ]; }
string_field() { screen | sed -n 's/^ *text \[追加する文字列\] @ \(.*\)$/\1/p' | head -n1; }
click_at "$(screen | sed -n 's/^ *tree item \[先頭に文字列を追加\] @ \(.*\)$/\1/p' | head -n1)"
wait_until string_field || fail "the preset shows no field of the string to add"
type_in_field() {
    click_at "$(string_field)"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$1"
    xdotool key --clearmodifiers Home ctrl+e
}
type_in_field xy
wait_until other_window || fail "Ctrl+E in a rule field opened no export sheet"
sheet=$(other_window)
xdotool key --clearmodifiers Escape
wait_until is_gone "$sheet" || fail "the export sheet did not close"
xdotool type --delay 5 Z
wait_until new_names_are "Zxyc.txt Zxyb.txt" ||
    fail "the field moved its cursor on Ctrl+E: $(new_names)"

# With the list empty, Ctrl+E is the field's own: the cursor goes to the end.
click_at "$(screen | sed -n 's/^ *push button \[すべて除去\] @ \(.*\)$/\1/p' | head -n1)"
wait_until status_is '0項目' || fail "すべて除去 did not empty the list"
type_in_field xy
xdotool type --delay 5 W
add_through_panel "\"$data/b.txt\""
wait_until new_names_are "xyWb.txt" || fail "Ctrl+E did not move the field's cursor: $(new_names)"

quit_app
echo PASS
