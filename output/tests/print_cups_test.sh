#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the start-up status report through a private CUPS scheduler and
# checks what became of the job, reading it back from the spool.
#
#   print_cups_test.sh CASE PRINT_PROGRAM
#
#   accepted    the eight lines arrive, on the queue's default paper; a long
#               report goes on over several pages
#   refused     a queue rejecting jobs: its name and reason, no job; once it
#               accepts again, the next print arrives
#   paused      a stopped queue: the job is taken and held, the user told so;
#               it prints once the queue is resumed
#   no-default  printers but no default: they are named and the way to choose
#               one is given; following it prints; with none left, no printer
#   no-printer  no scheduler at all: the print service is not running, no hang
#   stopped     a scheduler that has stopped: the same, with the remedy
#   no-answer   a scheduler that takes connections but never answers (paused
#               with SIGSTOP): a bounded wait with the window repainting, then
#               a message that says so; once it runs again, the next print arrives
#   ghost-default  a default (PRINTER, or Default in ~/.cups/lpoptions) naming a
#               queue that is gone: which default, where it is set, that it is gone
#   paused-during  a queue paused while the job is sent: the paused notice, and
#               a long printer message in lines that a message box can hold
#   killed      the scheduler killed once the job exists: a reason to act on
#   no-library  STUB_DIR PROGRAM: neither program is linked with libcups;
#               with the libcups.so.2 of STUB_DIR, which lacks every function,
#               first on the library path: no printer, no crash
#
# The scheduler runs from a temporary folder with its own socket, so a
# system cupsd is never touched. Exit 77 when the test cannot run here.
set -uo pipefail

SKIP=77
case_name=${1:?usage: print_cups_test.sh CASE PRINT_PROGRAM}
program=${2:?usage: print_cups_test.sh CASE PRINT_PROGRAM}

skip() {
    echo "SKIPPED: $*"
    exit "$SKIP"
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

command -v timeout >/dev/null || skip "timeout is not installed"

cupsd_tool="$(dirname "${BASH_SOURCE[0]}")/../../tests/support/private_cupsd.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-cups.XXXXXX") || fail "no temporary folder"
cleanup() {
    "$cupsd_tool" stop "$work/cups"
    rm -rf "$work"
}
trap cleanup EXIT

# Keep the client side private too: no user default, no inherited queue, and
# the client's own settings folder (root's lpoptions would go to /etc/cups).
mkdir -p "$work/home" "$work/client"
export HOME="$work/home"
export CUPS_SERVERROOT="$work/client"
unset PRINTER LPDEST
export QT_QPA_PLATFORM=offscreen

NO_PRINTER="No printer is installed. Add a printer in your system settings, then print again."
NOT_RUNNING="The print service is not running, so no printer can be reached. Nothing was printed.

Start the print service (CUPS) in your system settings, or with the command sudo systemctl start cups, then print again."
# A print that would outlast this has hung.
PRINT_LIMIT=60
REPORT=(
    "Acid-Base Status Report"
    "pH = 7.4"
    "[H+] = 40 nmol/L"
    "[HCO3] = 24. mmol/L"
    "pCO2 = 40. mmHg"
    ""
    "Analysis Report"
    "Normal acid base balance"
)

# Runs the print program; sets rc, out (standard output) and err (standard
# error, carriage returns dropped).
print_report() {
    timeout "$PRINT_LIMIT" "$program" "$@" >"$work/out" 2>"$work/err"
    rc=$?
    out=$(tr -d '\r' <"$work/out")
    err=$(tr -d '\r' <"$work/err" | grep -v '^QStandardPaths:')
    [[ $rc -eq 124 ]] && fail "the print program hung"
    return 0
}

start_cups() {
    for tool in pdftotext pdfinfo; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    local settings
    settings=$("$cupsd_tool" start "$work/cups" 2>"$work/cupsd.err")
    local status=$?
    [[ $status -eq 77 ]] && skip "$(cat "$work/cupsd.err")"
    [[ $status -eq 0 ]] || fail "$(cat "$work/cupsd.err")"
    while IFS='=' read -r key value; do
        case "$key" in
            CUPS_SERVER) export CUPS_SERVER="$value" ;;
            QUEUE) queue=$value ;;
            SPOOL) spool=$value ;;
        esac
    done <<<"$settings"
}

admin() {
    local result
    result=$("$cupsd_tool" run "$work/cups" "$@" 2>&1) || fail "$*: $result"
}

# Runs CMD.. against the scheduler, as a shell command for print_report --at-step.
admin_command() { printf '%q ' "$cupsd_tool" run "$work/cups" "$@"; }

completed() { "$cupsd_tool" jobs "$work/cups" "${1:-$queue}" | wc -l; }

