#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
#   KELP_WERROR=1   warnings are errors
#   KELP_FULL=1     also the core tests under ASan+UBSan and the fuzz targets over their seeds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
full=${KELP_FULL:-0}
[[ "$full" == 1 ]] && export KELP_FUZZ_DEPS=1
# The tests that meet real outside parts (a virtual X server for the clipboard between two
# processes, LibreOffice reading the RTF we write, a headless browser for the exported
# site, a CUPS scheduler with a PDF queue, the desktop file validators of the install
# test) find them installed; without them they report themselves skipped.
export KELP_GUI_DEPS=1 KELP_PRINT_DEPS=1 KELP_OFFICE_DEPS=1 KELP_BROWSER_DEPS=1 KELP_DESKTOP_DEPS=1
"$root/scripts/setup.sh"
# The printing tests print on a cups-pdf queue; without it they are skipped.
"$root/scripts/start-cups.sh" || true

export QT_QPA_PLATFORM=offscreen
jobs=${KELP_JOBS:-$(nproc)}

"$root/scripts/build.sh" normal
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

if [[ "$full" == 1 ]]; then
  echo "== core tests with AddressSanitizer and UndefinedBehaviorSanitizer"
  "$root/scripts/build.sh" sanitize
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -L core

  echo "== fuzz targets over their seed corpora"
  "$root/scripts/build.sh" fuzz
  "$root/fuzz/run.sh" --seeds-only
fi
