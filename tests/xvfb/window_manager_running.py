#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Exits 0 once a window manager has announced itself on the display's root
window (the _NET_SUPPORTING_WM_CHECK property that managers set when they
have taken over), 1 when none has.

  window_manager_running.py        (uses $DISPLAY)
"""
import ctypes
import ctypes.util
import sys


def main():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
        ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    atom = xlib.XInternAtom(display, b"_NET_SUPPORTING_WM_CHECK", 1)
    found = False
    if atom:
        actual_type = ctypes.c_ulong()
        actual_format = ctypes.c_int()
        items = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.c_void_p()
        ANY_PROPERTY_TYPE = 0
        status = xlib.XGetWindowProperty(display, xlib.XDefaultRootWindow(display), atom, 0, 1, 0,
                                         ANY_PROPERTY_TYPE, ctypes.byref(actual_type),
                                         ctypes.byref(actual_format), ctypes.byref(items),
                                         ctypes.byref(after), ctypes.byref(data))
        found = status == 0 and items.value > 0
        if data:
            xlib.XFree(data)
    xlib.XCloseDisplay(display)
    sys.exit(0 if found else 1)


if __name__ == "__main__":
    main()
