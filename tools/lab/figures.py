"""The report's figures: one player's store folded into a PlayerStats, players into a Report."""
import math
import struct
from collections import Counter, defaultdict

from . import catalogue, store

TICKS_PER_SECOND = 10_000_000
RETURN_DAYS = (1, 3, 7)
FORMATS = ("interstitial", "rewarded", "app-open")


class ExactSum:
    """An exact sum of 32-bit floats, rounded once when read: every such float is a whole
    multiple of 2^-149, so the sum is kept as a whole number of those."""

    SCALE = 2 ** 149

    def __init__(self):
        self.units = 0

    def add(self, value):
        self.units += int(value * self.SCALE)  # exact: value has at most 24 significant bits
        return self

    def extend(self, values):
        for v in values:
            self.add(v)
        return self

    @property
    def value(self):
        return self.units / self.SCALE  # int / int rounds correctly


def as_float32(value):
    """The value as the 32-bit float the game computed it in."""
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def level_number(text):
    """"Level 7" -> 7; None for anything else."""
    if isinstance(text, str) and text.startswith("Level "):
        number = text[len("Level "):]
        if number.isdigit():
            return int(number)
    return None


def whole(text):
    try:
        return int(text)
    except (TypeError, ValueError):
        return None


class PlayerStats:
    """What one store says about its player."""

    def __init__(self, name):
        self.name = name
        self.runs = {}  # session number -> [first wall, last wall]
        self.max_level = 0
        self.starts = Counter()  # level -> matches started
        self.wins = Counter()
        self.losses = Counter()
        self.match_seconds = defaultdict(float)  # level -> seconds of finished matches
        self.ads = Counter()  # format -> full-screen shows
        self.banners = 0
        self.revenue = []  # 32-bit values of the paid impressions
        self.revenue_by_level = defaultdict(list)
        self.day_milestones = set()
        self.skins = Counter()  # unlock type -> skins unlocked
        self.earned = Counter()  # source -> cash
        self.spent = Counter()  # item -> cash
        self.warnings = []  # (kind, text): parameters the report does not know and the like
        self._level = None  # the level being played in the current run
        self._last_level = 1  # the last level seen in this store
        self._started_at = None  # wall ticks of the current match's start
        self._run = None

    # -- reading -----------------------------------------------------------------------
    def add(self, session, wall, name, params_text):
        if session != self._run:
            self._run = session
            self._level = None
            self._started_at = None
        span = self.runs.setdefault(session, [wall, wall])
        span[1] = max(span[1], wall)
        known = catalogue.parameters_of(name)
        if known is None:
            self.warnings.append(("unknown event", name))
            return
        params = store.parse_params(params_text)
        if params is None:
            self.warnings.append(("unreadable parameters", name))
            return
        extra = [p for p in params if p not in known]
        if extra:
            self.warnings.append(("unknown parameters", "%s: %s" % (name, ", ".join(sorted(extra)))))
        handler = _HANDLERS.get(name)
        if handler:
            handler(self, wall, params)
        elif name.startswith("campaign_day_"):
            self.day_milestones.add(int(name[len("campaign_day_"):]))

    def _level_start(self, wall, params):
        level = level_number(params.get("level_name"))
        if level is None:
            self.warnings.append(("bad value", "level_start: level_name %r" %
                                  params.get("level_name")))
            return
        self._level = self._last_level = level
        self._started_at = wall
        self.max_level = max(self.max_level, level)
        self.starts[level] += 1

    def _level_end(self, wall, params):
        result = params.get("result")
        # The match's level is the one its start named; a win has moved "Level" on already.
        level = self._level if self._started_at is not None else None
        if level is None or result not in ("true", "false"):
            self.warnings.append(("unmatched level_end", "result %r" % result))
            return
        (self.wins if result == "true" else self.losses)[level] += 1
        self.match_seconds[level] += (wall - self._started_at) / TICKS_PER_SECOND
        self._started_at = None

    def _paid(self, wall, params):
        value = params.get("value")
        if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
            self.warnings.append(("bad value", "paid_ad_impressions: value %r" % value))
            return
        value = as_float32(value)
        self.revenue.append(value)
        level = self._level if self._level is not None else self._last_level
        self.revenue_by_level[level].append(value)

    # -- per-player figures --------------------------------------------------------------
    @property
    def sessions(self):
        return len(self.runs)

    def matches(self):
        return sum(self.wins.values()) + sum(self.losses.values())

    def session_seconds(self):
        return [(last - first) / TICKS_PER_SECOND for first, last in self.runs.values()]

    def returned(self, day):
        """Whether the day milestone of `day` was sent."""
        return day in self.day_milestones

    def returned_after(self, day):
        """Whether any day milestone of `day` or more was sent (the milestone of a longer
        absence replaces the shorter ones)."""
        return any(d >= day for d in self.day_milestones)

    def metrics(self):
        """Scalar figures of this player, the unit the comparison pairs."""
        matches = self.matches()
        lengths = self.session_seconds()
        m = {
            "sessions": self.sessions,
            "matches": matches,
            "highest level started": self.max_level,
            "win rate": sum(self.wins.values()) / matches if matches else None,
            "session length (s)": sum(lengths) / len(lengths) if lengths else None,
            "revenue": ExactSum().extend(self.revenue).value,
            "skins unlocked": sum(self.skins.values()),
            "cash earned": sum(self.earned.values()),
            "cash spent": sum(self.spent.values()),
        }
        for fmt in FORMATS:
            m["%s per session" % fmt] = self.ads[fmt] / self.sessions if self.sessions else None
        for day in RETURN_DAYS:
            m["day-%d milestone" % day] = 1.0 if self.returned(day) else 0.0
        return m


def _cash(counter, key):
    def handler(self, wall, params):
        value = whole(params.get("value"))
        if value is None:
            self.warnings.append(("bad value", "cash value %r" % params.get("value")))
            return
        getattr(self, counter)[params.get(key, "?")] += value
    return handler


def _ad_show(fmt):
    def handler(self, wall, params):
        self.ads[fmt] += 1
    return handler


def _banner(self, wall, params):
    self.banners += 1


def _skin(self, wall, params):
    self.skins[params.get("unlock_type", "?")] += 1


_HANDLERS = {
    "level_start": PlayerStats._level_start,
    "level_end": PlayerStats._level_end,
    "paid_ad_impressions": PlayerStats._paid,
    "earn_virtual_currency": _cash("earned", "source"),
    "spend_virtual_currency": _cash("spent", "item_name"),
    "skin_unlock": _skin,
    "ad_banner_show": _banner,
}
_HANDLERS.update({name: _ad_show(fmt) for name, fmt in catalogue.FULL_SCREEN_SHOWS.items()})


def read_player(path, name):
    """The player of one store; raises store.StoreProblem when it cannot be read whole."""
    stats = PlayerStats(name)
    for row in store.read_events(path):
        stats.add(*row)
    return stats
