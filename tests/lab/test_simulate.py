import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, HERE)

from lab import model, report  # noqa: E402
from stores import GAME  # noqa: E402

LAB = os.path.join(HERE, "..", "..", "tools", "tilefall-lab")
CONFIG = {"time_interval_inter": 10, "time_interval_video_inter": 10, "level_start_show_inter": 2,
          "level_start_show_rate": 3, "level_interval_rate": 10}


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def events(folder):
    """Every player's events, as the stores hold them."""
    from lab import store
    out = {}
    for path in store.find_stores([folder])[0]:
        out[os.path.relpath(path, folder)] = list(store.read_events(path))
    return out


@unittest.skipUnless(GAME, "TILEFALL_BINARY names the game")
class Simulate(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="lab-sim-")
        self.dir = self._tmp.name
        self.config = os.path.join(self.dir, "config.json")
        with open(self.config, "w") as f:
            json.dump(CONFIG, f)
        # Short sessions keep the test quick.
        m = model.load()
        m["matches_per_session"].update(median=1.5, most=2)
        m["sessions_per_active_day"].update(mean=1.5, most=2)
        self.model = os.path.join(self.dir, "model.json")
        with open(self.model, "w") as f:
            json.dump(m, f)

    def tearDown(self):
        self._tmp.cleanup()

    def lab(self, out, *extra, wait=True):
        args = [sys.executable, LAB, "simulate", "--players", "3", "--days", "2", "--config",
                self.config, "--model", self.model, "--out", out, "--jobs", "1", "--game", GAME,
                *extra]
        if not wait:
            return subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
        return subprocess.run(args, capture_output=True, text=True, timeout=300)

    def test_a_stopped_simulation_goes_on_where_it_stopped_and_gives_the_same_players(self):
        whole = os.path.join(self.dir, "whole")
        self.assertEqual(self.lab(whole).returncode, 0)
        cases = [  # how the simulation is stopped while the second player's session runs
            ("SIGKILL: the games under way are left to finish", signal.SIGKILL),
            ("SIGTERM: the lab stops its games", signal.SIGTERM),
        ]
        for what, how in cases:
            with self.subTest(what):
                cut = os.path.join(self.dir, "cut-%d" % how)
                run = self.lab(cut, wait=False)
                journal = os.path.join(cut, "players", "p00001", "lab-journal.jsonl")
                deadline = time.monotonic() + 120
                while time.monotonic() < deadline and '"started"' not in read(journal):
                    time.sleep(0.01)
                time.sleep(0.25)
                os.kill(run.pid, how)
                run.wait()
                self.assertFalse(os.path.exists(os.path.join(cut, "players", "p00002", "lab-done")))

                again = self.lab(cut)
                self.assertEqual(again.returncode, 0, again.stderr)
                self.assertIn("going on with the rest", again.stderr)
                self.assertEqual(events(os.path.join(cut, "players")),
                                 events(os.path.join(whole, "players")))

    def test_a_run_over_its_time_is_killed_with_a_line_and_the_rest_goes_on(self):
        with open(self.model) as f:
            m = json.load(f)
        m["run"]["wall_seconds_limit"] = 0.05
        with open(self.model, "w") as f:
            json.dump(m, f)
        out = os.path.join(self.dir, "out")
        done = self.lab(out)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("killed after", done.stderr)
        for i in range(3):
            self.assertTrue(os.path.exists(os.path.join(out, "players", "p%05d" % i, "lab-done")))
        # A game killed that early may not have made its store yet (a loaded machine, a
        # sanitizer build); one it did make is never left damaged.
        problems = report.build([out]).summary()["problems"]
        self.assertEqual([p for p in problems if "no analytics.db" not in p], [])

    def test_other_settings_in_the_same_folder_are_refused(self):
        out = os.path.join(self.dir, "out")
        self.assertEqual(self.lab(out).returncode, 0)
        other = self.lab(out, "--seed", "2")
        self.assertEqual(other.returncode, 2)
        self.assertIn("other settings", other.stderr)


if __name__ == "__main__":
    unittest.main()
