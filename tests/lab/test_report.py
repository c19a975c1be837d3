import hashlib
import json
import math
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lab import compare, config, report  # noqa: E402
from stores import GAME, make_store, match, paid  # noqa: E402


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Folder(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="lab-test-")
        self.dir = self._tmp.name

    def tearDown(self):
        self._tmp.cleanup()

    def summary(self, *folders):
        built = report.build([os.path.join(self.dir, f) for f in folders] or [self.dir])
        return built.summary(), built.players


class Funnel(Folder):
    def test_levels_reached_won_and_timed(self):
        # Player a: wins 1 and 2, loses 3 then wins it. b: wins 1, loses 2. c: loses 1.
        make_store(os.path.join(self.dir, "a"),
                   match(1, 0, 1, True, 10) + match(1, 30, 2, True, 20) +
                   match(2, 3600, 3, False, 40) + match(2, 3700, 3, True, 60))
        make_store(os.path.join(self.dir, "b"), match(1, 0, 1, True, 10) + match(1, 20, 2, False, 30))
        make_store(os.path.join(self.dir, "c"), match(1, 0, 1, False, 5))
        s, players = self.summary()
        self.assertEqual([(r["level"], r["players"]) for r in s["funnel"]], [(1, 3), (2, 2), (3, 1)])
        rows = {r["level"]: r for r in s["levels"]}
        cases = [  # level, won, lost, seconds per match
            (1, 2, 1, (10 + 10 + 5) / 3),
            (2, 1, 1, (20 + 30) / 2),
            (3, 1, 1, (40 + 60) / 2),
        ]
        for level, won, lost, seconds in cases:
            with self.subTest(level=level):
                self.assertEqual((rows[level]["won"], rows[level]["lost"]), (won, lost))
                self.assertAlmostEqual(rows[level]["win rate"], won / (won + lost))
                self.assertAlmostEqual(rows[level]["seconds per match"], seconds, places=6)
        self.assertEqual(players["a"]["sessions"], 2)
        self.assertEqual(s["sessions"], 4)
        self.assertAlmostEqual(s["session length (s)"]["mean"], (50 + 160 + 50 + 5) / 4)

    def test_a_win_counts_for_the_level_that_was_started(self):
        # After a win the end event already names the next level; the last level names itself.
        make_store(os.path.join(self.dir, "a"),
                   [(1, 0, "level_start", match(1, 0, 40, True)[0][3]),
                    (1, 9, "level_end", dict(match(1, 0, 40, True)[0][3], result="true"))])
        s, _ = self.summary()
        self.assertEqual([(r["level"], r["won"]) for r in s["levels"]], [(40, 1)])


class Returns(Folder):
    def test_day_milestones_give_the_return_shares(self):
        cases = {  # player: the day milestones its store sent
            "a": [1],
            "b": [1, 3],
            "c": [3],  # away three days at first: no day-1 milestone, back "day 1 or later"
            "d": [7],
            "e": [],
        }
        for name, days in cases.items():
            make_store(os.path.join(self.dir, name),
                       [(i + 1, i * 86400.0, "campaign_day_%d" % d, {}) for i, d in enumerate(days)] +
                       [(9, 9e6, "general_user_active", {"day": "0", "session": "9"})])
        s, _ = self.summary()
        r = s["return"]
        self.assertEqual([r["day-%d" % d]["milestone"] for d in (1, 3, 7)], [2 / 5, 2 / 5, 1 / 5])
        self.assertEqual([r["day-%d" % d]["milestone or later"] for d in (1, 3, 7)],
                         [4 / 5, 3 / 5, 1 / 5])


class Revenue(Folder):
    def test_revenue_is_the_exact_sum_of_the_32_bit_values_the_events_carry(self):
        # 0.001234 as the game computes it: 1234 micros in 32-bit float over 1000000.
        value = f32(f32(1234.0) / f32(1e6))
        small = f32(1e-7)
        events = [paid(1, 0.5, value, 1234)]  # before any level: counted for level 1
        events += match(1, 1, 1, True)
        events += [paid(1, 30 + i * 0.001, value, 1234) for i in range(3000)]  # after level 1
        events += match(1, 40, 2, True)
        events += [paid(1, 70, 1.0), paid(1, 71, small), paid(1, 72, small)]
        make_store(os.path.join(self.dir, "a"), events)
        make_store(os.path.join(self.dir, "b"), [paid(1, 1, 0.1)])  # not a 32-bit value: rounded
        s, players = self.summary()
        exact = Fraction(value) * 3001 + 1 + 2 * Fraction(small) + Fraction(f32(0.1))
        self.assertEqual(s["revenue"]["total"], float(exact))
        self.assertEqual(s["revenue"]["impressions"], 3005)
        # Not the micros' sum, nor a running sum kept in 32-bit or in double.
        running32 = 0.0
        for v in [value] * 3001 + [1.0, small, small, f32(0.1)]:
            running32 = f32(running32 + v)
        for wrong in (3001 * 0.001234 + 1 + 0.1, running32):
            self.assertNotEqual(s["revenue"]["total"], wrong)
        self.assertEqual(players["a"]["revenue"], float(Fraction(value) * 3001 + 1 + 2 * Fraction(small)))
        by_level = {r["level"]: r["revenue"] for r in s["levels"]}
        # Player b's impression came before any level: the store's first level.
        self.assertEqual(by_level[1], float(Fraction(value) * 3001 + Fraction(f32(0.1))))
        self.assertEqual(by_level[2], float(1 + 2 * Fraction(small)))


