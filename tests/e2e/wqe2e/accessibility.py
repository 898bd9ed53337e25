"""Reading the window as a screen reader does: the program's accessibility tree on the session's
accessibility bus (AT-SPI)."""


from .core import Failure, log, wait_for


def start_bus(session):
    """Starts the accessibility bus on the session bus and waits until it answers; returns the
    reader. (pyatspi is imported only then: it connects when imported.)"""
    session.spawn("at-spi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def has_owner():
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner",
                              GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                              Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]
    wait_for("the accessibility bus launcher", has_owner, timeout=20)
    log("accessibility bus is up")
    import pyatspi
    return Accessibility(pyatspi)


class Accessibility:
    """The program's accessible objects. Places are in the units the bridge gives, times `units`
    (Qt 6.4 gives device-independent pixels: with a scale such as 150 % set, `units` is the
    factor to the display's pixels, measured once the window is up).

    Scenarios name roles as "push button", "combo box", ...; they are compared by AT-SPI's role
    enum, whose display names change between releases (at-spi2-core 2.56 says "button")."""

    units = 1.0

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi

    def role(self, name):
        """AT-SPI's role enum for a role named as the scenarios name it."""
        return getattr(self.pyatspi, "ROLE_" + name.upper().replace(" ", "_"))

    def is_role(self, obj, *names):
        return obj.getRole() in [self.role(name) for name in names]

    def app(self, name="wq-drill"):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == name:
                return child
        return None

    @staticmethod
    def name(obj):
        obj.clear_cache()
        return obj.name

    def walk(self, obj, depth=0):
        yield obj, depth
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None:
                yield from self.walk(child, depth + 1)

    def find_all(self, root, role, name=None, prefix=None):
        found = []
        for obj, _ in self.walk(root):
            if not self.is_role(obj, role):
                continue
            text = self.name(obj)
            if name is not None and text != name:
                continue
            if prefix is not None and not text.startswith(prefix):
                continue
            found.append(obj)
        return found

    def find(self, root, role, name=None):
        """The one object of that role (and name); fails naming what there is otherwise."""
        found = self.find_all(root, role, name=name)
        if len(found) != 1:
            roles = sorted({(o.getRoleName(), self.name(o)) for o, _ in self.walk(root)})
            raise Failure(f"no single {role} named {name!r}; found {roles}")
        return found[0]

    def windows(self, role):
        """The program's top-level windows of a role: frame, dialog (the input box), alert."""
        app = self.app()
        if app is None:
            return []
        return [app.getChildAtIndex(i) for i in range(app.childCount)
                if self.is_role(app.getChildAtIndex(i), role)]

    def window(self, role, title):
        return next((w for w in self.windows(role) if self.name(w) == title), None)

    def labels(self, root):
        return [self.name(o) for o in self.find_all(root, "label")]

    def has_state(self, obj, state):
        obj.clear_cache()
        return obj.getState().contains(state)

    def showing(self, obj):
        return self.has_state(obj, self.pyatspi.STATE_SHOWING)

    def enabled(self, obj):
        return self.has_state(obj, self.pyatspi.STATE_ENABLED)

    def focused(self, obj):
        return self.has_state(obj, self.pyatspi.STATE_FOCUSED)

    def extents(self, obj, window_relative=False):
        kind = self.pyatspi.WINDOW_COORDS if window_relative else self.pyatspi.DESKTOP_COORDS
        box = obj.queryComponent().getExtents(kind)
        u = self.units
        return round(box.x * u), round(box.y * u), round(box.width * u), round(box.height * u)

    def text_of(self, obj):
        obj.clear_cache()
        text = obj.queryText()
        return text.getText(0, text.characterCount)
