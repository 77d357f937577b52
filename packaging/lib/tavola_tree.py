"""Reads Tavola's window from the accessibility bus, as a screen reader
does: shared by the benchmark and the screen-reader check."""

import re
from decimal import Decimal

import pyatspi


def application(pid):
    """The accessible application of the process, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass  # a program that has ended
    return None


def problem_answer(pid):
    """The right answer to the problem on screen, read as a screen reader reads it."""
    app = application(pid)
    if app is None:
        return None
    numbers = []
    stack = [app]
    while stack:
        node = stack.pop()
        stack.extend(c for c in node if c is not None)
        if node.getRole() == pyatspi.ROLE_LABEL and re.fullmatch(r'\d+(,\d+)?', node.name or ''):
            x, y, _, _ = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            numbers.append((y, x, node.name))
    if len(numbers) < 2:
        return None
    # The problem row is the top one: the multiplier, then the factor.
    (_, _, a), (_, _, b) = sorted(sorted(numbers)[:2], key=lambda n: n[1])
    product = Decimal(a) * Decimal(b.replace(',', '.'))
    return format(product.normalize(), 'f').replace('.', ',')