class BadInput(Folder):
    def good(self):
        return make_store(os.path.join(self.dir, "good"), match(1, 0, 1, True) + [paid(1, 30, 0.5)])

    @staticmethod
    def fingerprint(path):
        out = {}
        for name in sorted(os.listdir(os.path.dirname(path))):
            full = os.path.join(os.path.dirname(path), name)
            with open(full, "rb") as f:
                out[name] = (hashlib.sha256(f.read()).hexdigest(), os.stat(full).st_mtime_ns)
        return out

    def test_each_bad_store_gives_a_line_and_the_rest_is_reported(self):
        def damaged(folder):
            os.makedirs(folder)
            with open(os.path.join(folder, "analytics.db"), "wb") as f:
                f.write(b"this is not a database at all" * 100)

        def cut_short(folder):
            path = make_store(folder, match(1, 0, 1, True) * 400)
            with open(path, "r+b") as f:
                f.truncate(os.path.getsize(path) // 2)

        def overwritten_page(folder):
            path = make_store(folder, match(1, 0, 1, True) * 400)
            with open(path, "r+b") as f:
                f.seek(4096 * 2)
                f.write(b"\xff" * 4096)

        def foreign(folder):
            os.makedirs(folder)
            db = sqlite3.connect(os.path.join(folder, "analytics.db"))
            db.execute("CREATE TABLE notes(x)")
            db.commit()
            db.close()

        def empty_folder(folder):
            os.makedirs(folder)

        cases = [  # what, how to make it, words of its line
            ("damaged", damaged, "damaged"),
            ("cut short", cut_short, "damaged"),
            ("overwritten page", overwritten_page, "damaged"),
            ("another program's file", foreign, "not the game's event log"),
            ("no store", empty_folder, "no analytics.db"),
        ]
        for what, make, words in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.good()
                make(os.path.join(self.dir, "bad"))
                s, players = self.summary("good", "bad")
                self.assertEqual(list(players), ["good"])
                self.assertEqual(s["revenue"]["total"], 0.5)
                self.assertEqual(len(s["problems"]), 1, s["problems"])
                self.assertIn(words, s["problems"][0])

    def test_a_locked_store_gives_a_line_and_is_left_as_it_was(self):
        path = make_store(os.path.join(self.dir, "locked"), match(1, 0, 1, True))
        self.good()
        holder = sqlite3.connect(path, isolation_level=None)
        holder.execute("PRAGMA locking_mode=EXCLUSIVE")
        holder.execute("BEGIN EXCLUSIVE")
        holder.execute("INSERT INTO events(session, wall, name, params) VALUES(1, 1, 'x', '{}')")
        try:
            s, players = self.summary()
        finally:
            holder.execute("ROLLBACK")
            holder.close()
        self.assertEqual(list(players), ["good"])
        self.assertTrue(any("locked" in p for p in s["problems"]), s["problems"])

    def test_reading_changes_no_store(self):
        paths = [self.good(), make_store(os.path.join(self.dir, "other"), match(1, 0, 2, False))]
        # A store its game still has open: the newest events wait in the write-ahead log.
        open_path = make_store(os.path.join(self.dir, "open"), match(1, 0, 1, True))
        writer = sqlite3.connect(open_path)
        writer.execute("PRAGMA wal_autocheckpoint=0")
        writer.executemany("INSERT INTO events(session, wall, name, params) VALUES(?,?,?,?)",
                           [(2, e[1], e[2], json.dumps(e[3])) for e in match(2, 0, 2, True)])
        writer.commit()

        def files():
            out = [self.fingerprint(p) for p in paths]
            # The lock file beside the log is shared memory of its readers and writers.
            out.append({k: v for k, v in self.fingerprint(open_path).items() if not k.endswith("-shm")})
            return out

        before = files()
        self.assertIn("analytics.db-wal", before[-1])
        try:
            s, players = self.summary()
            after = files()
        finally:
            writer.close()
        self.assertEqual(after, before)
        self.assertEqual(players["open"]["matches"], 2)
        self.assertEqual(s["problems"], [])

    def test_a_store_made_but_never_written_is_a_player_without_events(self):
        self.good()
        os.makedirs(os.path.join(self.dir, "new"))
        with open(os.path.join(self.dir, "new", "analytics.db"), "wb"):
            pass  # a game killed as it opened the file leaves it empty...
        marked = os.path.join(self.dir, "marked")
        os.makedirs(marked)
        db = sqlite3.connect(os.path.join(marked, "analytics.db"))
        db.execute("PRAGMA application_id=%d" % 0x54465645)  # ... or marked as its own only
        db.close()
        s, players = self.summary()
        self.assertEqual(s["problems"], [])
        self.assertEqual(sorted(players), ["good", "marked", "new"])
        self.assertEqual((players["new"]["sessions"], players["marked"]["sessions"]), (0, 0))

    def test_unknown_events_and_parameters_are_named_and_the_rest_counted(self):
        start, end = match(1, 0, 1, True)
        start[3]["mood"] = "happy"
        make_store(os.path.join(self.dir, "a"),
                   [start, end, (1, 30, "dance_party", {}), (1, 31, "skin_unlock", "not an object"),
                    (1, 32, "paid_ad_impressions", {"value": "lots"})])
        s, players = self.summary()
        self.assertEqual(s["levels"][0]["won"], 1)
        kinds = {(w["kind"], w["what"]) for w in s["warnings"]}
        self.assertEqual(kinds, {("unknown parameters", "level_start: mood"),
                                 ("unknown event", "dance_party"),
                                 ("unreadable parameters", "skin_unlock"),
                                 ("bad value", "paid_ad_impressions: value 'lots'")})
        self.assertEqual(s["revenue"]["impressions"], 0)


class Page(Folder):
    def test_the_page_holds_every_figure_inline_and_the_json_the_summary(self):
        make_store(os.path.join(self.dir, "a"), match(1, 0, 1, True) + [paid(1, 25, 0.25)] +
                   [(1, 26, "ad_inter_show", {"ad_inter_position": "LevelCompletePanel"}),
                    (1, 27, "skin_unlock", {"unlock_type": "watch_video", "skin_id": "Rare_2"}),
                    (1, 28, "earn_virtual_currency", {"source": "Shop", "virtual_currency_name": "Cash",
                                                      "value": "200", "day": "0", "session": "1"})])
        make_store(os.path.join(self.dir, "b"), match(1, 0, 1, False))
        page, summary = os.path.join(self.dir, "r.html"), os.path.join(self.dir, "r.json")
        lab = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "tilefall-lab")
        done = subprocess.run([sys.executable, lab, "report", self.dir, "--html", page, "--json", summary],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(page, encoding="utf-8") as f:
            text = f.read()
        titles = ["Players reaching each level", "Win rate per level", "Time per match by level",
                  "Sessions per player", "Session length", "came back after N days",
                  "Full-screen ads per session by format", "Ad revenue per player",
                  "Ad revenue by level played", "Skins unlocked by way", "Cash earned by source"]
        for title in titles:
            with self.subTest(title):
                self.assertIn(title, text)
        self.assertEqual(text.count("<svg"), len(titles))
        self.assertNotIn("class='bad'", text)
        # Nothing to fetch: no scripts, style sheets or pictures from elsewhere.
        for needle in ("<script", "<link", "<img", "src=", "url(http"):
            self.assertNotIn(needle, text)
        with open(summary, encoding="utf-8") as f:
            data = json.load(f)
        self.assertEqual(data["players"], 2)
        self.assertEqual(data["full-screen ads per session"]["interstitial"], 0.5)
        self.assertEqual(data["cash earned by source"], {"Shop": 200})
        self.assertEqual(data["skins unlocked"], {"watch_video": 1})


class RemoteConfig(Folder):
    def test_values_the_game_would_not_take_are_named(self):
        good = {"time_interval_inter": 30, "time_interval_video_inter": 10,
                "level_start_show_inter": 2, "level_start_show_rate": 3, "level_interval_rate": 10}
        levels = {"LevelData": [{"level": 1, "isLastLevel": True, "typeMapPercent": [100, 0],
                                 "platform": 0, "amountEnemy": 2}]}
        cases = [  # what, values (over the good ones), words of the one line
            ("good", {}, None),
            ("a level list as text", {"level_data": json.dumps(levels)}, None),
            ("fraction", {"time_interval_inter": 2.5}, "not a whole number"),
            ("negative", {"level_interval_rate": -1}, "negative"),
            ("text", {"time_interval_inter": "soon"}, "not a number"),
            ("too big", {"level_start_show_inter": 2 ** 31}, "above 2147483647"),
            ("missing", {"time_interval_inter": None}, "not served"),
            ("no last level", {"level_data": json.dumps({"LevelData": [dict(levels["LevelData"][0], isLastLevel=False)]})},
             "isLastLevel"),
            ("bad weights", {"level_data": {"LevelData": [dict(levels["LevelData"][0], typeMapPercent=[50, 20])]}},
             "summing to 70"),
            ("unknown key", {"ads_everywhere": 1}, "not a key the game reads"),
        ]
        for what, change, words in cases:
            with self.subTest(what):
                values = dict(good, **change)
                values = {k: v for k, v in values.items() if v is not None}
                path = os.path.join(self.dir, "config.json")
                with open(path, "w") as f:
                    json.dump(values, f)
                _, problems = config.check(path)
                if words is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(words, problems[0])

    def test_a_file_that_is_no_configuration(self):
        path = os.path.join(self.dir, "config.json")
        for text, words in (("[1, 2]", "not a JSON object"), ("{oops", "not JSON")):
            with self.subTest(text):
                with open(path, "w") as f:
                    f.write(text)
                values, problems = config.check(path)
                self.assertIsNone(values)
                self.assertIn(words, problems[0])


class Comparison(unittest.TestCase):
    def test_the_difference_and_its_standard_error_are_paired_by_player(self):
        a = {"p1": {"revenue": 1.0, "win rate": None, "highest level started": 3},
             "p2": {"revenue": 2.0, "win rate": 0.5, "highest level started": 5},
             "p3": {"revenue": 4.0, "win rate": 1.0, "highest level started": 2}}
        b = {"p1": {"revenue": 2.0, "win rate": 0.5, "highest level started": 3},
             "p2": {"revenue": 2.5, "win rate": 0.5, "highest level started": 6},
             "p3": {"revenue": 6.0, "win rate": 0.0, "highest level started": 2},
             "p4": {"revenue": 9.0, "win rate": 0.0, "highest level started": 9}}  # not in A
        rows = {r["figure"]: r for r in compare.comparison(a, b, funnel_levels=(5,))}
        diffs = [1.0, 0.5, 2.0]
        mean = sum(diffs) / 3
        se = math.sqrt(sum((d - mean) ** 2 for d in diffs) / 2 / 3)
        self.assertEqual(rows["revenue"]["pairs"], 3)
        self.assertAlmostEqual(rows["revenue"]["difference"], mean)
        self.assertAlmostEqual(rows["revenue"]["standard error"], se)
        self.assertEqual(rows["win rate"]["pairs"], 2)  # p1 has no finished match in A
        self.assertAlmostEqual(rows["win rate"]["difference"], -0.5)
        self.assertAlmostEqual(rows["reached level 5"]["A"], 1 / 3)
        self.assertAlmostEqual(rows["reached level 5"]["B"], 1 / 3)


@unittest.skipUnless(GAME, "TILEFALL_BINARY names the game")
class GameStore(Folder):
    def test_a_store_the_game_wrote_is_read_whole(self):
        folder = os.path.join(self.dir, "player")
        remote = os.path.join(self.dir, "remote.json")
        with open(remote, "w") as f:  # one value the game refuses, and says so in its log
            json.dump({"time_interval_inter": 2.5, "time_interval_video_inter": 10,
                       "level_start_show_inter": 2, "level_start_show_rate": 3,
                       "level_interval_rate": 10}, f)
        subprocess.run([GAME, "--headless", "--bot", "casual", "--level", "2", "--matches", "1",
                        "--seed", "7", "--seconds", "120", "--ads", "fill=1,paid=1234",
                        "--remote-config", remote, "--data-dir", folder],
                       check=True, capture_output=True, timeout=120)
        s, players = self.summary("player")
        self.assertEqual(s["problems"], [])
        self.assertEqual([r["line"] for r in s["refused remote values"]],
                         ['remote config: "time_interval_inter" is 2.5, not a whole number; '
                          'the stored value stays'])
        self.assertEqual(s["warnings"], [])
        self.assertEqual(s["players"], 1)
        self.assertEqual(s["funnel"][-1]["level"], 2)
        self.assertEqual(sum(r["won"] + r["lost"] for r in s["levels"]), 1)
        impressions = s["revenue"]["impressions"]
        self.assertEqual(s["revenue"]["total"], float(Fraction(f32(f32(1234.0) / f32(1e6))) * impressions))


if __name__ == "__main__":
    unittest.main()
