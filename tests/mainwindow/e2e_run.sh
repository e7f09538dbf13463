#!/usr/bin/env bash
# End to end on a real X server: a rename run from the keyboard. The built
# program starts with the title-case preset selected, adds three files
# through the Ctrl+O open panel, opens the run sheet with Ctrl+R and confirms
# with Return; the files are then on disk under their new names with their
# contents, and OK closes the sheet. A second run, whose file is deleted from
# outside while the sheet asks for confirmation, ends in the sheet's error
# and moves nothing. A third run, of many files under a window manager, is
# asked to end while it runs, by Ctrl+Q in its sheet and by the main window's
# close box: each time a titled message says why over the window it came
# from, just clear of the run sheet, centred on it and wholly on screen with
# its title bar, standing where the program asked for it, following the sheet
# as it changes at the run's end, and the run goes on to its end. A last run
# does the same in Chinese, whose message is narrower than the running sheet.
# The window is read as a screen reader reads it (AT-SPI).
# Usage: e2e_run.sh <path of the brisalo program> <path of e2e_atspi_dump>
set -euo pipefail

app="$1"
dump_tool="$2"

source "$(dirname "$0")/e2e_common.sh"
e2e_need_programs openbox openbox xprop x11-utils xwininfo x11-utils
e2e_enter "$0" "$@"

# The built-in title-case preset is selected. Built-in presets keep fixed ids:
# their template number's text in the first bytes ("9" is 0x39), then zeros.
echo "selectedSideMenuUUID=$(json_data '"39000000-0000-0000-0000-000000000000"')" \
    >"$shared_settings"
# A folder added lists the files in it.
echo "depthOfFolder=@Int(1)" >>"$settings"

data="$work/data"
mkdir -p "$data"
for name in apple banana cherry grape lemon melon; do
    printf '%s content\n' "$name" >"$data/$name.txt"
