#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need. Run as root it
# installs what is missing; otherwise it prints the apt-get line and stops.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkgconf
  qt6-base-dev qt6-base-dev-tools libgl-dev
  zlib1g-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n
)
if [[ "${KELP_FUZZ_DEPS:-0}" == 1 ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [[ "${KELP_BENCH_DEPS:-0}" == 1 ]]; then
  packages+=(time unrtf pandoc gzip libreoffice-writer-nogui)
fi
# Printing against a real print system: CUPS with a PDF queue, and poppler to read the PDF.
if [[ "${KELP_PRINT_DEPS:-0}" == 1 ]]; then
  packages+=(cups cups-client printer-driver-cups-pdf poppler-utils)
fi
if [[ "${KELP_FORMAT_DEPS:-0}" == 1 ]]; then
  packages+=(clang-format)
fi
if [[ "${KELP_BROWSER_DEPS:-0}" == 1 ]]; then
  # The exported HTML site is opened in a real browser with Japanese fonts.
  packages+=(chromium fonts-ipafont-gothic)
fi
# The install test checks the installed menu entry and document types with the
# freedesktop validators.
if [[ "${KELP_DESKTOP_DEPS:-0}" == 1 ]]; then
  packages+=(desktop-file-utils libxml2-utils shared-mime-info)
fi
if [[ "${KELP_GUI_DEPS:-0}" == 1 ]]; then
  packages+=(xvfb xauth libxcb1-dev)
fi
# LibreOffice opens the RTF the writer makes (tst_rtflibreoffice, tst_exportlibreoffice).
if [[ "${KELP_OFFICE_DEPS:-0}" == 1 ]]; then
  packages+=(libreoffice-writer-nogui)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get update && apt-get install -y ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages. Run as root:" >&2
  echo "  $line" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
