#!/usr/bin/python3
"""What a screen reader sees of the program on the AT-SPI desktop, and the
buses the tests put in the place of a desktop's.

  at_client.py tree                      the program's tree, one node a line
  at_client.py extents ROLE              "x y width height" on the screen of its first ROLE
  at_client.py click TEXT                its action on the first node named or described TEXT
  at_client.py wait present|absent SECS  until the program is listed or not
  at_client.py listen SECS [KEY...]      its events while xdotool presses the keys
                                         (or runs "COMMAND ARG...": "mousemove X Y")
  at_client.py keys SECS TAKEN [KEY...]  the keys the registry offers a reader's
                                         listener meanwhile, "press|NAME"; it takes
                                         those named in TAKEN ("Escape,Down")
  at_client.py keys-stall SECS            a reader's key listener that takes SECS to
                                         answer each key
  at_client.py relations ROLE NAME       "relation|role|name" of the first ROLE named NAME
  at_client.py fake-status ADDRESS       org.a11y.Bus saying assistive technology
                                         listens on the bus at ADDRESS
  at_client.py silent PATH               a socket that takes connections and
                                         never answers
"""
import os
import socket
import subprocess
import sys
import time

APP = "Tolvenar"


def program():
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP:
            return app
    return None


def line(node):
    """role|name|text|value min max|states|description"""
    import pyatspi
    text = value = ""
    try:
        text = node.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    try:
        v = node.queryValue()
        value = "%g %g %g" % (v.currentValue, v.minimumValue, v.maximumValue)
    except NotImplementedError:
        pass
    states = ",".join(sorted(pyatspi.stateToString(s) for s in node.getState().getStates()))
    fields = [node.getRoleName(), node.name, text, value, states, node.description]
    return "|".join(f.replace("\n", "\\n") for f in fields)


def tree():
    app = program()
    if app is None:
        return 1

    def walk(node, depth):
        print("  " * depth + line(node))
        for child in node:
            walk(child, depth + 1)

    walk(app, 0)
    return 0


def extents(role):
    import pyatspi
    app = program()
    found = app and pyatspi.findDescendant(app, lambda n: n.getRoleName() == role)
    if not found:
        return 1
    box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(box.x, box.y, box.width, box.height)
    return 0


def click(text):
    import pyatspi
    app = program()
    found = app and pyatspi.findDescendant(app, lambda n: text in (n.name, n.description))
    if not found:
        return 1
    action = found.queryAction()
    return 0 if action.nActions == 1 and action.getName(0) == "click" and action.doAction(0) else 1


def wait(what, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if (program() is not None) == (what == "present"):
            return 0
        time.sleep(0.1)
    return 1


def listen(seconds, keys):
    import pyatspi
    from gi.repository import GLib

    kinds = ["window:create", "window:activate", "object:state-changed:checked",
             "object:state-changed:focused", "object:state-changed:showing",
             "object:property-change:accessible-value", "object:text-changed"]

    def heard(event):
        """type|role|name|detail1, and the value or the text changed"""
        try:
            if event.host_application is None or event.host_application.name != APP:
                return
            source = event.source
            fields = [event.type, source.getRoleName(), source.name, str(event.detail1)]
            if event.type.startswith("object:text-changed"):
                fields.append(str(event.any_data))
            elif event.type == "object:property-change:accessible-value":
                fields.append("%g" % source.queryValue().currentValue)
            print("|".join(f.replace("\n", "\\n") for f in fields), flush=True)
        except Exception:  # a node gone meanwhile says nothing
            pass

    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard, kind)
    print("listening", file=sys.stderr, flush=True)  # the registry knows of us now
    press(keys)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    return 0


def press(keys):
    """xdotool presses each key (or runs each "COMMAND ARG..."), from 0.7 s, 0.5 s apart"""
    from gi.repository import GLib
    for i, key in enumerate(keys):
        command = ["xdotool"] + (key.split() if " " in key else ["key", key])
        GLib.timeout_add(700 + 500 * i, lambda c=command: subprocess.call(c) and False)


def listen_to_keys(heard):
    import pyatspi
    pyatspi.Registry.registerKeystrokeListener(
        heard, mask=list(pyatspi.allModifiers()),
        kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
        synchronous=True, preemptive=True)
    print("listening", file=sys.stderr, flush=True)


def keys(seconds, taken, presses):
    import pyatspi
    from gi.repository import GLib
    taken = set(filter(None, taken.split(",")))

    def heard(event):
        kind = "press" if event.type == pyatspi.KEY_PRESSED_EVENT else "release"
        print("%s|%s" % (kind, event.event_string), flush=True)
        return event.event_string in taken

    listen_to_keys(heard)
    press(presses)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    return 0


def keys_stall(seconds):
    import pyatspi

    def heard(event):
        time.sleep(seconds)
        return False

    listen_to_keys(heard)
    pyatspi.Registry.start()
    return 0


def relations(role, name):
    import pyatspi
    app = program()
    found = app and pyatspi.findDescendant(
        app, lambda n: n.getRoleName() == role and n.name == name)
    if not found:
        return 1
    for relation in found.getRelationSet():
        for i in range(relation.getNTargets()):
            target = relation.getTarget(i)
            kind = pyatspi.relationToString(relation.getRelationType()).lower().replace(" ", "-")
            print("%s|%s|%s" % (kind, target.getRoleName(), target.name))
    return 0


def fake_status(address):
    from gi.repository import Gio, GLib
    xml = """<node>
      <interface name="org.a11y.Bus">
        <method name="GetAddress"><arg type="s" direction="out"/></method>
      </interface>
      <interface name="org.a11y.Status">
        <property name="IsEnabled" type="b" access="read"/>
        <property name="ScreenReaderEnabled" type="b" access="read"/>
      </interface></node>"""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant("(s)", (address,)))

    def get(connection, sender, path, interface, name):
        return GLib.Variant("b", True)

    for interface in Gio.DBusNodeInfo.new_for_xml(xml).interfaces:
        bus.register_object("/org/a11y/bus", interface, call, get, None)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "RequestName", GLib.Variant("(su)", ("org.a11y.Bus", 4)), None,
                  Gio.DBusCallFlags.NONE, -1, None)
    print("ready", flush=True)
    GLib.MainLoop().run()


def silent(path):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(8)
    print("ready", flush=True)
    taken = []
    while True:
        connection, _ = server.accept()
        taken.append(connection)  # held open, never answered


def main(argv):
    command = argv[1]
    if command == "tree":
        return tree()
    if command == "extents":
        return extents(argv[2])
    if command == "click":
        return click(argv[2])
    if command == "wait":
        return wait(argv[2], float(argv[3]))
    if command == "listen":
        return listen(float(argv[2]), argv[3:])
    if command == "keys":
        return keys(float(argv[2]), argv[3], argv[4:])
    if command == "keys-stall":
        return keys_stall(float(argv[2]))
    if command == "relations":
        return relations(argv[2], argv[3])
    if command == "fake-status":
        return fake_status(argv[2])
    if command == "silent":
        return silent(argv[2])
    print("unknown command " + command, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
