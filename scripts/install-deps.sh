#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run Brisalo.
# Idempotent: does nothing when everything is already present.
# When another program is using the package manager (automatic updates in a
# new machine's first minutes, say), waits for it to finish: at most
# BRISALO_APT_WAIT seconds in all (600 unless set).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-svg-dev qt6-image-formats-plugins libqt6svg6 qt6-qpa-plugins
  libgl-dev libvulkan-dev libxkbcommon-dev libxcb1-dev
  libicu-dev libexiv2-dev
  fonts-noto-cjk
  qt6-webengine-dev qt6-translations-l10n
  dbus dbus-x11 xvfb xauth xdotool x11-apps x11-utils imagemagick openbox
  at-spi2-core # the accessibility bus the end-to-end tests read the windows through
  bindfs # the run's tests on a FUSE mount
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: run as root (or install sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
  SUDO="sudo"
fi

wait_limit="${BRISALO_APT_WAIT:-600}"
if ! [[ "$wait_limit" =~ ^[0-9]+$ ]]; then
  echo "install-deps.sh: BRISALO_APT_WAIT must be a number of seconds, not \"$wait_limit\"" >&2
  exit 1
fi
if [ "$wait_limit" -ge 120 ] && [ $((wait_limit % 60)) -eq 0 ]; then
  wait_text="$((wait_limit / 60)) minutes"
else
  wait_text="$wait_limit seconds"
fi
waited=0 # seconds spent waiting so far
said_waiting=false

# The locks apt and dpkg take while they work: dpkg's own two (install), the
# package lists (update) and the downloaded archives.
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# Prints "process PID (NAME) holds LOCK" for the first of the locks
# another process holds, nothing when all are free. apt and dpkg lock with
# fcntl, which flock(1) cannot see; /proc/locks lists every lock the kernel
# holds (POSIX, open file description and flock), by device and inode.
busy_lock() {
  [ -r /proc/locks ] || return 0
  local lock major minor inode pid name
  for lock in "${locks[@]}"; do
    read -r major minor inode < <(stat -c '%Hd %Ld %i' "$lock" 2>/dev/null) || continue
    # "1: POSIX  ADVISORY  WRITE 1234 fe:00:408225 0 EOF"; lines with "->"
    # are processes waiting for a lock, not holding it.
    pid=$(awk -v id="$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")" \
      '$2 != "->" && $6 == id { print $5; exit }' /proc/locks)
    [ -n "$pid" ] || continue
    name=$(cat "/proc/$pid/comm" 2>/dev/null || true)
    if [ "$pid" -gt 0 ] && [ -n "$name" ]; then
      echo "process $pid ($name) holds $lock"
    else
      echo "another process holds $lock"
    fi
    return 0
  done
}

# Says once that the script waits, and why; fails when the time is up.
wait_a_moment() {
  local why="$1"
  if [ "$waited" -ge "$wait_limit" ]; then
    echo "install-deps.sh: the package manager is still busy after $wait_text: $why." \
      "Nothing was installed; run this again once it is done, or set BRISALO_APT_WAIT" \
      "to the seconds to wait." >&2
    exit 1
  fi
  if ! $said_waiting; then
    echo "install-deps.sh: the package manager is busy: $why; waiting for it to finish," \
      "up to $wait_text (BRISALO_APT_WAIT sets the seconds)..." >&2
    said_waiting=true
  fi
  sleep 2
  waited=$((waited + 2))
}

# Runs apt-get with the given arguments once no other program is using the
# package manager. apt waits for dpkg's locks itself (DPkg::Lock::Timeout)
# should another program take them just before it; a lock of the lists or
# archives taken then fails it at once, and it runs again after the wait (the
# time such a failed try took counts as waiting). Its error output is kept
# back until it is known not to be such a failure.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
apt_get() {
  local status holder started
  while :; do
    while holder=$(busy_lock) && [ -n "$holder" ]; do
      wait_a_moment "$holder"
    done
    status=0
    started=$SECONDS
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get \
      -o DPkg::Lock::Timeout="$((waited < wait_limit ? wait_limit - waited : 0))" \
      "$@" 2>"$errors" || status=$?
    if [ "$status" -ne 0 ] && grep -qF -e /var/lib/apt/lists/lock -e /var/cache/apt/archives/lock \
      -e /var/lib/dpkg/lock "$errors"; then
      waited=$((waited + SECONDS - started))
      holder=$(busy_lock)
      wait_a_moment "${holder:-$(grep -m1 -F /lock "$errors" | sed 's/^E: //; s/\.$//')}"
      continue
    fi
    cat "$errors" >&2
    return "$status"
  done
}

if ! apt_get update -qq; then
  echo "install-deps.sh: the package lists could not be updated (see above); nothing was installed" >&2
  exit 1
fi
if ! apt_get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps.sh: installing these packages failed (see above): ${missing[*]}" >&2
  exit 1
fi
