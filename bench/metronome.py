#!/usr/bin/env python3
# A metronome to hear the music's timing by: "write FILE.mid" writes a tune of one short woodblock
# note every 500 ms (480 ticks a quarter at 120 beats a minute) for 24 s; "beats FILE.wav" finds
# each note's start in a recording of it (bench/music_capture.sh with TUNE=FILE.mid) and prints
# the intervals between them: their mean says the tempo, their spread how steadily the notes
# keep their time.
# usage: bench/metronome.py write FILE.mid | beats FILE.wav
import struct
import sys
import wave


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def write(path):
    track = bytearray(b'\x00\xff\x51\x03' + (500000).to_bytes(3, 'big') + b'\x00\xc0\x73')
    for i in range(48):
        track += vlq(0 if i == 0 else 400) + b'\x90\x4c\x7f' + vlq(80) + b'\x80\x4c\x00'
    track += b'\x00\xff\x2f\x00'
    with open(path, 'wb') as f:
        f.write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, 480) + b'MTrk' + struct.pack('>I', len(track)) + track)


def beats(path):
    w = wave.open(path)
    rate, channels, n = w.getframerate(), w.getnchannels(), w.getnframes()
    left = struct.unpack('<%dh' % (n * channels), w.readframes(n))[0::channels]
    starts, i = [], 0
    while i < len(left):
        if abs(left[i]) > 3000:
            starts.append(i)
            i += rate // 4  # past this note
        else:
            i += 1
    ms = [(b - a) * 1000.0 / rate for a, b in zip(starts, starts[1:])][1:]  # the first may be cut
    if not ms:
        sys.exit('no notes heard')
    print(f'{len(starts)} notes; intervals: mean {sum(ms) / len(ms):.2f} ms, {min(ms):.1f} to {max(ms):.1f} ms')


if __name__ == '__main__':
    {'write': write, 'beats': beats}[sys.argv[1]](sys.argv[2])