# Every job the scheduler knows, finished or not.
all_jobs() {
    "$cupsd_tool" run "$work/cups" lpstat -W all -o 2>/dev/null | sed -e '/^[[:space:]]*$/d'
}

wait_completed() {
    local count=$1 on=${2:-$queue}
    for _ in $(seq 100); do
        [[ $(completed "$on") -ge $count ]] && return 0
        sleep 0.1
    done
    fail "expected $count completed job(s) on $on, got $(completed "$on"): $(all_jobs)"
}

# The newest document in the spool holds the report, line for line.
expect_report_printed() {
    mapfile -t docs < <("$cupsd_tool" documents "$work/cups")
    ((${#docs[@]} > 0)) || fail "no job document in the spool: $(ls "$spool")"
    document=${docs[-1]}
    local page
    page=$("$cupsd_tool" text "$document" 2>&1) || fail "$page"
    mapfile -t got <<<"$page"
    if [[ "${got[*]@Q}" != "${REPORT[*]@Q}" ]]; then
        printf 'got:\n' >&2
        printf '  [%s]\n' "${got[@]}" >&2
        fail "the printed lines differ"
    fi
}

expect_contains() {
    local what=$1 text=$2 part
    shift 2
    for part in "$@"; do
        grep -qF -- "$part" <<<"$text" || fail "$what lacks '$part': $text"
    done
}

case "$case_name" in
    accepted)
        start_cups
        # The page follows the queue's default paper, not a size of our own.
        admin lpadmin -p "$queue" -o media-default=na_letter_8.5x11in
        print_report
        [[ $rc -eq 0 && -z "$out" ]] || fail "the print program failed ($rc): $out $err"
        wait_completed 1
        expect_report_printed
        size=$(pdfinfo "$document" 2>/dev/null | awk -F': *' '/^Page size:/ {print $2}')
        [[ "$size" == "612 x 792 pts (letter)" ]] ||
            fail "the page is '$size', not the queue's default Letter"

        # A report longer than a page goes on over as many pages as it needs.
        print_report --long
        [[ $rc -eq 0 ]] || fail "the long print failed ($rc): $out $err"
        wait_completed 2
        mapfile -t docs < <("$cupsd_tool" documents "$work/cups")
        long=${docs[-1]}
        pages=$(pdfinfo "$long" 2>/dev/null | awk '/^Pages:/ {print $2}')
        [[ "${pages:-0}" -ge 2 ]] || fail "150 lines fit on ${pages:-0} page(s)"
        numbered=$(pdftotext "$long" - | tr -d '\f' | grep -E '^Line [0-9]+$' | tr '\n' ' ')
        [[ "$numbered" == "$(seq -f 'Line %g' -s ' ' 150) " ]] ||
            fail "the long report lost or reordered lines"

        # A picture (the acid-base map's) goes out as one page of its own.
        printf '%s\n' '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">' \
            '<rect x="10" y="10" width="380" height="280" fill="none" stroke="black"/>' \
            '<text x="40" y="150" font-size="24">Acid-base picture</text></svg>' >"$work/picture.svg"
        print_report --picture "$work/picture.svg"
        [[ $rc -eq 0 ]] || fail "the picture print failed ($rc): $out $err"
        wait_completed 3
        mapfile -t docs < <("$cupsd_tool" documents "$work/cups")
        picture=${docs[-1]}
        [[ "$(pdfinfo "$picture" 2>/dev/null | awk '/^Pages:/ {print $2}')" == 1 ]] ||
            fail "the picture is not on one page"
        # Its frame spans the page's width, its shape kept: ink in the upper
        # part of the page, none in the lowest quarter.
        pdftoppm -r 20 -gray -singlefile "$picture" "$work/picture" ||
            fail "the printed picture cannot be drawn"
        ink=$(python3 - "$work/picture.pgm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
rows = [pixels[r * width:(r + 1) * width] for r in range(height)]
dark = lambda row: sum(1 for v in row if v < 128)
columns = {c for r in rows for c, v in enumerate(r) if v < 128}
print(sum(dark(r) for r in rows[: height // 2]), sum(dark(r) for r in rows[3 * height // 4:]),
      (max(columns) - min(columns)) * 100 // width if columns else 0)
PY
)
        read -r upper lowest span <<<"$ink"
        ((upper > 0 && lowest == 0 && span >= 70)) ||
            fail "the printed picture is not the picture drawn to the page's width (ink $ink)"
        echo "OK: the report in ${#got[@]} lines on Letter; a long one over $pages pages; a picture on one page"
        ;;

    refused)
        start_cups
        admin cupsreject -r "closed for maintenance" "$queue"
        print_report
        [[ $rc -eq 2 ]] || fail "a refused job passed for printed ($rc): $out $err"
        expect_contains "the message" "$err" "The printer \"$queue\" did not accept the report" \
            "closed for maintenance" "Nothing was printed."
        refusal=$err
        [[ -z "$(all_jobs)" ]] || fail "a refused report left a job: $(all_jobs)"

        # Nothing sticks: once the queue accepts jobs, the next print arrives.
        admin cupsaccept "$queue"
        print_report
        [[ $rc -eq 0 && -z "$err" ]] || fail "the print after cupsaccept failed ($rc): $err"
        wait_completed 1
        expect_report_printed
        echo "OK: refused with \"$refusal\"; printed once accepted"
        ;;

    paused)
        start_cups
        admin cupsdisable -r "paper jam" "$queue"
        print_report
        [[ $rc -eq 3 && -z "$err" ]] ||
            fail "expected the held-job notice (exit 3), got $rc: $out $err"
        expect_contains "the notice" "$out" "The printer \"$queue\" is paused." \
            "waits in its queue and prints when the printer is resumed" "paper jam"
        jobs=$(all_jobs)
        [[ $(wc -l <<<"$jobs") -eq 1 && -n "$jobs" && $(completed) -eq 0 ]] ||
            fail "expected one held job, got: '$jobs' ($(completed) completed)"

        # The held job prints once the queue is resumed.
        admin cupsenable "$queue"
        wait_completed 1
        expect_report_printed
        echo "OK: held with \"$out\"; printed once resumed"
        ;;

    no-default)
        start_cups
        admin lpadmin -p ward -E -v file:///dev/null
        admin lpadmin -p lab -E -v file:///dev/null
        # Taking the default queue away leaves printers but no default.
        admin lpadmin -x "$queue"
        print_report
        [[ $rc -eq 2 ]] || fail "expected exit 2 with no default printer, got $rc: $out $err"
        [[ "$err" != *"No printer is installed"* ]] ||
            fail "no default was told as no printer: $err"
        expect_contains "the message" "$err" "No printer is set as the default." \
            "Installed printers: lab, ward." "lpoptions -d NAME"
        advice=$err

        # The advice works: a user default chosen with lpoptions is printed on.
        lpoptions -d ward >/dev/null 2>"$work/lpoptions.err" ||
            fail "lpoptions -d ward: $(cat "$work/lpoptions.err")"
        print_report
        [[ $rc -eq 0 && -z "$err" ]] || fail "printing on the chosen default failed ($rc): $err"
        wait_completed 1 ward
        expect_report_printed

        # With every printer gone there is no printer at all.
        admin lpadmin -x ward
        admin lpadmin -x lab
        print_report
        [[ $rc -eq 2 && "$err" == "$NO_PRINTER" ]] ||
            fail "with no printer left, expected '$NO_PRINTER' (exit 2), got $rc: $err"
        echo "OK: \"$advice\"; printed on the chosen one; \"$err\" once the printers are gone"
        ;;

    no-printer)
        # A socket path where nothing listens: no scheduler runs.
        export CUPS_SERVER="$work/nothing.sock"
        print_report
        [[ $rc -eq 2 && "$err" == "$NOT_RUNNING" ]] ||
            fail "expected '$NOT_RUNNING' (exit 2) with no scheduler, got $rc: $err"
        echo "OK: $err"
        ;;

    stopped)
        start_cups
        "$cupsd_tool" stop "$work/cups"
        print_report
        [[ $rc -eq 2 && "$err" == "$NOT_RUNNING" ]] ||
            fail "a stopped scheduler: expected '$NOT_RUNNING' (exit 2), got $rc: $err"
        echo "OK: $err"
        ;;

    no-answer)
        start_cups
        pid=$("$cupsd_tool" pid "$work/cups") || fail "no scheduler pid"
        kill -STOP "$pid" || fail "cannot pause the scheduler"
        # Waiting minutes would be a freeze; a few seconds is the bound.
        PRINT_LIMIT=30 print_report --repaints "$work/repaints"
        kill -CONT "$pid"
        [[ $rc -eq 2 ]] || fail "a scheduler that does not answer: exit $rc: $out $err"
        expect_contains "the message" "$err" "The print service does not answer" \
            "Nothing was printed." "then print again."
        [[ "$err" != *"No printer is installed"* ]] || fail "told as no printer: $err"
        repaints=$(cat "$work/repaints" 2>/dev/null)
        [[ "${repaints:-0}" -gt 0 ]] || fail "the window did not repaint while the job waited"
        silence=$err

        # Nothing sticks: once the scheduler runs again, the next print arrives.
        print_report
        [[ $rc -eq 0 && -z "$err" ]] || fail "the print after the scheduler resumed failed ($rc): $err"
        wait_completed 1
        expect_report_printed
        echo "OK: \"$silence\" after $repaints repaints; printed once it answered"
        ;;

    ghost-default)
        start_cups
        # The variable names a queue that is not there.
        PRINTER=ghost print_report
        [[ $rc -eq 2 ]] || fail "PRINTER=ghost: exit $rc: $out $err"
        expect_contains "the message" "$err" "The default printer is set to \"ghost\"" \
            "environment variable PRINTER" "is gone" "Installed printers: $queue." "Unset PRINTER"
        by_variable=$err

        # The same default kept by lpoptions -d, named with its file.
        mkdir -p "$HOME/.cups"
        echo "Default ghost" >"$HOME/.cups/lpoptions"
        print_report
        [[ $rc -eq 2 ]] || fail "Default ghost in lpoptions: exit $rc: $out $err"
        expect_contains "the message" "$err" "The default printer is set to \"ghost\"" \
            "$HOME/.cups/lpoptions" "is gone" "lpoptions -d $queue"

        # The variable wins over lpoptions, and the message says which counts.
        PRINTER=phantom print_report
        expect_contains "the message" "$err" "\"phantom\"" "environment variable PRINTER"
        [[ "$err" != *lpoptions\ -d\ NAME* ]] || fail "the variable's default told as lpoptions': $err"

        # A default naming an installed queue prints there.
        echo "Default $queue" >"$HOME/.cups/lpoptions"
        print_report
        [[ $rc -eq 0 && -z "$err" ]] || fail "printing on an installed default failed ($rc): $err"
        wait_completed 1
        echo "OK: \"$by_variable\""
        ;;

    paused-during)
        start_cups
        # Paused once the job exists: the state that counts is the one after the job.
        print_report --at-step created "$(admin_command cupsdisable -r "paper jam" "$queue")"
        [[ $rc -eq 3 && -z "$err" ]] ||
            fail "paused during the job: expected the held-job notice (exit 3), got $rc: $out $err"
        expect_contains "the notice" "$out" "The printer \"$queue\" is paused." "paper jam"
        admin cupsenable "$queue"
        wait_completed 1

        # A long message, one word of it longer than a line, comes in lines.
        long="$(printf 'x%.0s' $(seq 150)) and the rest of what the printer says"
        admin cupsdisable -r "$long" "$queue"
        print_report
        [[ $rc -eq 3 ]] || fail "expected the held-job notice (exit 3), got $rc: $out $err"
        widest=$(tr ' ' '\n' <<<"$out" | awk '{ if (length($0) > w) w = length($0) } END { print w }')
        ((widest <= 62)) || fail "a run of $widest characters in the notice cannot wrap: $out"
        [[ "$(tr -d '\n' <<<"$out")" == *"$(tr -d ' ' <<<"$long")"* || 
           "$(tr -d '\n ' <<<"$out")" == *"$(tr -d ' ' <<<"$long")"* ]] ||
            fail "the printer's message lost characters: $out"
        echo "OK: \"$(head -1 <<<"$out")\" ..."
        ;;

    killed)
        start_cups
        pid=$("$cupsd_tool" pid "$work/cups") || fail "no scheduler pid"
        print_report --at-step created "kill -9 $pid"
        [[ $rc -eq 2 ]] || fail "the scheduler killed during the job: exit $rc: $out $err"
        expect_contains "the message" "$err" \
            "The print service stopped while the report was being sent." \
            "sudo systemctl start cups"
        [[ "$err" != *"Invalid argument"* ]] || fail "no reason a user can act on: $err"
        echo "OK: $err"
        ;;

    no-library)
        stub_dir=${3:?usage: print_cups_test.sh no-library PRINT_PROGRAM STUB_DIR PROGRAM}
        main_program=${4:?usage: print_cups_test.sh no-library PRINT_PROGRAM STUB_DIR PROGRAM}
        command -v ldd >/dev/null || skip "ldd is not installed"
        # The library is loaded when a report is printed, not at start.
        for binary in "$program" "$main_program"; do
            needed=$(ldd "$binary" 2>&1) || fail "ldd $binary: $needed"
            [[ "$needed" != *libcups* ]] || fail "$binary is linked with libcups: $needed"
        done
        [[ -e "$stub_dir/libcups.so.2" ]] || fail "no stub library in $stub_dir"
        LD_LIBRARY_PATH="$stub_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" print_report
        [[ $rc -eq 2 && "$err" == "$NO_PRINTER" ]] ||
            fail "with a libcups lacking its functions, expected '$NO_PRINTER' (exit 2), got $rc: $err"
        echo "OK: no libcups at start; \"$err\" with a library lacking its functions"
        ;;

    *) fail "unknown case: $case_name" ;;
esac
exit 0
