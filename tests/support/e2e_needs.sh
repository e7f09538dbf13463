# Shared by the end-to-end scripts; sourced, not run. Each script names the
# programs and services it needs before it starts anything, and a missing one
# fails the test with a line that names the Debian package providing it
# (scripts/install-deps.sh installs them all), not with a window that never
# shows up.

e2e_needs_failed() {
    echo "FAIL: $*; scripts/install-deps.sh installs what the tests need"
    exit 1
}

# Pairs of a program and its package:
#     e2e_need_programs xdotool xdotool xwd x11-apps
e2e_need_programs() {
    local missing=()
    while [ $# -ge 2 ]; do
        command -v "$1" >/dev/null 2>&1 || missing+=("$1 (package $2)")
        shift 2
    done
    [ ${#missing[@]} -eq 0 ] || e2e_needs_failed "not installed: ${missing[*]}"
}

# What starts an X server and a session bus for a script.
e2e_need_display_and_bus() {
    e2e_need_programs xvfb-run xvfb Xvfb xvfb xauth xauth xdotool xdotool \
        dbus-run-session dbus-daemon dbus-send dbus-bin
}

# The session bus: run the script again under dbus-run-session to have one.
e2e_need_session_bus() {
    local answer
    if ! answer=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetId 2>&1); then
        e2e_needs_failed "no session bus (package dbus-daemon): $answer"
    fi
}

# The accessibility bus, through which the scripts read the windows as a
# screen reader does: the session bus starts it on demand from the service
# that at-spi2-core installs (a desktop has it; a container or a server
# install may not).
e2e_need_accessibility_bus() {
    e2e_need_session_bus
    local answer
    if ! answer=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus \
        /org/a11y/bus org.a11y.Bus.GetAddress 2>&1); then
        e2e_needs_failed "the accessibility bus (package at-spi2-core) is not available: $answer"
    fi
}
