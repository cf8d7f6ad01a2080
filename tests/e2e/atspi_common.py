# What the accessibility probes share: starting the accessibility bus and the program under it,
# ending both, and walking the accessibility tree by role.
import os
import subprocess


# Runs probe(pyatspi, pid, env) against the program started from argv on a fresh accessibility
# bus; prints a skip line when the accessibility interface is not installed.
def run_probe(argv, probe):
    try:
        import pyatspi
    except ImportError:
        print("skip|python3-pyatspi is not installed")
        return
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.access(launcher, os.X_OK):
        print("skip|at-spi2-core is not installed")
        return
    bus = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        probe(pyatspi, program.pid, env)
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
        bus.terminate()
        bus.wait()


# Every node of the role below node (node itself included).
def find_all(node, role, found=None, depth=0):
    if found is None:
        found = []
    if node is None or depth > 30:
        return found
    try:
        if node.getRoleName() == role:
            found.append(node)
        for i in range(node.childCount):
            find_all(node.getChildAtIndex(i), role, found, depth + 1)
    except Exception:
        pass
    return found
