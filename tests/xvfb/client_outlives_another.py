#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Exits 0 when a client that is still connecting to the display keeps its
connection while another client comes and goes, 1 when the server drops it.

A program or a window manager starting while a check's X tool (xdotool,
import, a probe) connects and leaves is such a client: an X server that
resets when its last client leaves also closes the connections still being
set up, and the starting program loses its display.

  client_outlives_another.py        (uses $DISPLAY, a local display :N)
"""
import ctypes
import ctypes.util
import os
import socket
import struct
import sys
import time


def main():
    display = os.environ.get("DISPLAY", "")
    if not display.startswith(":"):
        sys.exit("DISPLAY must name a local display (:N)")
    number = display[1:].split(".")[0]
    # Connected, its setup not yet sent: as a client slow to start under load.
    starting = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    starting.connect(f"/tmp/.X11-unix/X{number}")
    # Another client, the only one set up, opens the display and leaves.
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    other = xlib.XOpenDisplay(None)
    if not other:
        sys.exit("cannot open the display")
    xlib.XCloseDisplay(other)
    time.sleep(0.3)
    # The first client now sends its setup (little-endian, protocol 11.0,
    # no authorization) and must be accepted.
    starting.settimeout(5)
    try:
        starting.sendall(b"l\0" + struct.pack("<HHHH", 11, 0, 0, 0) + b"\0\0")
        reply = starting.recv(8)
    except OSError as error:
        print(f"the starting client lost its connection: {error}", file=sys.stderr)
        sys.exit(1)
    if reply[:1] != b"\x01":
        print("the starting client was refused" if reply else "the starting client's connection was closed",
              file=sys.stderr)
        sys.exit(1)
    sys.exit(0)


if __name__ == "__main__":
    main()
