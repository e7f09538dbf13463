#!/usr/bin/env bash
# End to end on a real X server: a selected row of the item table, read from
# the screen's pixels, in the light and the dark appearance. With the focus
# in the table (on the clicked cell), in the search field, and with another
# window of the program in front, the row has one colour from the problem
# mark to the pane's edge, and its name stands at least 4.5:1 from it.
# The name is written in full blocks: their pixels are the text's own
# colour, whatever font draws them. A Ctrl+click that adds a row and a click
# that takes one away repaint the row's end past the last column together
# with its cells, with the pointer left where it clicked.
# Usage: e2e_selection.sh <path of the brisalo program> <path of e2e_atspi_dump>
set -euo pipefail

app="$1"
dump_tool="$2"

source "$(dirname "$0")/e2e_common.sh"
e2e_need_programs convert imagemagick
e2e_enter "$0" "$@"

data="$work/data"
mkdir -p "$data"
block="████"
printf 'x\n' >"$data/$block.txt"
printf 'y\n' >"$data/other.txt"

shot() { xwd -root -silent | convert xwd:- "$work/shot.png"; }
# The colour of pixel ($1, $2) of the last shot, as "r g b".
pixel() {
    convert "$work/shot.png" -crop "1x1+$1+$2" +repage -depth 8 txt:- |
        awk 'NR > 1 { sub(/^[^(]*\(/, ""); split($0, c, /[,)]/); print c[1], c[2], c[3]; exit }'
}
# The awk functions of the contrast ratio between two colours "r g b".
contrast_awk='
    function ch(v) { v /= 255; return v <= 0.04045 ? v / 12.92 : exp(2.4 * log((v + 0.055) / 1.055)) }
    function lum(s,  c) { split(s, c, " "); return 0.2126 * ch(c[1]) + 0.7152 * ch(c[2]) + 0.0722 * ch(c[3]) }
    function ratio(a, b,  x, y) { x = lum(a); y = lum(b); return x > y ? (x + 0.05) / (y + 0.05) : (y + 0.05) / (x + 0.05) }'
