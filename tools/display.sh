#!/usr/bin/env bash
# Sourced by the scripts that need a virtual display of their own.
#   start_display WxHxDEPTH   starts Xvfb on a free display number and waits until it answers:
#                             sets `display` (":N") and `xvfb` (its process), or says what did
#                             not come and returns 1. Xvfb picks the number itself and writes it
#                             once it is ready: a number picked here could be taken by another
#                             server between the look and the start. It listens on an abstract
#                             socket only, no file in /tmp/.X11-unix: a server that is still
#                             ending holds its number until it is gone, and never removes the
#                             socket file of a new server that took the same number (that
#                             display then took no more programs: Wine's desktop and ImageMagick
#                             failed to open it). It never resets: by default an X server resets
#                             itself when its last client leaves (the check below is such a
#                             client), and drops a client that connects during the reset, which
#                             a loaded machine makes long enough to hit ("unable to open X
#                             server" from the next program).
start_display() {
  local numbered
  numbered=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -nolisten unix -noreset 3>"$numbered" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$numbered" ] && break; sleep 0.1; done
  display=":$(head -n1 "$numbered")"
  rm -f "$numbered"
  [ "$display" != ":" ] || { echo "a virtual display of $1 did not start within 10 s" >&2; return 1; }
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "the virtual display $display ($1) did not answer within 5 s" >&2
  return 1
}

#   stop_display              ends the display that start_display started and waits until its
#                             server is gone (5 s at most, then it is killed), so that the next
#                             display of the script starts on a machine without it.
stop_display() {
  [ -n "${xvfb:-}" ] || return 0
  kill "$xvfb" 2>/dev/null || true
  for _ in $(seq 50); do
    { [ -e "/proc/$xvfb" ] && ! grep -q '^State:.*Z' "/proc/$xvfb/status" 2>/dev/null; } || break
    sleep 0.1
  done
  if [ -e "/proc/$xvfb" ] && ! grep -q '^State:.*Z' "/proc/$xvfb/status" 2>/dev/null; then
    echo "the virtual display $display did not end within 5 s: killed" >&2
    kill -9 "$xvfb" 2>/dev/null || true
  fi
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}
