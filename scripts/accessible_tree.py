#!/usr/bin/python3
"""Prints what a screen reader sees of a running Anketer window over AT-SPI.

A developer's tool, not part of the build or the tests. Run the program with
accessibility on, on a display with a session bus, for example:

    Xvfb :99 & export DISPLAY=:99
    dbus-run-session -- sh -c 'QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/app/anketer &
        sleep 3; scripts/accessible_tree.py --page 4'

--page N presses the N-th page tab through AT-SPI first (as a screen reader
would) and prints that page only; without it the whole window is printed.
Needs python3-pyatspi and at-spi2-core.
"""

import argparse
import sys
import time

import pyatspi

STATES = {
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_SELECTED: "selected",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_EXPANDABLE: "expandable",
}


def describe(node):
    role = node.getRoleName()
    name = node.name or ""
    parts = [role, repr(name)]
    if node.description and node.description != name:
        parts.append("description=" + repr(node.description))
    states = node.getState()
    if not states.contains(pyatspi.STATE_SENSITIVE):
        parts.append("disabled")
    parts += [word for state, word in STATES.items() if states.contains(state)]
    try:
        text = node.queryText()
        value = text.getText(0, text.characterCount)
        if value and value != name:
            parts.append("text=" + repr(value))
    except NotImplementedError:
        pass
    try:
        value = node.queryValue()
        parts.append("value=%g" % value.currentValue)
    except NotImplementedError:
        pass
    for relation in node.getRelationSet():
        kind = pyatspi.relationToString(relation.getRelationType())
        targets = [relation.getTarget(i).name for i in range(relation.getNTargets())]
        parts.append("%s %s" % (kind.lower(), targets))
    return " ".join(parts)


def walk(node, depth, out, only_showing):
    if only_showing and not node.getState().contains(pyatspi.STATE_SHOWING):
        return
    out.append("  " * depth + describe(node))
    for child in node:
        if child is not None:
            walk(child, depth + 1, out, only_showing)


def find(node, predicate):
    if predicate(node):
        return node
    for child in node:
        if child is not None:
            found = find(child, predicate)
            if found:
                return found
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", type=int, help="press this page tab (1 to 8) and print it")
    parser.add_argument("--app", default="anketer")
    args = parser.parse_args()

    desktop = pyatspi.Registry.getDesktop(0)
    app = next((a for a in desktop if a is not None and a.name == args.app), None)
    if app is None:
        sys.exit("no application %r on the accessibility bus" % args.app)
    if args.page is None:
        out = []
        walk(app, 0, out, only_showing=False)
        print("\n".join(out))
        return
    tabs = find(app, lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
    tab = tabs.getChildAtIndex(args.page - 1)
    action = tab.queryAction()
    action.doAction(0)
    time.sleep(0.5)
    out = ["page tab list: " + ", ".join(describe(t) for t in tabs)]
    walk(tab, 0, out, only_showing=True)
    print("\n".join(out))


if __name__ == "__main__":
    main()
