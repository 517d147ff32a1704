#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Rewrite a Standard MIDI File: the small edits make_music.sh needs.

Reads any SMF (format 0 or 1, running status allowed) and always writes
explicit status bytes, so the output never relies on running status across
meta or sysex events, which FluidSynth 2.3 misreads.

  smf.py IN OUT [--format0] [--velocity F] [--program CH:PROG]...
                [--track-channel TRACK:CH]... [--copyright TEXT]

Channels are 1..16 as musicians count them; tracks count from 0.
Uses only the Python standard library.
"""

import argparse
import struct
import sys


def read_vlq(data, pos):
    value = 0
    for _ in range(4):
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos
    raise ValueError("variable-length quantity longer than four bytes")


def write_vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def channel_data_len(status):
    return 1 if status & 0xF0 in (0xC0, 0xD0) else 2


def read_smf(path):
    data = open(path, "rb").read()
    if data[:4] != b"MThd":
        raise ValueError(f"{path}: no MThd header")
    hlen = struct.unpack(">I", data[4:8])[0]
    fmt, ntracks, division = struct.unpack(">HHH", data[8:14])
    pos = 8 + hlen
    tracks = []
    for _ in range(ntracks):
        if data[pos:pos + 4] != b"MTrk":
            raise ValueError(f"{path}: missing MTrk at {pos}")
        length = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        pos += 8
        end = pos + length
        now = 0
        status = None
        events = []  # (tick, bytes of the event without delta time)
        while pos < end:
            delta, pos = read_vlq(data, pos)
            now += delta
            first = data[pos]
            if first == 0xFF:
                mlen, body = read_vlq(data, pos + 2)
                events.append((now, data[pos:body + mlen]))
                pos = body + mlen
                # Meta events cancel running status, but some files (104.mid
                # of freedink-data) keep using it: read leniently.
                if is_eot(events[-1][1]):
                    break
                continue
            if first in (0xF0, 0xF7):
                slen, body = read_vlq(data, pos + 1)
                events.append((now, data[pos:body + slen]))
                pos = body + slen
                continue
            if first & 0x80:
                status = first
                pos += 1
            elif status is None:
                raise ValueError(f"{path}: data byte without status at {pos}")
            n = channel_data_len(status)
            events.append((now, bytes([status]) + data[pos:pos + n]))
            pos += n
        tracks.append(events)
        pos = end
    return fmt, division, tracks


def is_eot(ev):
    return ev[0] == 0xFF and ev[1] == 0x2F


def write_smf(path, fmt, division, tracks):
    out = bytearray(b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division))
    for events in tracks:
        body = bytearray()
        last = 0
        events = [e for e in events if not is_eot(e[1])]
        end_tick = max([t for t, _ in events], default=0)
        events.append((end_tick, b"\xff\x2f\x00"))
        for tick, ev in events:
            body += write_vlq(tick - last) + ev
            last = tick
        out += b"MTrk" + struct.pack(">I", len(body)) + body
    open(path, "wb").write(out)


def merge_to_format0(tracks):
    merged = []
    for index, events in enumerate(tracks):
        for order, (tick, ev) in enumerate(events):
            if not is_eot(ev):
                merged.append((tick, index, order, ev))
    merged.sort(key=lambda x: (x[0], x[1], x[2]))
    return [[(tick, ev) for tick, _, _, ev in merged]]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("src")
    ap.add_argument("dst")
    ap.add_argument("--format0", action="store_true")
    ap.add_argument("--velocity", type=float, default=1.0)
    ap.add_argument("--program", action="append", default=[])
    ap.add_argument("--track-channel", action="append", default=[])
    ap.add_argument("--copyright")
    args = ap.parse_args()

    fmt, division, tracks = read_smf(args.src)

    for item in args.track_channel:
        t, ch = (int(x) for x in item.split(":"))
        tracks[t] = [(tick, bytes([(ev[0] & 0xF0) | (ch - 1)]) + ev[1:])
                     if ev[0] < 0xF0 else (tick, ev) for tick, ev in tracks[t]]

    programs = {}
    for item in args.program:
        ch, prog = (int(x) for x in item.split(":"))
        programs[ch - 1] = prog
    for ch, prog in programs.items():
        found = False
        for events in tracks:
            for i, (tick, ev) in enumerate(events):
                if ev[0] == 0xC0 | ch:
                    events[i] = (tick, bytes([ev[0], prog]))
                    found = True
        if not found:
            # Put it in the first track that plays on that channel, at its start.
            for events in tracks:
                if any(ev[0] < 0xF0 and ev[0] & 0x0F == ch for _, ev in events):
                    events.insert(0, (0, bytes([0xC0 | ch, prog])))
                    break

    if args.velocity != 1.0:
        for events in tracks:
            for i, (tick, ev) in enumerate(events):
                if ev[0] & 0xF0 == 0x90 and ev[2] > 0:
                    vel = max(1, min(127, round(ev[2] * args.velocity)))
                    events[i] = (tick, bytes([ev[0], ev[1], vel]))

    if args.copyright:
        text = args.copyright.encode("utf-8")
        tracks[0].insert(0, (0, b"\xff\x02" + write_vlq(len(text)) + text))

    for events in tracks:
        events.sort(key=lambda e: e[0])  # stable: keeps order within a tick

    if args.format0:
        tracks = merge_to_format0(tracks)
        fmt = 0
    write_smf(args.dst, fmt, division, tracks)
    return 0


if __name__ == "__main__":
    sys.exit(main())
