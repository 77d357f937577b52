#!/usr/bin/python3
"""Plays a short game of Tavola under a running Orca, typing with xdotool as
a pupil would, then reads Orca's debug log and tells which of the expected
texts Orca spoke. Exits 1 when any was not heard. check-orca.sh starts the
session, the sound server and Orca first."""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'packaging', 'lib'))
from tavola_tree import problem_answer  # noqa: E402

PROBLEM = r'\b(10|100|1000) X \d+(,\d+)? ='
FEEDBACK = r'(Esatto!|Sbagliato!!)'
# What Orca must speak during the game: (what, pattern, what must come
# before it). A pattern may match up to three utterances in a row, joined
# by spaces, so that a button's name and its description count together.
EXPECTED = [
    ('the name prompt', r'Come ti chiami\?', None),
    ('the problem when the answer box takes focus', PROBLEM, 'the name prompt'),
    ('"Esatto!" or "Sbagliato!!"', FEEDBACK, 'the problem when the answer box takes focus'),
    ('the feedback with the counts and their headings',
     FEEDBACK + r'.*Risposte esatte \d+, errate \d+, totali \d+', '"Esatto!" or "Sbagliato!!"'),
    ('the next problem', PROBLEM, '"Esatto!" or "Sbagliato!!"'),
    ('the time left', r'Tempo restante \d+ minut', 'the problem when the answer box takes focus'),
]
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(\{.*\})?$")
MAIN_TITLE = 'Gioca con le moltiplicazioni'
DESCRIBE_STUCK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'packaging', 'describe-stuck')


def spoken(log):
    """Every utterance in Orca's debug log, in order."""
    try:
        with open(log, encoding='utf-8', errors='replace') as f:
            return [m.group(1) for m in map(UTTERANCE.search, f) if m]
    except FileNotFoundError:
        return []


def settle(log, quiet=1.5, longest=15.0):
    """Waits until Orca has written to its log, then until the log has been
    still for `quiet` seconds: Orca logs every key it hears."""
    deadline = time.monotonic() + longest
    first = size = os.path.getsize(log) if os.path.exists(log) else 0
    still_since = time.monotonic()
    while time.monotonic() < deadline:
        now_size = os.path.getsize(log) if os.path.exists(log) else 0
        if now_size != size:
            size, still_since = now_size, time.monotonic()
        elif size != first and time.monotonic() - still_since >= quiet:
            return
        time.sleep(0.1)


def xdotool(*args):
    subprocess.run(['xdotool', *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def await_window(game, game_log, title, timeout=120.0):
    """Waits for the game's window; the first start on a fresh machine reads
    every library from disk, so it is given two minutes. When none comes,
    says what the game is doing and what it wrote."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', title],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return True
        time.sleep(0.2)
    print('orca check: no window "%s" after %g s' % (title, timeout), file=sys.stderr)
    subprocess.run([DESCRIBE_STUCK, str(game.pid)], stdout=sys.stderr, check=False)
    game_log.flush()
    with open(game_log.name, errors='replace') as written:
        sys.stderr.writelines(written.readlines()[-20:])
    return False


def answer(log, text):
    """Types an answer and Enter, then Enter again on "Nuovo calcolo"."""
    xdotool('type', '--delay', '80', text)
    settle(log)
    xdotool('key', 'Return')
    settle(log)
    xdotool('key', 'Return')
    settle(log)


def play(program, log, minute):
    """A short game: the name, two answers, a minute of play, one more
    answer, and Orca's "where am I" on the answer box. What the game writes
    goes to game.log beside Orca's log."""
    game_log = open(os.path.join(os.path.dirname(log), 'game.log'), 'w')
    game = subprocess.Popen([program], stdout=game_log, stderr=subprocess.STDOUT)
    try:
        if not await_window(game, game_log, '^Tavola$'):
            return
        settle(log)
        xdotool('type', '--delay', '80', 'anna')
        settle(log)
        xdotool('key', 'Return')
        settle(log)
        xdotool('key', 'Return')
        if not await_window(game, game_log, MAIN_TITLE):
            return
        started = time.monotonic()
        settle(log)
        answer(log, problem_answer(game.pid) or '1')
        answer(log, '0')
        # The next problem after a whole minute of play.
        time.sleep(max(0.0, started + minute - time.monotonic()))
        answer(log, problem_answer(game.pid) or '1')
        # "Where am I" in Orca's desktop layout: Orca echoes the key first,
        # then speaks the answer box.
        said = len(spoken(log))
        xdotool('key', 'KP_Enter')
        deadline = time.monotonic() + 15
        while len(spoken(log)) < said + 2 and time.monotonic() < deadline:
            time.sleep(0.2)
        settle(log)
    finally:
        game.kill()
        game.wait()
        game_log.close()


def heard(utterances):
    """For each expected text, the first run of utterances that says it
    after what must come before it: {what: (index of its last utterance, text)}."""
    found = {}
    for what, pattern, after in EXPECTED:
        start = found[after][0] + 1 if after in found else 0
        if after and after not in found:
            continue
        for end in range(start, len(utterances)):
            runs = (' '.join(utterances[max(start, end - k):end + 1]) for k in (0, 1, 2))
            run = next((r for r in runs if re.search(pattern, r)), None)
            if run:
                found[what] = (end, run)
                break
    return found


def report(utterances):
    found = heard(utterances)
    print('Orca spoke %d utterances.' % len(utterances))
    for what, pattern, _ in EXPECTED:
        if what in found:
            print('  heard:     %s: "%s"' % (what, found[what][1]))
        else:
            print('  NOT HEARD: %s (expected /%s/)' % (what, pattern))
    return all(what in found for what, _, _ in EXPECTED)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--program', required=True)
    parser.add_argument('--log', required=True, help="Orca's debug log")
    parser.add_argument('--minute', type=float, default=62, help='seconds of play before the last answer (62)')
    parser.add_argument('--report-only', action='store_true', help='only read an existing log')
    args = parser.parse_args()
    if not args.report_only:
        play(args.program, args.log, args.minute)
    sys.exit(0 if report(spoken(args.log)) else 1)


if __name__ == '__main__':
    main()
