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

with tempfile.TemporaryDirectory() as scratch:
    # Rooms in tiers: the order holds across them and inside each, and a fault across tiers says
    # which it crosses.
    house = os.path.join(scratch, 'src')
    shutil.copytree(fixture, house)
    with open(os.path.join(house, 'LAYERS'), 'w', encoding='utf-8') as file:
        file.write('# a house in two tiers\n[ground] what stands on the soil\n  Low  the ground floor\n'
                   '  Garden  the garden\n[upper] what stands on it\n  High  the floor above it\n')
    os.makedirs(os.path.join(house, 'Garden'))
    with open(os.path.join(house, 'Garden', 'Shed.h'), 'w', encoding='utf-8') as file:
        file.write('#include "Low/Beam.h"\n')
    code, lines = run(house)
    assert code == 1, (code, lines)
    assert lines[:-1] == ['Low/Ground.h:4: includes "High/Roof.h": High is above Low in LAYERS'
                          ' (a room of the upper tier, included from the ground tier)',
                          'Low/Ground.h:5: includes "Garden/Shed.h": Garden is above Low in LAYERS'], lines

    # A tier line without its closing bracket is named, not read as a room.
    with open(os.path.join(house, 'LAYERS'), 'a', encoding='utf-8') as file:
        file.write('[attic what stands on the roof\n')
    done = subprocess.run([sys.executable, checker, house], capture_output=True, text=True)
    assert done.returncode != 0 and 'a tier is named in brackets' in done.stderr, (done.returncode, done.stderr)
print('The layer check names each include against the layers.')
