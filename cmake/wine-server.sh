#!/usr/bin/env bash
# Starts the Wine server of $WINEPREFIX afresh and keeps it running until it is
# killed. Left to itself, the server shuts down a second after its last program
# ends, and a program that starts just then loses it ("wine client error:0:
# recvmsg: Connection reset by peer"): on a busy machine, a test now and then.
# Wine's own services start here too, on /dev/null: started by a test, they
# would hold its output open for as long as the server lives, and CTest would
# wait for them.
set -euo pipefail
: "${QUELMAR_WINE:?set QUELMAR_WINE to Wine (scripts/windows.sh does)}"
: "${QUELMAR_WINESERVER:?set QUELMAR_WINESERVER to the Wine server (scripts/windows.sh does)}"
"$QUELMAR_WINESERVER" -k 2>/dev/null || true
"$QUELMAR_WINESERVER" -w
"$QUELMAR_WINESERVER" -p </dev/null >/dev/null 2>&1
"$QUELMAR_WINE" cmd /c exit </dev/null >/dev/null 2>&1
