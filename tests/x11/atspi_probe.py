#!/usr/bin/python3
# An AT-SPI client for test_accessibility: it reads one command a line on
# its standard input (JSON) and answers each with one line of JSON, reading
# the accessible tree of one application the way a screen reader does.
#
#   {"cmd": "app", "name": N, "timeout": MS}     waits for the application N
#   {"cmd": "tree"}                               every object of every window
#   {"cmd": "do", "role": R, "name": N, "action": A, "modal": B}
#   {"cmd": "text", "role": R, "name": N}         the object's text
#   {"cmd": "edit", "role": R, "name": N, "text": T}  sets an editable text
#   {"cmd": "await", "window": N, "timeout": MS}  waits for a window
#   {"cmd": "event", "type": T, "role": R, "contains": S, "timeout": MS}
#                                                 waits for an event seen
#                                                 since the last "events"
#   {"cmd": "events", "ms": MS}                   the events seen since the
#                                                 last "events" and in the
#                                                 next MS (50), forgotten
#   {"cmd": "find", "role": R, "prefix": P}       names of showing objects
#
# The events are listened to from the start, before the application comes,
# so that it knows a client wants them.
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

EVENT_TYPES = [
    "object:text-changed:insert",
    "object:property-change:accessible-name",
    "object:property-change:accessible-value",
    "object:state-changed:sensitive",
]

events = []
app = None


def on_event(event):
    try:
        source = event.source
        events.append({
            "type": event.type,
            "role": source.getRoleName() if source else "",
            "name": source.name if source else "",
            "data": str(event.any_data) if event.any_data is not None else "",
        })
    except Exception as error:  # a source gone meanwhile
        events.append({"type": event.type, "role": "", "name": "", "data": "", "error": str(error)})


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.005)


def node_info(obj, window):
    states = [pyatspi.stateToString(s) for s in obj.getState().getStates()]
    try:
        action = obj.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    return {
        "window": window,
        "role": obj.getRoleName(),
        "name": obj.name or "",
        "description": obj.description or "",
        "states": states,
        "actions": actions,
    }


def walk(obj, window, out):
    out.append(node_info(obj, window))
    for child in obj:
        if child is not None:
            walk(child, window, out)


def windows():
    return [w for w in app if w is not None] if app else []


def find(role, name=None, prefix=None):
    def visit(obj):
        if obj.getRoleName() == role and (
            (name is not None and obj.name == name) or (prefix is not None and (obj.name or "").startswith(prefix))
        ):
            state = obj.getState()
            if state.contains(pyatspi.STATE_SHOWING) or role in ("menu item", "dialog", "frame"):
                yield obj
        for child in obj:
            if child is not None:
                yield from visit(child)

    for window in windows():
        yield from visit(window)


def handle(request):
    global app
    cmd = request["cmd"]
    if cmd == "app":
        end = time.monotonic() + request.get("timeout", 10000) / 1000
        while time.monotonic() < end:
            desktop = pyatspi.Registry.getDesktop(0)
            for candidate in desktop:
                if candidate is not None and candidate.name == request["name"] and candidate.childCount > 0:
                    app = candidate
                    return {"ok": True}
            pump(0.05)
        return {"ok": False, "error": "no application " + request["name"]}
    if cmd == "tree":
        out = []
        for window in windows():
            # A window that has just come may not answer for all its objects
            # yet; one that closed meanwhile never will, and is left out.
            for _ in range(40):
                nodes = []
                try:
                    walk(window, window.name or "", nodes)
                except Exception:
                    pump(0.05)
                    continue
                out.extend(nodes)
                break
        return {"ok": True, "nodes": out}
    if cmd == "await":
        end = time.monotonic() + request.get("timeout", 10000) / 1000
        while time.monotonic() < end:
            # There, and answering for every object in it.
            for w in windows():
                if w.name == request["window"]:
                    try:
                        walk(w, w.name, [])
                        return {"ok": True}
                    except Exception:
                        pass
            pump(0.05)
        return {"ok": False, "error": "no window " + request["window"]}
    if cmd == "do":
        for obj in find(request["role"], name=request["name"]):
            action = obj.queryAction()
            for i in range(action.nActions):
                if action.getName(i) == request["action"]:
                    if not request.get("modal"):
                        return {"ok": bool(action.doAction(i))}
                    # An action that opens a modal box answers only when
                    # the box closes: the call is not waited for.
                    Atspi.set_timeout(300, -1)
                    try:
                        action.doAction(i)
                    except Exception:
                        pass
                    finally:
                        Atspi.set_timeout(-1, -1)
                    return {"ok": True}
            return {"ok": False, "error": "no action " + request["action"]}
        return {"ok": False, "error": "no object " + request["name"]}
    if cmd == "text":
        for obj in find(request["role"], name=request["name"]):
            text = obj.queryText()
            return {"ok": True, "text": text.getText(0, -1)}
        return {"ok": False, "error": "no object " + request["name"]}
    if cmd == "edit":
        for obj in find(request["role"], name=request["name"]):
            return {"ok": bool(obj.queryEditableText().setTextContents(request["text"]))}
        return {"ok": False, "error": "no object " + request["name"]}
    if cmd == "find":
        return {"ok": True, "names": [o.name for o in find(request["role"], prefix=request["prefix"])]}
    if cmd == "event":
        end = time.monotonic() + request.get("timeout", 10000) / 1000
        while True:
            for event in events:
                if event["type"] == request["type"] and event["role"] == request.get("role", event["role"]) \
                        and request.get("contains", "") in event["data"] + "\n" + event["name"]:
                    return {"ok": True, "event": event}
            if time.monotonic() >= end:
                return {"ok": False, "error": "no such event", "events": events[-20:]}
            pump(0.02)
    if cmd == "events":
        pump(request.get("ms", 50) / 1000)
        drained = list(events)
        events.clear()
        return {"ok": True, "events": drained}
    return {"ok": False, "error": "unknown command " + cmd}


def main():
    try:
        # Reaching the desktop needs the accessibility bus and its registry.
        pyatspi.Registry.getDesktop(0).childCount
        for event_type in EVENT_TYPES:
            pyatspi.Registry.registerEventListener(on_event, event_type)
    except Exception as error:
        print(json.dumps({"ok": False, "ready": False, "error": str(error)}), flush=True)
        return
    print(json.dumps({"ok": True, "ready": True}), flush=True)
    for line in sys.stdin:
        if not line.strip():
            continue
        try:
            answer = handle(json.loads(line))
        except Exception as error:
            answer = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
        print(json.dumps(answer, ensure_ascii=False), flush=True)


if __name__ == "__main__":
    main()