# The pixel of region $1 (WxH+X+Y) that stands out most from colour $2:
# "r g b ratio".
ink() {
    convert "$work/shot.png" -crop "$1" +repage -depth 8 txt:- |
        awk -v bg="$2" "$contrast_awk"'
            NR > 1 { sub(/^[^(]*\(/, ""); split($0, c, /[,)]/); p = c[1] " " c[2] " " c[3];
                r = ratio(p, bg); if (r > best) { best = r; colour = p } }
            END { printf "%s %.2f\n", colour, best }'
}
at_least() { awk -v r="$1" -v m="$2" 'BEGIN { exit !(r >= m) }'; }

search_field() {
    screen | sed -n 's/^ *text \[「変更前のアイテム名」でリスト内を検索\] @ \(.*\)$/\1/p' | head -n1
}

# Reads the selected row of the block file: the colour of the mark's cell, of
# both names' cells and of the pane right of the last column must be one;
# the name's text must stand 4.5:1 from it. $1 names the state.
check_row() {
    local what="$1" x nx y tx _ty mark name new strip text
    read -r x _ <<<"$(column_at 変更前)"
    read -r nx _ <<<"$(column_at 変更後)"
    read -r _ y <<<"$(row_at "$block.txt")"
    read -r tx _ty <<<"$(screen | sed -n 's/^ *table \[[^]]*\] @ \(.*\)$/\1/p' | head -n1)"
    [ -n "$x" ] && [ -n "$nx" ] && [ -n "$y" ] && [ -n "$tx" ] || fail "$what: the row is not on screen"
    sleep 0.3
    shot
    # Columns are 200 wide, the mark's 24: a point just inside each cell's
    # edge, away from its icon and text.
    mark=$(pixel $((x - 100 - 22)) "$y")
    name=$(pixel $((x + 96)) "$y")
    new=$(pixel $((nx + 96)) "$y")
    # The table is as wide on each side of its centre; its right end, less
    # room for a scroll bar.
    strip=$(pixel $((2 * tx - (x - 124) - 30)) "$y")
    echo "$what: mark [$mark] name [$name] new name [$new] beyond the columns [$strip]"
    [ "$name" = "$mark" ] && [ "$new" = "$mark" ] && [ "$strip" = "$mark" ] ||
        fail "$what: the selected row is not one colour"
    selected_colour="$mark"
    text=$(ink "50x9+$((x - 73))+$((y - 4))" "$name")
    echo "$what: name text [${text% *}] at ${text##* }:1"
    at_least "${text##* }" 4.5 || fail "$what: the selected name stands ${text##* }:1 from its row"
}

# Waits until the name cell of row $2 shows it $3 (selected, unselected: in
# the selection colour the last check_row read, or not), then reads the row's
# end past the last column: it must be the name cell's colour. $1 names the
# step. The pointer is not moved: nothing but the selection change repaints.
check_row_end() {
    local what="$1" row="$2" want="$3" x y tx name strip
    local deadline=$((SECONDS + e2e_wait_seconds))
    read -r x _ <<<"$(column_at 変更前)"
    read -r _ y <<<"$(row_at "$row")"
    read -r tx _ <<<"$(screen | sed -n 's/^ *table \[[^]]*\] @ \(.*\)$/\1/p' | head -n1)"
    [ -n "$x" ] && [ -n "$y" ] && [ -n "$tx" ] || fail "$what: the row is not on screen"
    while :; do
        shot
        name=$(pixel $((x + 96)) "$y")
        if [ "$want" = selected ]; then
            [ "$name" = "$selected_colour" ] && break
        else
            [ "$name" != "$selected_colour" ] && break
        fi
        [ $SECONDS -lt $deadline ] || fail "$what: the cells of $row are not $want"
        sleep 0.1
    done
    sleep 0.3
    shot
    name=$(pixel $((x + 96)) "$y")
    strip=$(pixel $((2 * tx - (x - 124) - 30)) "$y")
    echo "$what: $row $want: name [$name] beyond the columns [$strip]"
    [ "$strip" = "$name" ] || fail "$what: $row shows two selection states"
}

# Adds every file of the data folder through the Ctrl+O panel: the folder is
# typed (the blocks cannot be typed), then all of its files are chosen.
add_whole_folder() {
    local panel first last
    panel=$(open_with_key ctrl+o) || fail "Ctrl+O opened no panel"
    xdotool windowfocus --sync "$panel"
    wait_until has_focus "$panel" || fail "the panel did not take the focus"
    wait_until is_active dialog || fail "the panel did not become the active window"
    xdotool type --delay 5 "$data/"
    xdotool key Return
    wait_until shows_folder || fail "the panel did not open the data folder"
    # The first file, the last one with Shift, then the open button.
    first=$(panel_item other.txt)
    last=$(panel_item "$block.txt")
    [ -n "$first" ] && [ -n "$last" ] || fail "the panel does not list the files"
    xdotool mousemove $first click 1
    xdotool mousemove $last keydown shift click 1 keyup shift
    click_at "$(screen | sed -n 's/^ *push button \[開く\] @ \(.*\)$/\1/p' | head -n1)"
    wait_until is_gone "$panel" || fail "the panel stayed open after choosing the folder's files"
}
shows_folder() { screen | grep -q "^ *label \[$data\]"; }
panel_item() { screen | sed -n "s/^ *tree item \[$1\] @ \(.*\)\$/\1/p" | head -n1; }

check_scheme() {
    local scheme="$1" other
    # The choice is kept as JSON text in a data value.
    sed -i '/^appearanceMode=/d' "$settings"
    echo "appearanceMode=$(json_data "\"$scheme\"")" >>"$settings"
    start_app
    add_whole_folder
    wait_until names_are "other.txt $block.txt" || fail "the files are not listed"

    # The focus in the table: a click on the name selects the row and makes
    # its cell the current one.
    local x y
    read -r x _ <<<"$(column_at 変更前)"
    read -r _ y <<<"$(row_at "$block.txt")"
    xdotool mousemove "$x" "$y" click 1 mousemove 5 5
    wait_until status_is '2項目中の1項目を選択' || fail "the row was not selected"
    check_row "$scheme/table"

    # A Ctrl+click adds the other row, a plain click on the block row takes
    # it away again; the pointer rests on the row it clicked (it has been
    # there a moment before the click, as a hand puts it there).
    local oy
    read -r _ oy <<<"$(row_at other.txt)"
    xdotool mousemove "$x" "$oy" sleep 0.3 keydown ctrl click 1 keyup ctrl
    wait_until status_is '2項目中の2項目を選択' || fail "Ctrl+click did not add the row"
    check_row_end "$scheme/ctrl+click" other.txt selected
    xdotool mousemove "$x" "$y" sleep 0.3 click 1
    wait_until status_is '2項目中の1項目を選択' || fail "the click did not take the row away"
    check_row_end "$scheme/click" other.txt unselected

    # The focus in the search field.
    click_at "$(search_field)"
    xdotool mousemove 5 5
    check_row "$scheme/search field"

    # Another window in front: Settings, moved off the table.
    other=$(open_with_key ctrl+comma) || fail "Ctrl+, opened no window"
    xdotool windowmove "$other" 1400 900
    xdotool windowfocus --sync "$other"
    wait_until is_gone_active || fail "the main window stayed active"
    check_row "$scheme/another window"

    quit_app
}
# True once the main window no longer takes the keys.
is_gone_active() { ! is_active frame; }

check_scheme light
check_scheme dark
echo PASS
