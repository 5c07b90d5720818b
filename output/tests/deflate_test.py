#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's raw deflate streams inflated by Python's zlib: every input of
the table comes back byte for byte, with its size and CRC-32, whatever the
pieces it was put in; the stream is the same for every cut; runs and texts
shrink as a deflater's should, and bytes that do not compress grow by no
more than stored blocks' headers. A zip archive of thousands of entries,
one deflater for them all, reads back whole through Python's zipfile."""
import io
import random
import struct
import subprocess
import sys
import unittest
import zipfile
import zlib

TOOL = sys.argv.pop(1)

rng = random.Random(2026)
item = (b'<assessmentItem identifier="case-%d" title="Case %d"><itemBody><p>pH = 7.%02d'
        b'<br/>pCO2 = %d mmHg</p><choiceInteraction responseIdentifier="PRIMARY">'
        b'<simpleChoice identifier="METABOLIC_ACIDOSIS">Metabolic acidosis</simpleChoice>'
        b'</choiceInteraction></itemBody></assessmentItem>\n')
text = b''.join(item % (i, i, i % 60, 20 + i % 90) for i in range(3000))
words = b' '.join(rng.choice([b'acidosis', b'alkalosis', b'pCO2', b'[HCO3]', b'expected',
                              b'compensation', b'mmol/L', b'7.40', b'the', b'of'])
                  for _ in range(60000))

# name, input, the largest stream allowed as a share of the input (None: no bound)
ROWS = [
    ('empty', b'', None),
    ('one byte', b'A', None),
    ('two bytes', b'\x00\xff', None),
    ('a run of one byte', b'a' * 100000, 0.01),
    ('a run longer than a match', b'xy' * 200 + b'z' * 259 + b'xy' * 200, 0.1),
    ('a run of zeros, 1 MB', bytes(1 << 20), 0.002),
    ('every byte value', bytes(range(256)) * 4, 0.5),
    ('exam items', text, 0.1),
    ('words', words, 0.4),
    ('random bytes', rng.randbytes(200000), None),
    ('random bytes, 1 MB', rng.randbytes(1 << 20), None),
    ('text then random', text[:50000] + rng.randbytes(70000) + text[:50000], 0.75),
    ('1 MB of text', (words * 2)[:1 << 20], 0.4),
]
PIECES = [0, 1, 7, 258, 4096, 65536]


def deflate(data, piece):
    run = subprocess.run([TOOL, str(piece)], input=data, capture_output=True, check=True)
    return run.stdout, run.stderr.decode()


class DeflateTest(unittest.TestCase):
    def test_every_input_inflates_back_whatever_its_pieces(self):
        for name, data, share in ROWS:
            streams = set()
            for piece in PIECES:
                if piece == 1 and len(data) > 300000:
                    continue  # a byte at a time is held by the smaller rows
                with self.subTest(name=name, piece=piece):
                    stream, told = deflate(data, piece)
                    self.assertEqual(zlib.decompress(stream, -15), data)
                    self.assertEqual(told, '%d %08x\n' % (len(data), zlib.crc32(data)))
                    streams.add(stream)
            with self.subTest(name=name):
                self.assertEqual(len(streams), 1, 'the stream depends on the pieces')
                stream = streams.pop()
                # Nothing that does not compress grows beyond a stored
                # block's five bytes for each block of 16384 symbols at
                # most, and the stream's end.
                self.assertLessEqual(len(stream), len(data) + 5 * (len(data) // 16384 + 1) + 2)
                if share is not None:
                    self.assertLess(len(stream), share * len(data))

    def test_texts_come_near_zlib(self):
        for name, data in [('exam items', text), ('words', words)]:
            with self.subTest(name=name):
                ours = len(deflate(data, 4096)[0])
                theirs = len(zlib.compress(data, 6)) - 6  # without zlib's header and check
                self.assertLess(ours, theirs * 1.15)

    def test_a_zip_of_many_entries_reads_back_whole(self):
        # Names that share their start with the one before, and names that
        # share nothing; contents empty, text and random bytes; more entries
        # than one piece of the held directory.
        entries = [('imsmanifest.xml', text[:20000])]
        for i in range(1, 6001):
            name = 'items/case-%d.xml' % i if i % 7 else 'z%d/%s' % (i, 'n' * (i % 300))
            content = [b'', item % (i, i, i % 60, i % 90), rng.randbytes(i % 900)][i % 3]
            entries.append((name, content))
        framed = b''.join(struct.pack('<I', len(n.encode())) + n.encode() +
                          struct.pack('<I', len(c)) + c for n, c in entries)
        run = subprocess.run([TOOL, 'zip'], input=framed, capture_output=True, check=True)
        archive = zipfile.ZipFile(io.BytesIO(run.stdout))
        self.assertIsNone(archive.testzip())
        infos = archive.infolist()
        self.assertEqual([(i.filename, i.compress_type) for i in infos],
                         [(n, zipfile.ZIP_DEFLATED) for n, _ in entries])
        self.assertEqual([archive.read(i) for i in infos], [c for _, c in entries])


if __name__ == '__main__':
    unittest.main(verbosity=2)
