#!/usr/bin/env bash
# End to end on a real X server: the built program starts with an empty
# settings folder and quits with Ctrl+Q in its what's-new sheet, storing
# nothing; started again, it greets with the what's-new sheet and then the
# notification sheet and its question, quits with Ctrl+Q, and on the next
# start shows no sheet. Then a first start again, under a window manager
# (openbox): each sheet stays above the main window and keeps the focus when
# the user clicks the window beside it or types into it. The sheets, their
# texts and buttons, and which window takes the keys are read as a screen
# reader reads them (AT-SPI, through the dump tool); the stacking order and
# the focus from the X server and the window manager.
# Usage: e2e_firstlaunch.sh <path of the brisalo program> <path of e2e_atspi_dump>
set -euo pipefail

app="$1"
dump_tool="$2"
source "$(dirname "$0")/../support/e2e_needs.sh"
if [ -z "${BRISALO_E2E_DISPLAY:-}" ]; then
    e2e_need_display_and_bus
    e2e_need_programs openbox openbox xprop x11-utils
    # The session bus starts the accessibility bus.
    exec env BRISALO_E2E_DISPLAY=1 xvfb-run -a -s "-screen 0 1600x1000x24" \
        dbus-run-session -- bash "$0" "$@"
fi
e2e_need_accessibility_bus

work=$(mktemp -d)
# Only what was started: "kill 0" would end the whole process group.
trap 'for p in ${pid:-} ${wm:-}; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 LANGUAGE=
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$XDG_CONFIG_HOME"
settings="$XDG_CONFIG_HOME/hollisworks/brisalo.conf"

fail() {
    echo "FAIL: $*"
    local id
    for id in $(visible); do echo "window $id: $(xdotool getwindowname "$id")"; done
    echo "--- on screen"
    screen 2>&1 || true
    echo "--- program output"
    cat "$work/out.log" 2>/dev/null || true
    exit 1
}

# What the program shows, read over AT-SPI.
screen() { "$dump_tool" "$pid"; }
# True when a line read from the screen matches the pattern.
shows() { screen | grep -q -- "$1"; }
# The program's windows on screen as a screen reader lists them (role and
# title, one a line).
windows_shown() { screen | sed -n 's/^  \([a-z][a-z ]*\) \[\(.*\)\]\( {active}\)\{0,1\}\( @ .*\)\{0,1\}$/\1 [\2]/p'; }
# True when the window titled $1 is the one that takes the keys.
is_active() { screen | grep -q "^  [a-z][a-z ]* \[$1\] {active}"; }

