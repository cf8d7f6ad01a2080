#!/usr/bin/python3
# Reads the window of a running lumadex through the accessibility interface (AT-SPI), the way a
# screen reader does, and operates its menus from the keyboard. Runs inside its own D-Bus session
# (dbus-run-session) on the display in DISPLAY. Usage: atspi_probe.py PROGRAM [ARGUMENTS...]
# Prints one fact per line, fields separated by "|":
#   list|NAME|TEXT            a drop-down list: its name and the text it exposes (its chosen entry)
#   menu|NAME|KEYS            a menu of the menu bar and its key binding
#   item|MENU|NAME|KEYS       an item of that menu
#   opened|MENU|NAME          after Alt and the menu's letter: the menu shows; NAME is the window
#                             that its item's letter opened
#   skip|REASON               the probe cannot run here
#   missing|REASON            the program's window could not be read
import subprocess
import sys
import time

from atspi_common import find_all, run_probe


def main():
    run_probe(sys.argv[1:], lambda pyatspi, pid, env: probe(pyatspi, pid))


def find_application(pyatspi, pid, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            try:
                if application is not None and application.get_process_id() == pid and \
                        find_all(application, "combo box"):
                    return application
            except Exception:
                pass
        time.sleep(0.2)
    return None


# The items of a menu of the menu bar (the menu item itself left out).
def items_of(menu):
    return [item for item in find_all(menu, "menu item") if item != menu]


def key_binding(node):
    try:
        action = node.queryAction()
        return ";".join(action.getKeyBinding(i) for i in range(action.nActions) if action.getKeyBinding(i))
    except Exception:
        return ""


def showing(pyatspi, node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def wait_for(condition, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return None


def xdotool(*args):
    return subprocess.run(["/usr/bin/xdotool"] + list(args), capture_output=True, text=True, timeout=30)


def probe(pyatspi, pid):
    application = find_application(pyatspi, pid)
    if application is None:
        print("missing|the program did not appear on the accessibility bus")
        return
    for box in find_all(application, "combo box"):
        try:
            text = box.queryText().getText(0, -1)
        except NotImplementedError:
            text = "(no text)"
        print("list|%s|%s" % (box.name, text))
    bars = find_all(application, "menu bar")
    if not bars:
        return
    menus = []
    for i in range(bars[0].childCount):
        menu = bars[0].getChildAtIndex(i)
        menus.append(menu)
        print("menu|%s|%s" % (menu.name, key_binding(menu)))
        for item in items_of(menu):
            print("item|%s|%s|%s" % (menu.name, item.name, key_binding(item)))
    # Alt and the letter of the last menu (Help) opens it, the letter of its last item (About)
    # opens that item's window.
    window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(pid)).stdout.split()
    if not window:
        return
    xdotool("windowfocus", "--sync", window[0])
    menu = menus[-1]
    items = items_of(menu)
    menu_keys = key_binding(menu)
    item_keys = key_binding(items[-1]) if items else ""
    if not menu_keys or not item_keys:
        return
    xdotool("key", "--clearmodifiers", menu_keys.split(";")[0].replace("Alt+", "alt+").lower())
    if not wait_for(lambda: any(showing(pyatspi, m) for m in find_all(menu, "popup menu"))):
        print("opened|%s|" % menu.name)
        return
    xdotool("key", "--clearmodifiers", item_keys.split(";")[0].split("+")[-1].lower())
    opened = wait_for(lambda: [d.name for d in find_all(application, "dialog") if showing(pyatspi, d)])
    print("opened|%s|%s" % (menu.name, opened[0] if opened else ""))


if __name__ == "__main__":
    main()
    sys.stdout.flush()
