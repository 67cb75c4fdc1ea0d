#!/usr/bin/env bash
# Starts the Wine server for a whole test run, and the prefix's own processes
# with it, once and with their output in files: a server that a test started
# would hold the test's output pipe open until it quits, seconds after the
# test is done.
#   start_wine.sh LOG_FOLDER   (WINEPREFIX names the prefix)
set -euo pipefail
logs=$1
mkdir -p "$logs" "$WINEPREFIX"
# Stays up between the tests, and quits by itself ten minutes after the last
# if the run is cut short. Fails when a server already runs; that one serves.
wineserver -p600 </dev/null >"$logs/wineserver.log" 2>&1 || true
# Makes the prefix on the first run, then only starts its services.
wine wineboot </dev/null >"$logs/wineboot.log" 2>&1
echo "Wine server running for $WINEPREFIX"
