#!/usr/bin/python3
"""A stand-in for the desktop's settings portal, on the session bus it is started on.

Owns org.freedesktop.portal.Desktop and serves org.freedesktop.portal.Settings at
/org/freedesktop/portal/desktop: ReadOne and Read (the older call, whose value comes wrapped in
one more variant) answer for the namespace org.freedesktop.appearance. Prints "ready" once the
name is owned, then takes one command a line on standard input:

    set KEY VALUE        the setting becomes the number VALUE; SettingChanged is sent
    set-string KEY TEXT  the same with a text where a number belongs
    quit

    mock_portal.py [--mode normal|silent|strings|read-only] [--color-scheme N] [--contrast N]
                   [--reduced-motion N]

--mode silent takes the calls and never answers; strings answers every setting with a text;
read-only has no ReadOne, only Read. A setting given no value is not found.
"""
import argparse
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.Settings"
NAMESPACE = "org.freedesktop.appearance"


class NotFound(dbus.exceptions.DBusException):
    _dbus_error_name = "org.freedesktop.portal.Error.NotFound"


class UnknownMethod(dbus.exceptions.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.UnknownMethod"


class Settings(dbus.service.Object):
    def __init__(self, bus, mode, values):
        super().__init__(bus, PATH)
        self.mode = mode
        self.values = values
        self.held = []  # calls a silent portal never answers

    def value(self, key, wraps):
        value = self.values[key]
        if isinstance(value, str):
            return dbus.String(value, variant_level=wraps)
        return dbus.UInt32(value, variant_level=wraps)

    def answer(self, namespace, key, wraps, ok, fail):
        if self.mode == "silent":
            self.held.append((ok, fail))
        elif namespace != NAMESPACE or key not in self.values:
            fail(NotFound(f"{namespace} {key} is not known"))
        else:
            ok(self.value(key, wraps))

    @dbus.service.method(IFACE, in_signature="ss", out_signature="v",
                         async_callbacks=("ok", "fail"))
    def ReadOne(self, namespace, key, ok, fail):
        if self.mode == "read-only":
            fail(UnknownMethod("No such method ReadOne"))
            return
        self.answer(namespace, key, 1, ok, fail)

    @dbus.service.method(IFACE, in_signature="ss", out_signature="v",
                         async_callbacks=("ok", "fail"))
    def Read(self, namespace, key, ok, fail):
        self.answer(namespace, key, 2, ok, fail)

    @dbus.service.signal(IFACE, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="normal",
                        choices=["normal", "silent", "strings", "read-only"])
    for key in ("color-scheme", "contrast", "reduced-motion"):
        parser.add_argument("--" + key, type=int)
    args = parser.parse_args()
    values = {}
    for key in ("color-scheme", "contrast", "reduced-motion"):
        given = getattr(args, key.replace("-", "_"))
        if given is not None:
            values[key] = str(given) if args.mode == "strings" else given

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    settings = Settings(bus, args.mode, values)
    loop = GLib.MainLoop()

    def command(channel, condition):
        line = sys.stdin.readline()
        if not line or line.strip() == "quit":
            loop.quit()
            return False
        words = line.split()
        if len(words) == 3 and words[0] in ("set", "set-string"):
            key = words[1]
            settings.values[key] = int(words[2]) if words[0] == "set" else words[2]
            settings.SettingChanged(NAMESPACE, key, settings.value(key, 1))
            print("sent", key, flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    # Owned after the object is exported, so a caller that sees the name finds the object.
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()
