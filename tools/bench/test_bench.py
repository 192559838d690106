#!/usr/bin/env python3
"""Tests for the soak run's trend rule: run with `python3 tools/bench/test_bench.py`."""

import contextlib
import io
import os
import random
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
os.environ.setdefault("WINE", "wine")
os.environ.setdefault("KESOMARU_BUILD", HERE)
import bench  # noqa: E402


class Trend(unittest.TestCase):
    def judge(self, ys, tolerance):
        return bench.upward(list(range(2, 2 + len(ys))), ys, tolerance)

    def test_rule(self):
        rng = random.Random(7)
        cases = [
            # (what, series, tolerance, grows)
            ("flat", [146] * 29, 5, False),
            ("noise around a level", [34400 + rng.randint(-150, 150) for _ in range(29)], 400, False),
            ("objects coming and going", [146, 147, 146, 148, 146, 147, 146, 146, 148, 146] * 3, 5, False),
            ("one late spike", [146] * 28 + [200], 5, False),
            ("a step down", [150] * 10 + [146] * 19, 5, False),
            ("one object a minute", list(range(146, 175)), 5, True),
            ("two objects over the run", [146 + m // 12 for m in range(29)], 5, False),
            ("one object in five minutes", [146 + m // 5 for m in range(29)], 5, True),
            ("one object every two minutes", [146 + m // 2 for m in range(29)], 5, True),
            ("working set 20 KB a minute", [34000 + 20 * m for m in range(29)], 400, True),
            ("working set 10 KB a minute", [34000 + 10 * m for m in range(29)], 400, False),
            ("growth hidden in noise", [34000 + 40 * m + rng.randint(-300, 300) for m in range(29)], 400, True),
            # Thirds of a long run: a warm-up that outlasts the first two minutes but settles.
            ("a rise at the start that settles", [100, 120, 140] + [150] * 26, 5, False),
            ("too few samples to judge", [1, 100], 5, False),
        ]
        for what, ys, tolerance, grows in cases:
            with self.subTest(what):
                self.assertEqual(self.judge(ys, tolerance)[0], grows)

    def test_rise_is_over_the_whole_span(self):
        self.assertAlmostEqual(bench.least_squares_rise([2, 3, 4, 5], [10, 12, 14, 16]), 6.0)
        self.assertEqual(bench.least_squares_rise([2, 2], [1, 5]), 0.0)


class Samples(unittest.TestCase):
    """A sample procstat could not read is a failure, never a flat point of a trend."""

    def run_of(self, bad_minute=None, bad_row=None):
        rows = [(m, [34000, 146, 12, 48]) for m in range(0, 8)]
        if bad_minute is not None:
            rows[bad_minute] = (bad_minute, bad_row)
        with contextlib.redirect_stdout(io.StringIO()):
            return bench.verdict(rows, balloons=40, alarms=7, minutes=7)

    def test_a_good_run_passes(self):
        self.assertEqual(self.run_of(), [])

    def test_failed_samples(self):
        cases = [
            ("gdi unread", [34000, -1, 12, 48], "gdi -1"),
            ("user unread", [34000, 146, -1, 48], "user -1"),
            ("working set unread", [-1, 146, 12, 48], "working_set_kb -1"),
            ("no working set", [0, 146, 12, 48], "working_set_kb 0"),
            ("no handles", [34000, 146, 12, 0], "handles 0"),
        ]
        for what, row, said in cases:
            for minute in (1, 5):  # in the warm-up too
                with self.subTest(what, minute=minute):
                    failed = self.run_of(minute, row)
                    self.assertEqual(len(failed), 1, failed)
                    self.assertIn(f"minute {minute}", failed[0])
                    self.assertIn(said, failed[0])

    def test_every_sample_failed(self):
        rows = [(m, [-1, -1, -1, -1]) for m in range(0, 8)]
        with contextlib.redirect_stdout(io.StringIO()):
            failed = bench.verdict(rows, balloons=40, alarms=7, minutes=7)
        self.assertEqual(sum("failed" in f for f in failed), 8)
        self.assertIn("too short to judge a trend (at least 4 minutes)", failed)

    def test_a_zero_gdi_or_user_count_is_a_reading(self):
        self.assertEqual(bench.sample_problems([34000, 0, 0, 48]), [])


if __name__ == "__main__":
    unittest.main()
