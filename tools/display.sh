#!/usr/bin/env bash
# Sourced by the scripts that need a virtual display of their own.
#   start_display WxHxDEPTH   starts Xvfb on a free display number and waits until it answers:
#                             sets `display` (":N") and `xvfb` (its process), or says what did
#                             not come and returns 1. Xvfb picks the number itself and writes it
#                             once it is ready: a number picked here could be taken by another
#                             server between the look and the start.
start_display() {
  local numbered
  numbered=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$numbered" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$numbered" ] && break; sleep 0.1; done
  display=":$(head -n1 "$numbered")"
  rm -f "$numbered"
  [ "$display" != ":" ] || { echo "a virtual display of $1 did not start within 10 s" >&2; return 1; }
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "the virtual display $display ($1) did not answer within 5 s" >&2
  return 1
}
