#!/usr/bin/env python3
"""The layer check on a house of two floors: it names the include that points up and the one
into a folder LAYERS does not list, and no other; on a house without them it passes."""
import os
import shutil
import subprocess
import sys
import tempfile

checker, fixture = sys.argv[1], os.path.join(os.path.dirname(os.path.abspath(__file__)), 'src')


def run(src):
    done = subprocess.run([sys.executable, checker, src], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


code, lines = run(fixture)
expected = [
    'Low/Ground.h:4: includes "High/Roof.h": High is above Low in LAYERS',
    'Low/Ground.h:5: includes "Garden/Shed.h": Garden is not listed in LAYERS',
]
assert code == 1, (code, lines)
assert lines[:-1] == expected, lines
assert lines[-1].startswith('2 include(s) against the layers of'), lines

with tempfile.TemporaryDirectory() as scratch:
    house = os.path.join(scratch, 'src')
    shutil.copytree(fixture, house)
    ground = os.path.join(house, 'Low', 'Ground.h')
    with open(ground, encoding='utf-8') as file:
        kept = [line for line in file if 'High/' not in line and 'Garden/' not in line]
    with open(ground, 'w', encoding='utf-8') as file:
        file.writelines(kept)
    code, lines = run(house)
    assert code == 0 and lines == ['Every include points down the layers.'], (code, lines)

    # A file in a folder that LAYERS does not list is named too.
    os.makedirs(os.path.join(house, 'Attic'))
    with open(os.path.join(house, 'Attic', 'Box.h'), 'w', encoding='utf-8') as file:
        file.write('#include "Low/Beam.h"\n')
    code, lines = run(house)
    assert code == 1 and lines[0] == 'Attic/Box.h:1: includes "Low/Beam.h": Attic is not listed in LAYERS', (code, lines)
print('The layer check names each include against the layers.')
