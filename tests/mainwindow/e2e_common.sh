# Shared by the end-to-end scripts of the main window; sourced, not run.
#
#     app="$1"; dump_tool="$2"
#     source "$(dirname "$0")/e2e_common.sh"
#     e2e_enter "$0" "$@"     # from here on: an X server, buses, settings
#     start_app
#
# The script runs twice: first outside, where e2e_enter makes a private home,
# settings and runtime folder and runs the script again under its own X server
# and session bus (the accessibility bus starts from it); then inside, where
# e2e_enter returns. The program runs in Japanese, whose texts the scripts
# read as a screen reader reads them (AT-SPI, through the dump tool).

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_needs.sh"

# How long a wait for something on screen or on disk may take: generous, as
# CI runs these after the parallel tests on a loaded machine.
e2e_wait_seconds=30

e2e_enter() {
    local script="$1"
    shift
    if [ -z "${BRISALO_E2E_WORK:-}" ]; then
        e2e_need_display_and_bus
        e2e_need_programs xwd x11-apps
        work=$(mktemp -d)
        trap 'rm -rf "$work"' EXIT
        mkdir -p "$work/home" "$work/config/hollisworks" "$work/run"
        chmod 700 "$work/run"
        local status=0
        env BRISALO_E2E_WORK="$work" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
            XDG_RUNTIME_DIR="$work/run" \
            xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash "$script" "$@" ||
            status=$?
        exit $status
    fi
    work="$BRISALO_E2E_WORK"
    e2e_need_accessibility_bus
    e2e_name=$(basename "$script" .sh)
    trap 'kill "${pid:-0}" 2>/dev/null || true' EXIT
    export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 LANGUAGE=ja
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    settings="$XDG_CONFIG_HOME/hollisworks/brisalo.conf"
    # The suite shared with the maker's other applications (the presets).
    shared_settings="$XDG_CONFIG_HOME/hollisworks/group.com.hollisworks.shared.conf"
    # Seen the what's-new sheet of every version and answered the notification
    # question: no sheet blocks the window.
    # (The version is kept as JSON in a data value.)
    cat >"$settings" <<EOF
didDisplayedVersion=@Data($(printf '"999.0.0"' | base64))
notificationAuthorizationStatus="denied"
EOF
}

# A JSON value as the settings file keeps it in a data value.
json_data() { printf '@Data(%s)' "$(printf '%s' "$1" | base64 -w0)"; }

fail() {
    echo "FAIL: $*"
    echo "--- on screen"
    screen 2>&1 || true
    echo "--- program output"
    tail -n 40 "$work/out.log" 2>/dev/null || true
    xwd -root -silent >"$work/screen.xwd" 2>/dev/null &&
        cp "$work/screen.xwd" "/tmp/brisalo-$e2e_name.xwd" &&
        echo "screenshot: /tmp/brisalo-$e2e_name.xwd"
    exit 1
}

# Polls until the command succeeds, for up to e2e_wait_seconds.
wait_until() {
    local deadline=$((SECONDS + e2e_wait_seconds))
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
# A visible window of the program other than the main window.
other_window() {
    local id
    for id in $(visible); do
        [ "$id" = "$main" ] || { echo "$id"; return 0; }
    done
    return 1
}
is_gone() { ! visible | grep -x "$1" >/dev/null; }
# True when window $1 has the keyboard focus.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
press() { xdotool windowfocus --sync "$1" && xdotool key --clearmodifiers "$2"; }

# With e2e_rows set, only that many rows of each table (for long lists).
screen() { "$dump_tool" "$pid" ${e2e_rows:+"$e2e_rows"}; }
# The rows of the item table, their cells joined with " | ", without places.
rows() { screen | sed -n 's/^ *row: \(.*\) @ .*$/\1/p'; }
# Cell $1 (counted from 1) of every row.
cells() { rows | cut -d'|' -f"$1" | sed 's/^ *//; s/ *$//'; }
names() { cells "$name_column"; }
names_are() { [ "$(names | tr '\n' ' ')" = "$1 " ]; }
status_is() { screen | grep -q "^ *label \[$1\]"; }
# The centre of the row whose name is $1, and of the title of column $1.
row_at() { screen | awk -v c="$name_column" -F' [|] ' '/^ *row: / { sub(/^ *row: /, ""); n = $c; sub(/ @ .*/, "", n); if (n == name) { sub(/.* @ /, ""); print; exit } }' name="$1"; }
column_at() { screen | sed -n "s/^ *column: $1 @ \(.*\)\$/\1/p" | head -n1; }
# Which cell of a row holds column $1.
column_number() { screen | grep '^ *column: ' | grep -n "^ *column: $1 @\|^ *column: $1\$" | cut -d: -f1; }
click_at() { xdotool mousemove $1 click 1; }
# True when the program's window of role $1 (frame, dialog) takes the keys.
is_active() { screen | grep -q "^ *$1 \[.*\] {active}"; }

# Starts the program and waits for its empty main window.
start_app() {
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
    name_column=$(column_number 変更前)
    [ -n "$name_column" ] || fail "no column of the names"
}

# Opens a window with key $1 in the main window; prints the new window.
# Pressed again until it opens: the key may reach the program before it has
# taken the focus.
open_with_key() {
    local deadline=$((SECONDS + e2e_wait_seconds)) id= tries
    while [ -z "$id" ]; do
        [ $SECONDS -lt $deadline ] || return 1
        press "$main" "$1" >/dev/null || true
        for tries in $(seq 10); do
            id=$(other_window) && break
            sleep 0.1
        done
    done
    echo "$id"
}

# Opens the panel with Ctrl+O, types the text and presses Return.
add_through_panel() {
    local panel
    panel=$(open_with_key ctrl+o) || fail "Ctrl+O opened no panel"
    # The location field has the focus as the panel opens; the keys go there
    # once the panel has the X focus and the program has made it its active
    # window.
    xdotool windowfocus --sync "$panel"
    wait_until has_focus "$panel" || fail "the panel did not take the focus"
    wait_until is_active dialog || fail "the panel did not become the active window"
    xdotool type --delay 5 "$1"
    xdotool key Return
    wait_until is_gone "$panel" || fail "the panel stayed open after typing $1"
}

# Quits with Ctrl+Q in the main window and expects a clean exit.
quit_app() {
    local deadline=$((SECONDS + e2e_wait_seconds)) tries
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "still running after Ctrl+Q"
        press "$main" ctrl+q || true
        for tries in $(seq 10); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    wait "$pid" || fail "exit status $?"
}
