#!/usr/bin/python3
# Operates the window's batch parts through the accessibility interface (AT-SPI), as a screen
# reader user does: a second start hands a file to the open window, the queued-files list is read
# and a file removed from it, Convert runs, and the result window is read. Runs inside its own
# D-Bus session on the display in DISPLAY. Usage: atspi_batch_probe.py PROGRAM FILE... -- EXTRA
# (the program starts with the files; EXTRA is handed over by a second start).
# Prints one fact per line, fields separated by "|":
#   input|TEXT                the input field's text (after the start, after the hand-over)
#   second|EXIT               the second start's exit code
#   rows|NAME;NAME...         the names in the queued-files list
#   count|TEXT                the list window's count after one row was removed
#   result|SUMMARY|DETAILS    the result window's counts and its details area
#   skip|REASON / missing|REASON
import subprocess
import sys
import time

from atspi_common import find_all, run_probe


def main():
    split = sys.argv.index("--")
    first, extra = sys.argv[1:split], sys.argv[split + 1:]
    run_probe(first, lambda pyatspi, pid, env: probe(pyatspi, pid, [first[0]] + extra, env))


def named(node, role, name):
    for found in find_all(node, role):
        if found.name == name:
            return found
    return None


def wait_for(condition, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            result = condition()
        except Exception:
            result = None
        if result:
            return result
        time.sleep(0.1)
    return None


def text_of(node):
    return node.queryText().getText(0, -1)


def press(node):
    node.queryAction().doAction(0)


def find_application(pyatspi, pid):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            if application is not None and application.get_process_id() == pid and \
                    named(application, "text", "Input File:"):
                return application
        return None
    return wait_for(look, 30)


def showing_dialog(pyatspi, application, name):
    dialog = named(application, "dialog", name)
    return dialog if dialog is not None and dialog.getState().contains(pyatspi.STATE_SHOWING) else None


def probe(pyatspi, pid, second, env):
    application = find_application(pyatspi, pid)
    if application is None:
        print("missing|the program did not appear on the accessibility bus")
        return
    box = named(application, "text", "Input File:")
    wait_for(lambda: "files from" in text_of(box))
    print("input|%s" % text_of(box))
    # The second start hands its file over and ends.
    handed = subprocess.run(second, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    print("second|%d" % handed.returncode)
    before = text_of(box)
    wait_for(lambda: text_of(box) != before, 5)
    print("input|%s" % text_of(box))

    press(named(application, "push button", "Queued Files..."))
    dialog = wait_for(lambda: showing_dialog(pyatspi, application, "Queued Files"))
    if dialog is None:
        print("missing|the queued-files window did not open")
        return
    table = None
    for role in ("tree table", "table", "tree", "list"):
        table = table or named(dialog, role, "Queued Files")
    if table is None:
        roles = []
        for i in range(dialog.childCount):
            roles.append(dialog.getChildAtIndex(i).getRoleName() + ":" + dialog.getChildAtIndex(i).name)
        print("missing|no list named Queued Files among " + ",".join(roles))
        return
    cells = [c for c in find_all(table, "table cell")]
    names = [c.name for c in cells if c.name.endswith(".pcx")]
    print("rows|%s" % ";".join(names))
    # The last row selected through the accessibility interface (its cell's action), then Remove.
    last = [c for c in cells if c.name == names[-1]][0]
    try:
        press(last)
    except Exception:
        table.querySelection().selectChild(cells.index(last))
    press(named(dialog, "push button", "Remove"))
    count = wait_for(lambda: [l.name for l in find_all(dialog, "label") if l.name.endswith("queued") and
                              not l.name.startswith(str(len(names)))])
    print("count|%s" % (count[0] if count else ""))
    press(named(dialog, "push button", "Close"))
    wait_for(lambda: not showing_dialog(pyatspi, application, "Queued Files"))

    press(named(application, "push button", "Convert"))
    ok = wait_for(lambda: [b for b in find_all(application, "push button") if b.name == "OK" and
                           b.getState().contains(pyatspi.STATE_ENABLED) and
                           b.getState().contains(pyatspi.STATE_SHOWING)], 60)
    if not ok:
        print("missing|the progress window did not end")
        return
    press(ok[0])
    result = wait_for(lambda: showing_dialog(pyatspi, application, "Conversion Results"))
    if result is None:
        print("result||")
        return
    summary = [l.name for l in find_all(result, "label") if l.name.startswith("Converted:")]
    details = named(result, "text", "Files that were not converted")
    print("result|%s|%s" % (summary[0] if summary else "",
                            text_of(details).replace("\n", "\\n") if details else ""))


if __name__ == "__main__":
    main()
