"""What an assistive tool sees of lumiset over AT-SPI; run with the system's python3 (pyatspi).

  tree                    the application's accessible tree, one object a line
  set <role> <name> <v>   sets the value of the object through the Value interface
  do <role> <name>        does the object's first action
  focus <keys> <n>        types the keys (xdotool) and prints the names of the first n objects
                          that take the focus
  opens <keys> <name> <t> types the keys and prints the window named <name> (* for any) whose
                          description holds <t> as it is activated, with what a screen reader
                          reads of it then: its description and its labels; keys of the form
                          "run:<command>" run the command instead
  selects <keys> <n>      types the keys and prints the first n items that a list's selection
                          or active descendant moves to
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "lumiset"
STATES = [
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_SENSITIVE, "sensitive"),
    (pyatspi.STATE_SHOWING, "showing"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"),
    (pyatspi.STATE_ACTIVE, "active"),
]


def application():
    # The registry learns of the application a moment after its window shows.
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP:
                return app
        time.sleep(0.1)
    sys.exit("no accessible application named %s" % APP)


def describe(obj):
    line = "%s %r" % (obj.getRoleName(), obj.name)
    if obj.description:
        line += " description=%r" % obj.description
    try:
        value = obj.queryValue()
        line += " value=%g [%g..%g]" % (value.currentValue, value.minimumValue,
                                        value.maximumValue)
    except NotImplementedError:
        pass
    try:
        action = obj.queryAction()
        line += " action=%s" % ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    try:
        text = obj.queryText()
        line += " text=%r" % text.getText(0, -1)
    except NotImplementedError:
        pass
    states = obj.getState()
    shown = [name for state, name in STATES if states.contains(state)]
    if shown:
        line += " (" + " ".join(shown) + ")"
    return line


def print_tree(obj, depth=0):
    print("  " * depth + describe(obj))
    for child in obj:
        # Hidden pages' controls are in the tree too; the test reads what shows.
        if child is not None and child.getState().contains(pyatspi.STATE_SHOWING):
            print_tree(child, depth + 1)


def find(role, name):
    found = pyatspi.findDescendant(
        application(), lambda o: o.getRoleName() == role and o.name == name)
    if found is None:
        sys.exit("no %s named %r" % (role, name))
    return found


def focus(keys, count):
    names = []

    def heard(event):
        if event.detail1 == 1 and event.source is not None:
            names.append("%s %r" % (event.source.getRoleName(), event.source.name))
            if len(names) == count:
                pyatspi.Registry.stop()

    def type_keys():
        subprocess.run(["xdotool", "key", "--delay", "150"] + keys.split(), check=True)
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    application()
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    GLib.timeout_add(500, type_keys)
    GLib.timeout_add(20000, give_up)
    pyatspi.Registry.start()
    print("\n".join(names))


def listen(event_types, keys, heard):
    """Types the keys and hands each event to heard until it answers True or 20 s pass."""
    application()

    def hear(event):
        if heard(event):
            pyatspi.Registry.stop()

    def type_keys():
        if keys.startswith("run:"):
            subprocess.run(keys[4:], shell=True, check=True)
        else:
            subprocess.run(["xdotool", "key", "--delay", "150"] + keys.split(), check=True)
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    for event_type in event_types:
        pyatspi.Registry.registerEventListener(hear, event_type)
    GLib.timeout_add(500, type_keys)
    GLib.timeout_add(20000, give_up)
    pyatspi.Registry.start()


def opens(keys, name, text):
    found = []

    def heard(event):
        source = event.source
        if source is None or name not in ("*", source.name) or text not in source.description:
            return False
        # What a screen reader reads at this moment, before anything else happens.
        lines = []

        def walk(obj, depth):
            lines.append("  " * depth + describe(obj))
            for child in obj:
                if child is not None:
                    walk(child, depth + 1)

        walk(source, 0)
        found.append("\n".join(lines))
        return True

    listen(["window:activate"], keys, heard)
    if not found:
        sys.exit("no window named %r was activated" % name)
    print(found[0])


def selects(keys, count):
    moves = []

    def heard(event):
        if event.type.startswith("object:active-descendant-changed"):
            item = event.any_data
        else:
            item = None
            try:
                selection = event.source.querySelection()
                if selection.nSelectedChildren > 0:
                    item = selection.getSelectedChild(0)
            except NotImplementedError:
                return False
        if item is not None:
            line = "%s %s %r" % (event.type.split(":")[1], item.getRoleName(), item.name)
            if item.getState().contains(pyatspi.STATE_SELECTED):
                line += " (selected)"
            moves.append(line)
        return len(moves) >= count

    listen(["object:active-descendant-changed", "object:selection-changed"], keys, heard)
    print("\n".join(moves))


def main():
    command = sys.argv[1]
    if command == "tree":
        print_tree(application())
    elif command == "set":
        find(sys.argv[2], sys.argv[3]).queryValue().currentValue = float(sys.argv[4])
    elif command == "do":
        find(sys.argv[2], sys.argv[3]).queryAction().doAction(0)
    elif command == "focus":
        focus(sys.argv[2], int(sys.argv[3]))
    elif command == "opens":
        opens(sys.argv[2], sys.argv[3], sys.argv[4])
    elif command == "selects":
        selects(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit("unknown command " + command)


main()
