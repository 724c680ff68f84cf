#!/usr/bin/env python3
"""Re-arranges a MIDI file: other instruments, another tempo, another key.

A world's music is one of the source tunes voiced for its place (woodwinds in the forest, bells
on the snow), so the few freely licensed tunes give each world a track of its own.
Python 3, standard library only:
    arrange.py IN.mid OUT.mid [--tempo F] [--transpose N] [--program CHANNEL:PROGRAM ...]
--tempo multiplies the speed (0.8 is slower); --transpose shifts every note but the drum
channel's (9) by N semitones; --program sets a channel's instrument (General MIDI 0..127,
channels 0..15) wherever the file chooses one for it, or from the start when it never does.
"""
import argparse
import struct
import sys


def read_vlq(data, i):
    value = 0
    while True:
        byte = data[i]
        i += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, i


def write_vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def parse(data, path):
    if data[:4] != b"MThd":
        sys.exit(f"{path}: not a MIDI file")
    header_len = struct.unpack(">I", data[4:8])[0]
    fmt, count, division = struct.unpack(">HHH", data[8:14])
    i, tracks = 8 + header_len, []
    for _ in range(count):
        if data[i:i + 4] != b"MTrk":
            sys.exit(f"{path}: track {len(tracks)} has no MTrk header")
        length = struct.unpack(">I", data[i + 4:i + 8])[0]
        j, end, status, events = i + 8, i + 8 + length, 0, []
        while j < end:
            delta, j = read_vlq(data, j)
            if data[j] == 0xFF:
                kind = data[j + 1]
                size, k = read_vlq(data, j + 2)
                events.append((delta, ("meta", kind, data[k:k + size])))
                j = k + size
            elif data[j] in (0xF0, 0xF7):
                size, k = read_vlq(data, j + 1)
                events.append((delta, ("sysex", data[j], data[k:k + size])))
                j = k + size
            else:
                if data[j] & 0x80:
                    status = data[j]
                    j += 1
                width = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
                events.append((delta, ("channel", status, bytearray(data[j:j + width]))))
                j += width
        tracks.append(events)
        i = end
    return fmt, division, tracks


def serialise(fmt, division, tracks):
    out = b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division)
    for events in tracks:
        body = b""
        for delta, (kind, a, b) in events:
            body += write_vlq(delta)
            if kind == "meta":
                body += bytes([0xFF, a]) + write_vlq(len(b)) + bytes(b)
            elif kind == "sysex":
                body += bytes([a]) + write_vlq(len(b)) + bytes(b)
            else:
                body += bytes([a]) + bytes(b)
        out += b"MTrk" + struct.pack(">I", len(body)) + body
    return out


def arrange(tracks, tempo, transpose, programs):
    chosen = set()
    for events in tracks:
        for index, (delta, (kind, a, b)) in enumerate(events):
            if kind == "meta" and a == 0x51 and tempo != 1.0:
                micros = round(int.from_bytes(b, "big") / tempo)
                events[index] = (delta, ("meta", a, micros.to_bytes(3, "big")))
            elif kind == "channel":
                channel, high = a & 0x0F, a & 0xF0
                if high == 0xC0 and channel in programs:
                    b[0] = programs[channel]
                    chosen.add(channel)
                elif high in (0x80, 0x90, 0xA0) and channel != 9:
                    b[0] = min(127, max(0, b[0] + transpose))
    first = tracks[0]
    if tempo != 1.0 and not any(kind == "meta" and a == 0x51 for events in tracks for _, (kind, a, _) in events):
        first.insert(0, (0, ("meta", 0x51, round(500000 / tempo).to_bytes(3, "big"))))
    for channel in sorted(set(programs) - chosen):
        first.insert(0, (0, ("channel", 0xC0 | channel, bytearray([programs[channel]]))))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--tempo", type=float, default=1.0)
    ap.add_argument("--transpose", type=int, default=0)
    ap.add_argument("--program", action="append", default=[], metavar="CHANNEL:PROGRAM")
    a = ap.parse_args()
    programs = {}
    for item in a.program:
        try:
            channel, program = (int(v) for v in item.split(":"))
        except ValueError:
            sys.exit(f"--program {item!r}: expected CHANNEL:PROGRAM")
        if not (0 <= channel < 16 and 0 <= program < 128):
            sys.exit(f"--program {item!r}: channel 0..15, program 0..127")
        programs[channel] = program
    if a.tempo <= 0:
        sys.exit("--tempo must be above 0")
    with open(a.source, "rb") as f:
        fmt, division, tracks = parse(f.read(), a.source)
    arrange(tracks, a.tempo, a.transpose, programs)
    with open(a.out, "wb") as f:
        f.write(serialise(fmt, division, tracks))


if __name__ == "__main__":
    main()
