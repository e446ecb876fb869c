#!/usr/bin/env bash
# The window's life from outside: close to the notification area, the icon's clicks and
# popup menu, and the exit with its question.
source "$(dirname "$0")/lib.sh"

start_program
tray_present && fail "the program starts with an icon"
pass "started without an icon"

close_box
wait_for 5 tray_present || fail "closing the window shows no icon"
wait_for 5 eval '! main_visible' || fail "the closed window is still shown"
program_running || fail "closing the shown window ended the program"
pass "the close box sends the window to the notification area"

click_icon 1
wait_for 5 main_visible || fail "a left click on the icon does not restore the window"
pass "a left click on the icon restores the window"

# File > Exit from the shown window: to the tray again, not out.
file_exit
wait_for 5 eval '! main_visible' || fail "File > Exit left the window shown"
program_running || fail "File > Exit ended the program from the shown window"
pass "File > Exit sends the window to the notification area"

# The popup's last item is "Exit Pictorel"; No keeps everything.
popup_item exit
box=$(find_window Exit)
[ -n "$box" ] || fail "Exit Pictorel asks nothing"
answer "$box" n
wait_for 5 bash -c '! xdotool search --onlyvisible --name "^Exit$" >/dev/null 2>&1' ||
  fail "N does not answer the question"
program_running || fail "No ended the program"
tray_present || fail "No removed the icon"
main_visible && fail "No showed the window"
pass "No keeps the program in the notification area"

popup_item exit
box=$(find_window Exit)
[ -n "$box" ] || fail "the second Exit Pictorel asks nothing"
answer "$box" Return
wait_for 10 eval '! program_running' || fail "Yes left the process running"
wait_for 5 bash -c '! xdotool search --onlyvisible --name "^Wine System Tray$" >/dev/null 2>&1' ||
  fail "Yes left the icon behind"
pid=""
pass "Yes ends the program and removes the icon"
