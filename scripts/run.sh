#!/usr/bin/env bash
# Sets up (Debian packages), builds and starts Kelpwood on the document given, if any:
#   scripts/run.sh [DOCUMENT]
# Without a display, run it under a virtual X server: xvfb-run -a scripts/run.sh DOCUMENT
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen* ]]; then
  cat >&2 <<'MSG'
Kelpwood is a desktop program and this session has no display ($DISPLAY and
$WAYLAND_DISPLAY are empty). Run it under a virtual X server instead:
  KELP_GUI_DEPS=1 scripts/setup.sh          # installs xvfb and xauth (as root)
  xvfb-run -a scripts/run.sh [DOCUMENT]
and look at it with a screenshot, e.g. `import -window root shot.png` (imagemagick).
MSG
  exit 2
fi

"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target kelpwood
exec "$root/build/src/app/kelpwood" "$@"