done
# Every entry of the folder with its content, one line each.
listing() { (cd "$data" && for f in * .*; do [ -f "$f" ] && printf '%s: %s\n' "$f" "$(cat "$f")"; done; true); }
# Names, sizes, times and contents: shows any move or write.
snapshot() { (cd "$data" && find . -printf '%p %y %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
expect_listing() {
    [ "$(listing)" = "$(printf '%s\n' "$@")" ] || fail "on disk: $(listing | tr '\n' ';') expected: $(printf '%s;' "$@")"
}

new_names() { cells "$new_column"; }
new_names_are() { [ "$(new_names | tr '\n' ' ')" = "$1 " ]; }
sheet_says() { screen | sed -n '/^ *dialog \[/,$p' | grep -qF "label [$1]"; }

# Opens the run sheet with Ctrl+R and waits until it asks and takes the keys.
open_run_sheet() {
    sheet=$(open_with_key ctrl+r) || fail "Ctrl+R opened no sheet"
    wait_until sheet_says 'すべてのリネームを実行しますか？' || fail "the sheet does not ask to run"
    wait_until is_active dialog || fail "the sheet does not take the keys"
}

start_app
new_column=$(column_number 変更後)
[ -n "$new_column" ] || fail "no column of the new names"

# First run: three files, renamed on disk.
add_through_panel "\"$data/cherry.txt\" \"$data/apple.txt\" \"$data/banana.txt\""
wait_until names_are "cherry.txt apple.txt banana.txt" || fail "the files are not listed in order"
wait_until new_names_are "Cherry.txt Apple.txt Banana.txt" || fail "no new names from the preset"
open_run_sheet
press "$sheet" Return
wait_until sheet_says 'リネームが完了しました' || fail "the run did not finish"
sheet_says '3個の項目を処理しました' || fail "the finished sheet does not count three items"
expect_listing "Apple.txt: apple content" "Banana.txt: banana content" \
    "Cherry.txt: cherry content" "grape.txt: grape content" "lemon.txt: lemon content" \
    "melon.txt: melon content"
# The list follows the files to their new names.
wait_until names_are "Cherry.txt Apple.txt Banana.txt" || fail "the list kept the old names"
press "$sheet" Return
wait_until is_gone "$sheet" || fail "OK did not close the sheet"

# Second run: three more files, one of them deleted while the sheet asks.
add_through_panel "\"$data/grape.txt\" \"$data/lemon.txt\" \"$data/melon.txt\""
wait_until names_are "Cherry.txt Apple.txt Banana.txt grape.txt lemon.txt melon.txt" ||
    fail "the second add is not listed"
wait_until new_names_are "Cherry.txt Apple.txt Banana.txt Grape.txt Lemon.txt Melon.txt" ||
    fail "no new names for the second add"
open_run_sheet
rm "$data/lemon.txt"
snapshot >"$work/before.txt"
press "$sheet" Return
wait_until sheet_says '処理が完了できませんでした' || fail "the run with a missing file did not fail"
sheet_says 'リネーム実行直前の検証で問題が見つかりました。リネームを中止しました。リネーム対象リストをご確認ください。' ||
    fail "the failed check does not say why"
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the failed run changed files on disk"
press "$sheet" Return
wait_until is_gone "$sheet" || fail "OK did not close the errored sheet"

quit_app
expect_listing "Apple.txt: apple content" "Banana.txt: banana content" \
    "Cherry.txt: cherry content" "grape.txt: grape content" "melon.txt: melon content"

# Third run: enough files that the run lasts a few seconds, under a window
# manager, whose close box asks the main window to close (WM_DELETE_WINDOW).
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
trap 'kill "${pid:-0}" "$wm" 2>/dev/null || true' EXIT
wait_until xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
many="$work/many"
count=60000
mkdir -p "$many"
(cd "$many" && seq -f 'item%06g.txt' 1 "$count" | xargs touch)
renamed() { find "$many" -name 'Item*.txt' | wc -l; }
# A long list is read row by row: only its first rows.
e2e_rows=3
refusal=終了できません
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$2")\$"; }
# Window $1's frame (its decoration around it): x y width height.
frame_of() {
    local left right top bottom X Y Width Height
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/^.*= //; s/,//g')
    [ -n "$bottom" ] || return 1
    eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left \([XY]\): *\(-*[0-9]*\)$/\1=\2/p; s/^ *\(Width\|Height\): *\([0-9]*\)$/\1=\2/p')"
    echo "$((X - left)) $((Y - top)) $((Width + left + right)) $((Height + top + bottom))"
}
# Where window $1's own rectangle (inside its frame) stands, and where the
# program asked for it as a place of its own (ICCCM's user-specified
# position): x y each.
inner_at() {
    xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left [XY]: *//p' | paste -sd' '
}
asked_at() {
    xprop -id "$1" WM_NORMAL_HINTS |
        sed -n 's/^.*user specified location: *\(-*[0-9]*\), *\(-*[0-9]*\).*$/\1 \2/p'
}
# Waits until window $1 is framed and it and window $2 stand still, as seen
# twice in a row: the window manager frames and places a new window in
# steps, and a sheet that changes size is framed afresh.
settle() {
    local last= now deadline=$((SECONDS + e2e_wait_seconds))
    while [ $SECONDS -lt $deadline ]; do
        now="$(frame_of "$1" 2>/dev/null) / $(frame_of "$2" 2>/dev/null) / $(inner_at "$1") / $(asked_at "$1")"
        [[ "$now" != " /"* ]] && [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.2
    done
    return 1
}
# True when window $1 is no wider than window $2 and stands just below or
# above it, centred on it (it covers nothing of the run's progress), wholly
# on screen with its title bar, where the program asked for it.
clear_of() {
    local x y width height X Y WIDTH HEIGHT screen
    read -r x y width height < <(frame_of "$1") || return 1
    read -r X Y WIDTH HEIGHT < <(frame_of "$2") || return 1
    read -r screen < <(xwininfo -root | sed -n 's/^ *-geometry \([0-9]*x[0-9]*\).*$/\1/p')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "${screen%x*}" ] &&
        [ $((y + height)) -le "${screen#*x}" ] && [ "$width" -le "$WIDTH" ] &&
        [ $(((2 * x + width) - (2 * X + WIDTH))) -ge -2 ] &&
        [ $(((2 * x + width) - (2 * X + WIDTH))) -le 2 ] &&
        [ "$(asked_at "$1")" = "$(inner_at "$1")" ] &&
        { { [ "$y" -ge $((Y + HEIGHT)) ] && [ "$y" -le $((Y + HEIGHT + 40)) ]; } ||
            { [ $((y + height)) -le "$Y" ] && [ $((y + height)) -ge $((Y - 40)) ]; }; }
}
# Fails unless window $1, once it and window $2 stand still, is clear of
# window $2 ($3 says which message).
expect_clear_of() {
    settle "$1" "$2" || fail "the message $3 did not settle"
    clear_of "$1" "$2" ||
        fail "the message $3 at $(frame_of "$1") (inside at $(inner_at "$1"), asked for $(asked_at "$1")) is not centred beside the run sheet at $(frame_of "$2")"
}
# The centre of window $1's close box, the last button of its title bar.
close_box() {
    local left right top x y width
    read -r left right top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/^.*= //; s/,//g')
    x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
    y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
    width=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
    echo "$((x + width + right - top / 2)) $((y - top / 2))"
}

# A shown window of the program titled $1, as its title bar reads it (in
# UTF-8, perhaps followed by the program's name): its id.
window_titled() {
    local id
    for id in $(visible); do
        xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qE "= \"$1( — Brisalo)?\"\$" &&
            { echo "$id"; return 0; }
    done
    return 1
}
# Lists the many files of folder $1, once the status bar says $2, and starts
# a run of them.
start_long_run() {
    add_through_panel "\"$1\" \"$1/item000001.txt\""
    wait_until status_is "$2" || fail "the many files are not listed"
    open_run_sheet
    press "$sheet" Return
    # While it runs, the sheet is named after what it does.
    wait_until window_titled 'リネーム処理中' || fail "the run did not start"
}
# Ctrl+Q in the run sheet: a message titled $1 over the sheet, clear of it
# and centred on it; the run goes on. Leaves the message up.
refused_in_sheet() {
    press "$sheet" ctrl+q
    wait_until window_titled "$1" || fail "Ctrl+Q in the run sheet said nothing"
    message=$(window_titled "$1")
    transient_for "$message" "$sheet" || fail "the message is not over the run sheet"
    expect_clear_of "$message" "$sheet" "of Ctrl+Q"
    window_titled 'リネーム処理中' >/dev/null || fail "Ctrl+Q ended the run"
}

start_app
start_long_run "$many" "${count}項目"
[ "$(renamed)" -lt "$count" ] || fail "the run ended before it was asked to quit"

refused_in_sheet "$refusal"
press "$message" Return
wait_until is_gone "$message" || fail "OK did not close the message"

click_at "$(close_box "$main")"
wait_until window_named "^$refusal\$" || fail "the close box said nothing"
message=$(window_named "^$refusal\$")
transient_for "$message" "$main" || fail "the message is not over the main window"
expect_clear_of "$message" "$sheet" "of the close box"
[ "$(visible --all --name "^$refusal\$" | wc -l)" -eq 1 ] || fail "more than one message"
kill -0 "$pid" || fail "the close box ended the program"

wait_until sheet_says 'リネームが完了しました' || fail "the run did not finish"
[ "$(renamed)" -eq "$count" ] || fail "only $(renamed) of $count files renamed"
# The finished sheet has another size: the message follows it.
expect_clear_of "$message" "$sheet" "at the run's end"
press "$message" Return
wait_until is_gone "$message" || fail "OK did not close the message"
press "$sheet" Return
wait_until is_gone "$sheet" || fail "OK did not close the sheet"
quit_app

# In Chinese the message's text is narrower than the running sheet, and the
# message keeps its own width: it too stands centred just below the sheet.
many="$work/many-zh"
mkdir -p "$many"
(cd "$many" && seq -f 'item%06g.txt' 1 "$count" | xargs touch)
env -u LC_ALL LC_CTYPE=C.UTF-8 LANG=zh_CN.UTF-8 LANGUAGE=zh_CN "$app" >"$work/out.log" 2>&1 &
pid=$!
wait_until window_named '^Brisalo$' || fail "no main window in Chinese"
main=$(window_named '^Brisalo$')
wait_until status_is '0 个项目' || fail "the empty list is not on screen in Chinese"
start_long_run "$many" "$count 个项目"
refused_in_sheet 现在无法退出
press "$message" Return
wait_until is_gone "$message" || fail "OK did not close the message"
wait_until sheet_says 'リネームが完了しました' || fail "the run did not finish"
[ "$(renamed)" -eq "$count" ] || fail "only $(renamed) of $count files renamed in Chinese"
press "$sheet" Return
wait_until is_gone "$sheet" || fail "OK did not close the sheet"
quit_app
echo PASS
