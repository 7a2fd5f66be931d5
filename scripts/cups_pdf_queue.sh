#!/usr/bin/env bash
# Makes sure a CUPS scheduler runs with the PDF queue that the print test
# prints through: starts cupsd directly when none answers (CI has no
# systemd) and adds the cups-pdf queue when it is missing. cups-pdf writes
# what the queue prints into the PDF folder of the user who printed.
# Without root, or without CUPS, it says why and leaves the test to skip.
set -euo pipefail
queue="${ANKETER_CUPS_QUEUE:-AnketerPDF}"

if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
    echo "cups_pdf_queue: CUPS is not installed; the print test will skip" >&2
    exit 0
fi
# lpstat -r succeeds either way; its words tell.
running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! running; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "cups_pdf_queue: no CUPS scheduler, and only root starts one here" >&2
        exit 0
    fi
    # In the foreground, detached: the daemon mode's fork fails in some
    # containers.
    mkdir -p /run/cups
    setsid cupsd -f </dev/null >/dev/null 2>&1 &
    for _ in $(seq 100); do
        running && break
        sleep 0.1
    done
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
    if [ ! -r "$ppd" ]; then
        echo "cups_pdf_queue: printer-driver-cups-pdf is not installed" >&2
        exit 0
    fi
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd"
    cupsenable "$queue"
    cupsaccept "$queue"
fi
lpstat -p "$queue"
