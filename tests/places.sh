#!/usr/bin/env bash
# Makes (setup) and removes (cleanup) the places the save tests write to:
#   DIR/full      a 256 KiB file system, too small for a screen capture
#   DIR/readonly  a read-only file system (file permissions do not stop root)
# A place that cannot be made is left out; its tests skip with a message.
set -u
action=$1 dir=$2
case "$action" in
  setup)
    bash "$0" cleanup "$dir"
    mkdir -p "$dir/full" "$dir/readonly"
    mount -t tmpfs -o size=256k tmpfs "$dir/full" 2>/dev/null && touch "$dir/full-mounted"
    mount -t tmpfs -o ro,size=64k tmpfs "$dir/readonly" 2>/dev/null && touch "$dir/readonly-mounted"
    ;;
  cleanup)
    for m in full readonly; do
      mountpoint -q "$dir/$m" 2>/dev/null && umount "$dir/$m"
      rm -f "$dir/$m-mounted"
    done
    rm -rf "$dir"
    ;;
esac
exit 0
