# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's widget tree and events over AT-SPI, as a screen reader sees them."""

import contextlib
import time

from harness.steps import StepFailed, wait_for


class Accessibility:
    def __init__(self):
        import pyatspi
        from gi.repository import Atspi
        self.pyatspi = pyatspi
        self.Atspi = Atspi
        # A generous call timeout: a busy program still answers.
        with contextlib.suppress(Exception):
            Atspi.set_timeout(5000, 15000)

    def app(self, pid):
        desktop = self.pyatspi.Registry.getDesktop(0)
        with contextlib.suppress(Exception):
            desktop.clear_cache()
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                with contextlib.suppress(Exception):
                    app.set_cache_mask(self.Atspi.Cache.NONE)
                return app
        return None

    def showing(self, acc):
        return acc.getState().contains(self.pyatspi.STATE_SHOWING)

    def windows(self, pid):
        app = self.app(pid)
        if app is None:
            return []
        result = []
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and self.showing(child):
                result.append(child)
        return result

    def window(self, pid, title):
        for window in self.windows(pid):
            if window.name == title:
                return window
        return None

    def descendants(self, acc, depth=0):
        if depth > 30:
            return
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            yield child
            yield from self.descendants(child, depth + 1)

    def find(self, root, name, role=None):
        for acc in self.descendants(root):
            if acc.name == name and (role is None or acc.getRoleName() == role):
                return acc
        return None

    def get(self, root, name, role=None):
        acc = self.find(root, name, role)
        if acc is None:
            raise StepFailed(f"no control named {name!r} in window {root.name!r}")
        return acc

    @staticmethod
    def text(acc):
        return acc.queryText().getText(0, -1)

    def centre(self, acc):
        extents = acc.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2


class EventLog:
    """The AT-SPI events of the given kinds, as a screen reader hears them.

    A toolkit sends an event kind only once a listener has asked for it, so
    the log is opened before the action and read with wait()."""

    def __init__(self, a11y, *kinds):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.heard = []  # (kind, source name, source pid, data)
        self.kinds = kinds
        self.listener = a11y.Atspi.EventListener.new(self._on_event)
        for kind in kinds:
            self.listener.register(kind)
        # Let the program learn of the listener before anything happens.
        deadline = time.monotonic() + 0.5
        while time.monotonic() < deadline:
            self.pump()
            time.sleep(0.02)

    def _on_event(self, event):
        with contextlib.suppress(Exception):
            source = event.source
            data = event.any_data
            self.heard.append((event.type, source.get_name(), source.get_process_id(),
                               data if isinstance(data, str) else None))

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait(self, what, predicate, timeout=5.0, alive=None):
        """The first event that satisfies predicate(kind, name, pid, data), or None."""
        def probe():
            self.pump()
            return next((e for e in self.heard if predicate(*e)), None)
        with contextlib.suppress(StepFailed):
            return wait_for(what, probe, timeout, alive=alive)
        return None

    def close(self):
        for kind in self.kinds:
            with contextlib.suppress(Exception):
                self.listener.deregister(kind)
