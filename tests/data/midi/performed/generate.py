#!/usr/bin/env python3
"""Writes the performed Standard MIDI Files that the import tests read back.

Each file is a format-1 file (a conductor track, then note tracks) made from
notes given by their times in ticks; the performed pieces get human timing
from a fixed random seed, so the files come out the same on every run.
Run it from this folder: ./generate.py
"""
import random
import struct


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def track(events):
    """events: (tick, bytes) pairs; stable order within a tick."""
    body = b""
    last = 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        body += vlq(tick - last) + data
        last = tick
    body += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def conductor(meters=((0, 4, 2),), tempo=500000):
    events = [(0, b"\xff\x51\x03" + tempo.to_bytes(3, "big"))]
    for tick, nn, dd in meters:
        events.append((tick, bytes([0xFF, 0x58, 0x04, nn, dd, 24, 8])))
    return track(events)


def notes_track(notes, name=None, program=None, channel=0):
    """notes: (start, key, length[, channel[, velocity]]); a note-off is a
    note-on of velocity 0 when the note's length is odd, else 0x80."""
    events = []
    if name:
        events.append((0, b"\xff\x03" + vlq(len(name)) + name.encode()))
    if program is not None:
        events.append((0, bytes([0xC0 | channel, program])))
    for n in notes:
        start, key, length = n[0], n[1], n[2]
        ch = n[3] if len(n) > 3 else channel
        vel = n[4] if len(n) > 4 else 90
        events.append((start, bytes([0x90 | ch, key, vel])))
    offs = []
    for n in notes:
        start, key, length = n[0], n[1], n[2]
        ch = n[3] if len(n) > 3 else channel
        status = 0x90 | ch if length % 2 else 0x80 | ch
        offs.append((start + length, bytes([status, key, 0])))
    # A release at the tick of another note's attack comes after it, as
    # sequencers often write them.
    return track(events + offs)


def smf(tracks, division=480):
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), division) + b"".join(tracks)


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


def human(rng, notes, onset=12, release=(0.80, 1.02)):
    out = []
    for n in notes:
        start = max(0, n[0] + int(rng.gauss(0, onset)))
        length = max(1, int(n[2] * rng.uniform(*release)))
        out.append((start, n[1], length, n[3] if len(n) > 3 else 0, rng.randint(50, 110)))
    return out


