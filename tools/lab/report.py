"""The report over stores: every store read on its own, the players folded into figures."""
import os
import statistics
from collections import Counter, defaultdict

from . import figures, store

LOG_NAME = "tilefall.log"
# Lines of the game's log that say a remote value was not taken.
REFUSED_MARKS = ("the stored value stays", "not a usable level list", "is not usable")


def describe(values):
    values = sorted(v for v in values if v is not None)
    if not values:
        return {"n": 0, "mean": None, "median": None, "p90": None}
    return {"n": len(values), "mean": sum(values) / len(values),
            "median": statistics.median(values),
            "p90": values[min(len(values) - 1, int(0.9 * len(values)))]}


class Report:
    """Folds whole players in; keeps per-level and per-source totals and one line of
    scalar figures per player, never a store's events."""

    def __init__(self):
        self.players = {}  # name -> metrics
        self.problems = []  # lines: stores left out and the like
        self.warnings = Counter()  # (kind, text) -> stores that show it
        self.config_lines = Counter()  # the game's own lines about remote values it refused
        self.max_levels = Counter()
        self.starts, self.wins, self.losses = Counter(), Counter(), Counter()
        self.match_seconds = defaultdict(float)
        self.ads, self.sessions, self.banners = Counter(), 0, 0
        self.session_lengths = []
        self.revenue = figures.ExactSum()
        self.revenue_by_level = defaultdict(figures.ExactSum)
        self.impressions = 0
        self.skins, self.earned, self.spent = Counter(), Counter(), Counter()
        self.returned = Counter()
        self.returned_after = Counter()

    def add(self, p):
        self.players[p.name] = p.metrics()
        self.max_levels[p.max_level] += 1
        self.starts.update(p.starts)
        self.wins.update(p.wins)
        self.losses.update(p.losses)
        for level, seconds in p.match_seconds.items():
            self.match_seconds[level] += seconds
        self.ads.update(p.ads)
        self.banners += p.banners
        self.sessions += p.sessions
        self.session_lengths.extend(p.session_seconds())
        self.revenue.extend(p.revenue)
        self.impressions += len(p.revenue)
        for level, values in p.revenue_by_level.items():
            self.revenue_by_level[level].extend(values)
        self.skins.update(p.skins)
        self.earned.update(p.earned)
        self.spent.update(p.spent)
        for day in figures.RETURN_DAYS:
            self.returned[day] += p.returned(day)
            self.returned_after[day] += p.returned_after(day)
        for warning in set(p.warnings):
            self.warnings[warning] += 1

    # -- the figures -------------------------------------------------------------------
    def summary(self):
        n = len(self.players)
        top = max(self.max_levels) if self.max_levels else 0
        reached = [{"level": level,
                    "players": sum(c for top_level, c in self.max_levels.items() if top_level >= level)}
                   for level in range(1, top + 1)]
        levels = sorted(set(self.starts) | set(self.wins) | set(self.losses))
        per_level = []
        for level in levels:
            ended = self.wins[level] + self.losses[level]
            per_level.append({
                "level": level, "started": self.starts[level], "won": self.wins[level],
                "lost": self.losses[level],
                "win rate": self.wins[level] / ended if ended else None,
                "seconds per match": self.match_seconds[level] / ended if ended else None,
                "revenue": self.revenue_by_level[level].value if level in self.revenue_by_level else 0.0,
            })
        metrics = list(self.players.values())
        return {
            "players": n,
            "sessions": self.sessions,
            "funnel": reached,
            "levels": per_level,
            "sessions per player": describe(m["sessions"] for m in metrics),
            "session length (s)": describe(self.session_lengths),
            "_session_lengths": self.session_lengths,
            "return": {"day-%d" % d: {"milestone": self.returned[d] / n if n else None,
                                      "milestone or later": self.returned_after[d] / n if n else None}
                       for d in figures.RETURN_DAYS},
            "full-screen ads per session": {fmt: self.ads[fmt] / self.sessions if self.sessions else None
                                            for fmt in figures.FORMATS},
            "banner shows per session": self.banners / self.sessions if self.sessions else None,
            "revenue": {"total": self.revenue.value, "impressions": self.impressions,
                        "per player": self.revenue.value / n if n else None,
                        "per player spread": describe(m["revenue"] for m in metrics)},
            "skins unlocked": dict(sorted(self.skins.items())),
            "skins unlocked per player": sum(self.skins.values()) / n if n else None,
            "cash earned by source": dict(sorted(self.earned.items())),
            "cash spent by item": dict(sorted(self.spent.items())),
            "problems": list(self.problems),
            "warnings": [{"kind": k, "what": w, "stores": c}
                         for (k, w), c in sorted(self.warnings.items())],
            "refused remote values": [{"line": line, "runs": c}
                                      for line, c in sorted(self.config_lines.items())],
        }


def _refused_lines(folder):
    """The game's own log lines about remote values it did not take, without their time."""
    path = os.path.join(folder, LOG_NAME)
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if "remote config:" in line and any(m in line for m in REFUSED_MARKS):
                    yield line[line.index("remote config:"):].strip()
    except OSError:
        return


def build(folders, note=lambda line: None):
    """Reads every store under the folders, one at a time, into a Report."""
    report = Report()
    stores, empty = store.find_stores(folders)
    for folder in empty:
        line = ("%s: no %s in it" % (folder, store.STORE_NAME) if os.path.exists(folder)
                else "%s: no such folder" % folder)
        report.problems.append(line)
        note(line)
    names = Counter()
    for path in stores:
        folder = os.path.dirname(path)
        name = os.path.basename(folder) or folder
        names[name] += 1
        if names[name] > 1:
            name = os.path.relpath(folder)
        try:
            player = figures.read_player(path, name)
        except store.StoreProblem as e:
            line = "%s: %s; this store is left out" % (path, e)
            report.problems.append(line)
            note(line)
            continue
        report.add(player)
        for line in _refused_lines(folder):
            report.config_lines[line] += 1
    return report
