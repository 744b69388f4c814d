#!/usr/bin/python3
# Drops files on an X window as a file manager does, by the XDND protocol (version 5): enter,
# position, drop, and the file list handed over as text/uri-list when the target asks for it.
# Usage: xdnd_drop.py WINDOW_ID X Y FILE...   (X, Y: root coordinates over the window)
# Exits 0 when the target said it finished with the drop and took it, 1 otherwise.
import os
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event


def main():
    target_id = int(sys.argv[1], 0)
    x, y = int(sys.argv[2]), int(sys.argv[3])
    files = sys.argv[4:]
    # A name's own bytes, percent-encoded: any name a file system holds, UTF-8 or not.
    uris = "".join("file://" + urllib.parse.quote(os.fsencode(f)) + "\r\n" for f in files).encode()

    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    target = d.create_resource_object("window", target_id)
    uri_list = atom("text/uri-list")
    selection = atom("XdndSelection")
    source.set_selection_owner(selection, X.CurrentTime)

    # The window that carries XdndAware: the target or one of its ancestors.
    aware = atom("XdndAware")
    w = target
    while w.get_full_property(aware, X.AnyPropertyType) is None:
        parent = w.query_tree().parent
        if not parent or parent.id == root.id:
            print("no window there takes drops", file=sys.stderr)
            return 1
        w = parent
    target = w

    def send(name, data):
        ev = event.ClientMessage(window=target, client_type=atom(name), data=(32, data))
        target.send_event(ev, event_mask=0)
        d.flush()

    send("XdndEnter", [source.id, 5 << 24, uri_list, 0, 0])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])
    dropped = False
    deadline = time.time() + 5
    while time.time() < deadline:
        while d.pending_events():
            ev = d.next_event()
            if ev.type == X.ClientMessage and ev.client_type == atom("XdndStatus") and not dropped:
                if not ev.data[1][1] & 1:
                    print("the window does not take these files", file=sys.stderr)
                    return 1
                send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
                dropped = True
            elif ev.type == X.SelectionRequest:
                ev.requestor.change_property(ev.property, ev.target, 8, uris)
                reply = event.SelectionNotify(time=ev.time, requestor=ev.requestor, selection=ev.selection,
                                              target=ev.target, property=ev.property)
                ev.requestor.send_event(reply, event_mask=0)
                d.flush()
            elif ev.type == X.ClientMessage and ev.client_type == atom("XdndFinished"):
                return 0 if ev.data[1][1] & 1 else 1
        time.sleep(0.01)
    print("the window did not finish the drop", file=sys.stderr)
    return 1


sys.exit(main())