def piano(rng):
    q = 480
    rh, lh = [], []
    melody = [
        (72, 1), (74, 1), (76, 1.5), (77, 0.5), (79, 2), (77, 1), (76, 1), (74, 2), (72, 2),
        (76, 0.5), (76, 0.5), (76, 0.5), (76, 0.5), (77, 1), (79, 1), (81, 2), (79, 2),
        (77, 1), (76, 1), (74, 1), (72, 1), (71, 1), (72, 1), (74, 2),
        (72, 1.5), (74, 0.5), (76, 1), (72, 1), (67, 4),
    ]
    t = 0
    for key, beats in melody:
        rh.append((t, key, int(beats * q)))
        t += int(beats * q)
    chords = [(48, 52, 55), (43, 50, 53), (45, 48, 52), (41, 45, 48)] * 2
    for bar, chord in enumerate(chords):
        start = bar * 4 * q
        # a broken chord in eighths, the bass held
        lh.append((start, chord[0], 4 * q))
        for i in range(8):
            lh.append((start + i * q // 2, chord[1 + i % 2], q // 2))
    return smf([conductor(tempo=600000), notes_track(human(rng, rh), "Piano droite"),
                notes_track(human(rng, lh), "Piano gauche")])


def band(rng):
    q = 96
    bass, guitar, drums = [], [], []
    roots = [40, 45, 43, 38] * 2
    for bar, root in enumerate(roots):
        start = bar * 4 * q
        for beat in range(4):
            bass.append((start + beat * q, root if beat % 2 == 0 else root + 7, q - 8, 1))
        for beat in (0, 2):
            for key in (root + 12, root + 16, root + 19):
                guitar.append((start + beat * q, key, 2 * q - 10, 2))
        for eighth in range(8):
            drums.append((start + eighth * q // 2, 42, 2, 9))  # closed hat, very short
        drums.append((start, 36, 1, 9))  # kick
        drums.append((start + 2 * q, 36, 1, 9))
        drums.append((start + q, 38, 3, 9))  # snare
        drums.append((start + 3 * q - 4, 38, 2, 9))  # a flam before the snare
        drums.append((start + 3 * q, 38, 3, 9))
        if bar % 4 == 3:
            drums.append((start + 4 * q - q // 2, 49, 1, 9))
    return smf([conductor(tempo=500000),
                notes_track(human(rng, bass, onset=3), "Basse", 33, 1),
                notes_track(human(rng, guitar, onset=3), "Guitare", 25, 2),
                notes_track(human(rng, drums, onset=2, release=(1.0, 1.0)), "Batterie", None, 9)],
               division=q)


def conductor_changes(tempos, meters):
    """tempos: (tick, microseconds a quarter); meters: (tick, nn, dd)."""
    events = [(tick, b"\xff\x51\x03" + us.to_bytes(3, "big")) for tick, us in tempos]
    events += [(tick, bytes([0xFF, 0x58, 0x04, nn, dd, 24, 8])) for tick, nn, dd in meters]
    return track(events)


def sequencer_files():
    """Files as sequencers write them: odd divisions, many tracks, meter and
    tempo changes, timing off the grid by a few ticks, releases early."""
    rng = random.Random(2026)
    # 12/8 at division 120: a few tracks of eighths, each an eighth every
    # dotted quarter, timing off by about two ticks; an unknown chunk
    # between the tracks.
    d = 120
    tracks = [conductor(((0, 12, 3),), tempo=1000000)]
    for i in range(4):
        notes = [(j * d * 3 // 2 + (i % 3) * d // 2, 40 + 2 * i, d // 2) for j in range(16)]
        tracks.append(notes_track(human(rng, notes, onset=2, release=(0.7, 1.05)), channel=i))
    unknown = b"XFIH" + struct.pack(">I", 4) + b"abcd"
    write("straight-128-div120.mid", b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), d) + tracks[0] +
          unknown + b"".join(tracks[1:]))
    # 2/2 at division 960, eighths, timing off by about 40 ticks.
    d = 960
    notes = [(i * d // 2, 55 + (i * 7) % 24, d // 2) for i in range(48)]
    write("straight-eighths-div960.mid", smf([conductor(((0, 2, 1),), tempo=428571),
                                              notes_track(human(rng, notes, onset=40, release=(0.7, 1.05)))],
                                             division=d))
    # Division 96: 4/4, 3/4, then 6/8, with tempo changes.
    d = 96
    notes, t = [], 0
    for m in range(4):
        notes += [(t + b * d, 60 + (m + b) % 12, d) for b in range(4)]
        t += 4 * d
    for m in range(3):
        notes += [(t + b * d, 64 + b, d // 2) for b in range(3)]
        t += 3 * d
    for m in range(3):
        notes += [(t + b * d // 2, 67 - b, d // 2) for b in range(6)]
        t += 3 * d
    write("straight-div96-meters.mid", smf([
        conductor_changes([(0, 625000), (8 * d, 454545), (16 * d + 2 * d, 857142)],
                          [(0, 4, 2), (16 * d, 3, 2), (25 * d, 6, 3)]),
        notes_track(human(rng, notes, onset=3, release=(0.7, 1.05)))], division=d))
    # A 6/8 jig at division 384.
    d = 384
    notes = []
    for m in range(4):
        for b in range(6):
            notes.append((m * 3 * d + b * d // 2, 62 + (m * 6 + b * 5) % 12, d // 2))
    write("straight-jig-68.mid", smf([conductor(((0, 6, 3),)), notes_track(
        human(rng, notes, onset=10, release=(0.7, 1.0)))], division=d))
    # A bar of triplets between plain eighths and quarters, humanly played,
    # at a division where triplet eighths are whole ticks (192) and at ones
    # where they are not (1024, 100).
    for d, name in ((192, "triplets-bar-div192.mid"), (1024, "triplets-bar-div1024.mid"),
                    (100, "triplets-bar-div100.mid")):
        notes = [(i * d // 2, 60 + i % 8, d // 2) for i in range(8)]
        notes += [(4 * d + i * d // 3, 67 - i % 6, d // 3) for i in range(12)]
        notes += [(8 * d + i * d, 64 + i % 3, d) for i in range(4)]
        # The bar after: a triplet eighth, then the channel's last note, of
        # no length, on the next step.
        exact = [(12 * d, 72, d // 3, 0, 90), (12 * d + d // 3, 74, 0, 0, 90)]
        write(name, smf([conductor(), notes_track(human(rng, notes, onset=max(1, d // 60)) + exact)], division=d))
    # Eighths in 5/8 at division 100 and in 7/8 at division 7 (an eighth of
    # three and a half ticks), each after an upbeat, on two channels.
    for d, nn, upbeat, name in ((100, 5, 50, "odd-meter-58-div100.mid"), (7, 7, 7, "odd-meter-78-div7.mid")):
        notes = [(upbeat + i * d // 2, 60 + (i * 5) % 12, d // 2) for i in range(4 * nn)]
        notes += [(upbeat + i * nn * d // 2, 43 + i % 5, nn * d // 2 - 1, 1) for i in range(4)]
        write(name, smf([conductor(((upbeat, nn, 3),)),
                         notes_track(human(rng, notes, onset=max(1, d // 30), release=(0.7, 1.0)))], division=d))


def main():
    rng = random.Random(73)
    write("piano-human.mid", piano(rng))
    write("band-drums.mid", band(rng))
    # The small files of the faults once found.
    write("zero-length.mid", smf([conductor(), notes_track(
        [(480, 60, 1), (482, 62, 1), (960, 64, 480), (1440, 60, 10), (1440, 64, 10), (1440, 67, 10)])]))
    write("flam.mid", smf([conductor(), notes_track([(470, 60, 8), (480, 62, 240), (1200, 64, 480)])]))
    restruck = track([(0, b"\x90\x3c\x5a"), (480, b"\x90\x3c\x5a"), (960, b"\x90\x3c\x5a"),
                      (1440, b"\x80\x3c\x00"), (1920, b"\x90\x3e\x5a"), (2400, b"\x80\x3e\x00")])
    write("restruck.mid", smf([conductor(), restruck]))
    scale = [(0, 60, 480), (480, 62, 160), (640, 64, 160), (800, 65, 160), (960, 67, 480),
             (1440, 69, 480), (1920, 71, 480), (2400, 72, 1440)]
    write("triplets-exact.mid", smf([conductor(), notes_track(scale)]))
    write("triplets-human.mid", smf([conductor(), notes_track(human(rng, scale, onset=6))]))
    write("triplets-dotted.mid", smf([conductor(), notes_track(
        [(i * 160, 60 + 2 * i, 160) for i in range(6)] + [(960, 72, 720), (1680, 74, 240)] +
        [(1920 + i * 160, 60 + 2 * i, 160) for i in range(3)] + [(2400, 67, 360), (2760, 69, 120), (2880, 71, 480)])]))
    write("upbeat-68.mid", smf([conductor(((240, 6, 3),)), notes_track(
        [(0, 67, 240), (240, 72, 720), (960, 74, 720), (1680, 76, 1440)])]))
    write("drums.mid", smf([conductor(), notes_track(
        [(i * 240, 42, 5, 9) for i in range(16)] + [(0, 36, 1, 9), (960, 36, 1, 9), (480, 38, 6, 9),
                                                     (1430, 38, 4, 9), (1440, 38, 6, 9)], "Batterie", None, 9)]))
    sequencer_files()


main()
