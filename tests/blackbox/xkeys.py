"""Key presses for a program on an X display, as a person types them: the X
test extension (libXtst, through ctypes; no X module for Python needed)
fakes the key events, and the keyboard focus is set on the program's main
window first, so no window manager is needed."""
import ctypes
import ctypes.util
import time

Window = ctypes.c_ulong


def _library(name, soname):
    path = ctypes.util.find_library(name) or soname
    try:
        return ctypes.CDLL(path)
    except OSError:
        return None


class Keyboard:
    """Opens the display; press() sends combinations such as "Control_L+e"
    (X key names joined by "+") to the window whose title starts with a
    given text."""

    def __init__(self, display):
        self.x11 = _library("X11", "libX11.so.6")
        self.xtst = _library("Xtst", "libXtst.so.6")
        self.dpy = None
        if self.x11 is None or self.xtst is None:
            return
        x, t = self.x11, self.xtst
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = Window
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window),
                                 ctypes.POINTER(Window), ctypes.POINTER(ctypes.POINTER(Window)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_ulong]
        self.dpy = x.XOpenDisplay(display.encode())

    def usable(self):
        return self.dpy is not None

    def find_window(self, title_start):
        """The first top-level window whose title starts with the text, or None."""
        x = self.x11
        root, parent = Window(), Window()
        children = ctypes.POINTER(Window)()
        n = ctypes.c_uint()
        if not x.XQueryTree(self.dpy, x.XDefaultRootWindow(self.dpy), ctypes.byref(root),
                            ctypes.byref(parent), ctypes.byref(children), ctypes.byref(n)):
            return None
        found = None
        for i in range(n.value):
            name = ctypes.c_char_p()
            if x.XFetchName(self.dpy, children[i], ctypes.byref(name)) and name.value:
                title = name.value.decode("latin-1")
                x.XFree(name)
                if found is None and title.startswith(title_start):
                    found = children[i]
        if children:
            x.XFree(children)
        return found

    def press(self, window, combo):
        """Focuses the window and types the combination."""
        x, t = self.x11, self.xtst
        # RevertToPointerRoot = 1, CurrentTime = 0.
        x.XSetInputFocus(self.dpy, window, 1, 0)
        x.XSync(self.dpy, 0)
        time.sleep(0.1)
        codes = [x.XKeysymToKeycode(self.dpy, x.XStringToKeysym(k.encode()))
                 for k in combo.split("+")]
        if 0 in codes:
            raise AssertionError("no key on the display's keyboard for %r" % combo)
        for c in codes:
            t.XTestFakeKeyEvent(self.dpy, c, 1, 0)
        for c in reversed(codes):
            t.XTestFakeKeyEvent(self.dpy, c, 0, 0)
        x.XFlush(self.dpy)

    def close(self):
        if self.dpy:
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None
