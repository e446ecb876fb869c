#!/usr/bin/env bash
# Runs a test program on an 8-bit palette display of its own (see with_display.sh).
# Usage: with_8bit_display.sh program [arguments]
exec bash "$(dirname "$0")/with_display.sh" 8 "$@"
