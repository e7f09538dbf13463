#!/usr/bin/env bash
# End to end on a real X server: the built program starts with an empty
# settings folder, greets with the what's-new sheet and then the notification
# sheet and its question, quits with Ctrl+Q, and on the next start shows no
# sheet. Usage: e2e_firstlaunch.sh <path of the brisalo program>
set -euo pipefail

app="$1"
if [ -z "${BRISALO_E2E_DISPLAY:-}" ]; then
    exec env BRISALO_E2E_DISPLAY=1 xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 LANGUAGE=
mkdir -p "$XDG_CONFIG_HOME"
settings="$XDG_CONFIG_HOME/hollisworks/brisalo.conf"

fail() {
    echo "FAIL: $*"
    local id
    for id in $(visible); do echo "window $id: $(xdotool getwindowname "$id")"; done
    echo "--- program output"
    cat "$work/out.log" 2>/dev/null || true
    exit 1
}

# Polls (up to 30 s) until the command succeeds.
wait_until() {
    local deadline=$((SECONDS + 30))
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
}
quit_and_check() {
    local deadline=$((SECONDS + 30)) tries
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "still running after Ctrl+Q ($1)"
        press "$main" ctrl+q || true
        for tries in $(seq 10); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    wait "$pid" || fail "exit status $? ($1)"
}

# First launch: what's-new, then the notification sheet, then our question.
start
wait_until window_named 'New features in Brisalo' || fail "no what's-new sheet"
whatsnew=$(window_named 'New features in Brisalo')
! window_named 'notification' || fail "both sheets at once"
press_until_gone "$whatsnew" Return || fail "what's-new sheet did not close"
wait_until window_named 'Brisalo notification' || fail "no notification sheet"
sheet=$(window_named 'Brisalo notification')
press_until_gone "$sheet" Return || fail "notification sheet did not close"
wait_until other_window "$main" || fail "no notification question"
question=$(other_window "$main")
# Allow is the default answer.
press_until_gone "$question" Return || fail "question did not close"
quit_and_check "first launch"

grep -q '^didDisplayedVersion=' "$settings" || fail "what's-new version not stored"
grep -q '^notificationAuthorizationStatus="authorized"' "$settings" || fail "answer not stored"

# Second launch: no sheet. A sheet would block Ctrl+Q in the main window,
# and it would be open before the main window is on screen.
start
! other_window "$main" || fail "a sheet on the second launch"
quit_and_check "second launch"
echo "PASS"
