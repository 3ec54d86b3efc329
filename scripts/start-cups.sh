#!/usr/bin/env bash
# Starts the print system for the printing tests and adds the PDF queue they print on.
# Safe to run again: a running scheduler and an existing queue are left as they are.
# Without CUPS installed, or when not root and no scheduler runs, it says so and exits 0:
# the printing tests then report themselves skipped.
set -uo pipefail
queue=${KELP_PDF_QUEUE:-KelpPDF}

if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "start-cups: CUPS is not installed (KELP_PRINT_DEPS=1 scripts/setup.sh)" >&2
  exit 0
fi

running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

if ! running; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "start-cups: the CUPS scheduler is not running and only root can start it" >&2
    exit 0
  fi
  # Without systemd (containers, CI) cupsd puts itself in the background.
  cupsd
  for _ in $(seq 50); do
    running && break
    sleep 0.2
  done
  if ! running; then
    echo "start-cups: cupsd did not start" >&2
    exit 0
  fi
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "start-cups: no queue $queue, and only root can add it" >&2
    exit 0
  fi
  driver=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ {print $1; exit}')
  if [[ -z "$driver" ]]; then
    echo "start-cups: no cups-pdf driver (printer-driver-cups-pdf)" >&2
    exit 0
  fi
  lpadmin -p "$queue" -E -v cups-pdf:/ -m "$driver"
  cupsenable "$queue" 2>/dev/null || true
  cupsaccept "$queue" 2>/dev/null || true
fi
lpstat -p "$queue"
