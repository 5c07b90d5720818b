# SPDX-License-Identifier: GPL-3.0-or-later
"""The private X server and, optionally, a window manager, seen through python3-xlib."""

import os
import subprocess
import time

from harness.processes import Processes
from harness.steps import StepFailed, wait_for


class XServer:
    def __init__(self, procs, workdir, size="1280x1024"):
        """Starts Xvfb with one screen of `size` pixels and makes it DISPLAY."""
        read_end, write_end = os.pipe()
        self.process = procs.start(
            "Xvfb",
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24",
             "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(workdir, f"xvfb-{size}.log"), "wb"))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        os.set_blocking(read_end, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise StepFailed("Xvfb did not report its display number")
            try:
                chunk = os.read(read_end, 64)
                if not chunk:
                    break
                number += chunk
            except BlockingIOError:
                time.sleep(0.02)
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.name
        from Xlib import X, display as xdisplay, error as xerror
        self.X = X
        self.errors = (xerror.XError,)
        self.display = xdisplay.Display(self.name)
        self.root = self.display.screen().root
        self.atom_pid = self.display.intern_atom("_NET_WM_PID")
        self.atom_name = self.display.intern_atom("_NET_WM_NAME")
        self.atom_utf8 = self.display.intern_atom("UTF8_STRING")
        self.atom_motif = self.display.intern_atom("_MOTIF_WM_HINTS")
        self.atom_type = self.display.intern_atom("_NET_WM_WINDOW_TYPE")
        self.atom_tooltip = self.display.intern_atom("_NET_WM_WINDOW_TYPE_TOOLTIP")
        self.atom_clients = self.display.intern_atom("_NET_CLIENT_LIST")
        self.atom_extents = self.display.intern_atom("_NET_FRAME_EXTENTS")
        self.atom_allowed = self.display.intern_atom("_NET_WM_ALLOWED_ACTIONS")
        self.atom_wm_check = self.display.intern_atom("_NET_SUPPORTING_WM_CHECK")
        self.atom_protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.atom_delete = self.display.intern_atom("WM_DELETE_WINDOW")
        self.managed = False  # a window manager frames the windows
        self.window_manager = None

    def start_window_manager(self, procs, name, workdir):
        """Starts the window manager and waits until it manages the screen."""
        home = os.path.join(workdir, "wm-home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.window_manager = procs.start(
            name, [name, "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(workdir, f"{name}-{self.name[1:]}.log"), "wb"))
        wait_for(f"{name} to manage the screen", lambda: self.root.get_full_property(
            self.atom_wm_check, self.X.AnyPropertyType) is not None, timeout=15, interval=0.05)
        self.managed = True

    def top_levels(self):
        # Under a window manager the root's children are its frames; the
        # program's own windows are in its client list.
        if not self.managed:
            return self.root.query_tree().children
        clients = self.root.get_full_property(self.atom_clients, self.X.AnyPropertyType)
        if clients is None:
            return []
        return [self.display.create_resource_object("window", wid) for wid in clients.value]

    def work_area(self):
        """The screen's available area (x, y, w, h): the window manager's work
        area, or the whole screen without one."""
        area = self.root.get_full_property(self.display.intern_atom("_NET_WORKAREA"),
                                           self.X.AnyPropertyType)
        if area is not None and len(area.value) >= 4:
            return tuple(area.value[:4])
        geometry = self.root.get_geometry()
        return (0, 0, geometry.width, geometry.height)

    def outer_frame(self, window):
        """The window with its frame on the screen: x, y, w, h."""
        left, right, top, bottom = self.frame_extents(window["window"])
        return (window["x"], window["y"], window["w"] + left + right, window["h"] + top + bottom)

    def stop(self):
        self.display.close()
        if self.window_manager is not None:
            Processes.stop(self.window_manager)
        Processes.stop(self.process)

    def frame_extents(self, window):
        """Left, right, top and bottom of the frame round the window, in pixels."""
        extents = window.get_full_property(self.atom_extents, self.X.AnyPropertyType)
        return tuple(extents.value) if extents is not None else (0, 0, 0, 0)

    def allowed_actions(self, window):
        """What the window manager lets the user do with the window, e.g. CLOSE."""
        actions = window.get_full_property(self.atom_allowed, self.X.AnyPropertyType)
        if actions is None:
            return None
        prefix = "_NET_WM_ACTION_"
        return {self.display.get_atom_name(a)[len(prefix):] for a in actions.value}

    def motif_hints(self, window):
        hints = window.get_full_property(self.atom_motif, self.X.AnyPropertyType)
        return tuple(hints.value) if hints is not None else None

    def close_box(self, window):
        """What a click on the close box does: asks the window to close."""
        from Xlib.protocol import event
        message = event.ClientMessage(window=window, client_type=self.atom_protocols,
                                      data=(32, [self.atom_delete, self.X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=0)
        self.display.flush()

    def windows(self, pid):
        """The program's mapped top-level windows: dicts of id, title, w and h of
        the inside, and x, y of the outer frame's top left corner on the screen."""
        found = []
        for window in self.top_levels():
            try:
                if window.get_attributes().map_state != self.X.IsViewable:
                    continue
                owner = window.get_full_property(self.atom_pid, self.X.AnyPropertyType)
                if owner is None or owner.value[0] != pid:
                    continue
                kind = window.get_full_property(self.atom_type, self.X.AnyPropertyType)
                if kind is not None and self.atom_tooltip in kind.value:
                    continue
                title = window.get_full_property(self.atom_name, self.atom_utf8)
                title = title.value.decode() if title is not None else (window.get_wm_name() or "")
                if isinstance(title, bytes):
                    title = title.decode()
                geometry = window.get_geometry()
                x, y = geometry.x, geometry.y
                if self.managed:
                    corner = self.root.translate_coords(window, 0, 0)
                    left, _, top, _ = self.frame_extents(window)
                    x, y = corner.x - left, corner.y - top
                found.append({"id": window.id, "title": title, "x": x, "y": y,
                              "w": geometry.width, "h": geometry.height, "window": window})
            except self.errors:
                continue  # gone while we looked
        return found

    def undecorated(self, window):
        hints = window.get_full_property(self.atom_motif, self.X.AnyPropertyType)
        # Motif hints: flags, functions, decorations, ...; bit 1 of flags says
        # the decorations field counts, and 0 there means no frame.
        return hints is not None and (hints.value[0] & 2) and hints.value[2] == 0

    def focus(self):
        return self.display.get_input_focus().focus

    def sync(self):
        self.display.sync()