# Polls (up to 30 s) until the command succeeds.
wait_until() {
    local deadline=$((SECONDS + 30))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
visible() { xdotool search --onlyvisible --pid "$pid" "$@" 2>/dev/null; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
window_named() {
    local id
    id=$(visible --all --name "$1" | head -n1)
    [ -n "$id" ] && echo "$id"
}
is_gone() { ! visible | grep -x "$1" >/dev/null; }
# A visible window of the program other than the given ones.
other_window() {
    local id
    for id in $(visible); do
        case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    return 1
}
press() { xdotool windowfocus --sync "$1" && xdotool key --clearmodifiers "$2"; }
# Qt takes the focus a moment after the X server gives it, so a key sent
# at once can go to the window before; press again until the window closes.
press_until_gone() {
    local deadline=$((SECONDS + 30)) tries
    while [ $SECONDS -lt $deadline ]; do
        press "$1" "$2" || true
        for tries in $(seq 10); do
            is_gone "$1" && return 0
            sleep 0.1
        done
    done
    return 1
}
start() {
    "$app" >"$work/out.log" 2>&1 &
    pid=$!
    wait_until window_named '^Brisalo$' || fail "no main window"
    main=$(window_named '^Brisalo$')
    wait_until shows '^  frame \[Brisalo\]' || fail "the main window is not read on screen"
}
# True when the program shows exactly these windows (role [title], one a
# line, in the order a screen reader lists them).
shows_windows() { [ "$(windows_shown)" = "$(printf '%s\n' "$@")" ]; }
main_window='frame [Brisalo]'
whatsnew_title='New features in Brisalo'
notification_title='Brisalo notification'
# Ctrl+Q, in the main window or the window given second, until the program ends.
quit_and_check() {
    local deadline=$((SECONDS + 30)) tries
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "still running after Ctrl+Q ($1)"
        press "${2:-$main}" ctrl+q || true
        for tries in $(seq 10); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    wait "$pid" || fail "exit status $? ($1)"
}

# A first launch quit with Ctrl+Q in the what's-new sheet: the program ends,
# having stored nothing, and the next launch greets the same way.
start
wait_until window_named 'New features in Brisalo' || fail "no what's-new sheet"
wait_until is_active "$whatsnew_title" || fail "the what's-new sheet does not take the keys"
quit_and_check "what's-new sheet up" "$(window_named 'New features in Brisalo')"
! grep -q '^didDisplayedVersion=' "$settings" 2>/dev/null || fail "a quit stored the what's-new version"
! grep -q '^notificationAuthorizationStatus=' "$settings" 2>/dev/null || fail "a quit stored an answer"

# First launch: what's-new, then the notification sheet, then our question.
start
wait_until window_named 'New features in Brisalo' || fail "no what's-new sheet"
whatsnew=$(window_named 'New features in Brisalo')
wait_until is_active "$whatsnew_title" || fail "the what's-new sheet does not take the keys"
shows_windows "$main_window" "dialog [$whatsnew_title]" || fail "both sheets at once"
shows '^ *push button \[Continue\]' || fail "the what's-new sheet has no Continue button"
press_until_gone "$whatsnew" Return || fail "what's-new sheet did not close"
wait_until window_named 'Brisalo notification' || fail "no notification sheet"
sheet=$(window_named 'Brisalo notification')
wait_until is_active "$notification_title" || fail "the notification sheet does not take the keys"
shows_windows "$main_window" "dialog [$notification_title]" ||
    fail "the notification sheet is not the only sheet"
shows '^ *label \[You will be asked to allow notifications from Brisalo\.' ||
    fail "the notification sheet does not say what is asked next"
shows '^ *push button \[Continue\]' || fail "the notification sheet has no Continue button"
press_until_gone "$sheet" Return || fail "notification sheet did not close"
wait_until other_window "$main" || fail "no notification question"
question=$(other_window "$main")
wait_until is_active "$notification_title" || fail "the question does not take the keys"
shows '^ *label \[Allow notifications from Brisalo?\]' || fail "the question is not asked"
shows '^ *push button \[Allow\]' || fail "the question has no Allow button"
shows "^ *push button \\[Don't Allow\\]" || fail "the question has no Don't Allow button"
# Allow is the default answer.
press_until_gone "$question" Return || fail "question did not close"
quit_and_check "first launch"

grep -q '^didDisplayedVersion=' "$settings" || fail "what's-new version not stored"
grep -q '^notificationAuthorizationStatus="authorized"' "$settings" || fail "answer not stored"

# Second launch: no sheet. A sheet comes up as soon as the main window is on
# screen and has the focus, and would block Ctrl+Q there.
start
wait_until has_focus "$main" || fail "the main window did not take the focus"
wait_until is_active Brisalo || fail "the main window does not take the keys"
! other_window "$main" || fail "a sheet on the second launch"
shows_windows "$main_window" || fail "a sheet on the second launch"
quit_and_check "second launch"

# --- A first launch under a window manager.
export XDG_CONFIG_HOME="$work/config-wm"
mkdir -p "$XDG_CONFIG_HOME"
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
wait_until xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"

# The window manager's stacking order, bottom first, and its active window.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^.*# //; s/,//g'; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed 's/^.*# //'; }
# True when window $1 is listed above the main window.
above_main() {
    local id n=0 at=-1 main_at=-1
    for id in $(stacking); do
        [ $((id)) -eq $(($1)) ] && at=$n
        [ $((id)) -eq $((main)) ] && main_at=$n
        n=$((n + 1))
    done
    [ "$main_at" -ge 0 ] && [ "$at" -gt "$main_at" ]
}
in_front() { above_main "$1" && [ $(($(active_window))) -eq $(($1)) ]; }
# Waits until the command holds for ten reads in a row, a tenth of a second
# apart: the window manager and the program may still be handling the input.
holds() {
    local deadline=$((SECONDS + 30)) n=0
    while [ $n -lt 10 ]; do
        [ $SECONDS -lt $deadline ] || return 1
        if "$@" >/dev/null 2>&1; then n=$((n + 1)); else n=0; fi
        sleep 0.1
    done
}
order() { echo "stacking (bottom first): $(stacking); active: $(active_window); main: $main"; }
# A click on the sidebar, beside the sheet, and a key typed into the main
# window (which the sheet blocks): the sheet stays in front, active.
click_and_type_beside() {
    local sheet="$1" title="$3" WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 100)) $((Y + 400)) click 1
    holds in_front "$sheet" || { order; fail "$2: a click beside the sheet put it behind"; }
    xdotool windowfocus "$main"
    xdotool key --clearmodifiers ctrl+o
    holds in_front "$sheet" || { order; fail "$2: a key in the window put the sheet behind"; }
    [ "$(other_window "$main" "$sheet")" = "" ] || fail "$2: the blocked window took Ctrl+O"
    holds is_active "$title" || fail "$2: the sheet no longer takes the keys"
}

start
wait_until window_named 'New features in Brisalo' || fail "no what's-new sheet (window manager)"
whatsnew=$(window_named 'New features in Brisalo')
xprop -id "$whatsnew" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$main")\$" ||
    fail "the what's-new sheet is not transient for the main window"
holds in_front "$whatsnew" || { order; fail "the what's-new sheet opened behind the window"; }
click_and_type_beside "$whatsnew" "what's new" "$whatsnew_title"
press_until_gone "$whatsnew" Return || fail "what's-new sheet did not close (window manager)"
wait_until window_named 'Brisalo notification' || fail "no notification sheet (window manager)"
sheet=$(window_named 'Brisalo notification')
holds in_front "$sheet" || { order; fail "the notification sheet opened behind the window"; }
click_and_type_beside "$sheet" "notification" "$notification_title"
press_until_gone "$sheet" Return || fail "notification sheet did not close (window manager)"
wait_until other_window "$main" || fail "no notification question (window manager)"
question=$(other_window "$main")
holds in_front "$question" || { order; fail "the question opened behind the window"; }
press_until_gone "$question" Return || fail "question did not close (window manager)"
quit_and_check "first launch under a window manager"
echo "PASS"
