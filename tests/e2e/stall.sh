#!/usr/bin/env bash
# A script that stalls as scripts have stalled: it waits on a program held by a message box
# that nobody answers. Run only by tests/watchdog.sh, with a short stall limit.
source "$(dirname "$0")/lib.sh"
pass "the box comes next"
PICTOREL_TEST_LIMIT=600 wine "$program" >/dev/null 2>&1
pass "the program ended"
