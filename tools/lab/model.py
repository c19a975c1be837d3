"""The person model: per-player habits drawn from the distributions in player_model.json,
and the sessions they give over the days."""
import datetime
import hashlib
import json
import math
import os
import random

DEFAULT_MODEL = os.path.join(os.path.dirname(__file__), "player_model.json")


def load(path=None):
    with open(path or DEFAULT_MODEL, encoding="utf-8") as f:
        return json.load(f)


def player_seed(base_seed, index):
    """A seed of the player's own, the same whatever the configuration."""
    digest = hashlib.sha256(("%d:%d" % (base_seed, index)).encode()).digest()
    return int.from_bytes(digest[:8], "little") % (2 ** 63 - 1) + 1


def _poisson(rng, mean):
    # Knuth's method: the means here are small.
    if mean <= 0:
        return 0
    limit, k, p = math.exp(-mean), 0, 1.0
    while True:
        p *= rng.random()
        if p <= limit:
            return k
        k += 1


class Player:
    """One simulated person: habits, then the sessions they give."""

    def __init__(self, model, seed):
        self.seed = seed
        rng = random.Random(seed)
        r, s, m = model["return"], model["sessions_per_active_day"], model["matches_per_session"]
        q, ads = model["quit_after_loss"], model["ads"]
        self.return_chance = rng.betavariate(r["beta_a"], r["beta_b"])
        extra = s["mean"] - 1
        self.sessions_a_day = 1 + (rng.gammavariate(s["gamma_shape"], extra / s["gamma_shape"])
                                   if extra > 0 else 0)
        self.matches_mean = m["median"] * math.exp(rng.gauss(0, m["log_sigma"]))
        self.quit_after_loss = rng.betavariate(q["beta_a"], q["beta_b"])
        self.paid_micros = max(1, round(ads["paid_micros_median"] *
                                        math.exp(rng.gauss(0, ads["paid_micros_log_sigma"]))))
        self._model = model
        self._rng = rng

    def sessions(self, days):
        """[(clock text, game seed, matches)] for `days` days from the model's first day."""
        model, rng = self._model, self._rng
        first = datetime.datetime.fromisoformat(model["first_day"]).replace(
            tzinfo=datetime.timezone.utc)
        start_hour, end_hour = model["session_hours"]
        gap = model["least_gap_minutes"] * 60
        most_sessions = model["sessions_per_active_day"]["most"]
        most_matches = model["matches_per_session"]["most"]
        decay = model["return"]["decay_per_day"]
        out = []
        for day in range(days):
            chance = 1.0 if day == 0 else self.return_chance * decay ** (day - 1)
            if rng.random() >= chance:
                continue
            count = min(most_sessions, 1 + _poisson(rng, self.sessions_a_day - 1))
            window = (end_hour - start_hour) * 3600
            starts = sorted(rng.uniform(0, window) for _ in range(count))
            for i in range(1, len(starts)):
                starts[i] = max(starts[i], starts[i - 1] + gap)
            for offset in starts:
                moment = first + datetime.timedelta(days=day, hours=start_hour, seconds=int(offset))
                matches = min(most_matches, 1 + _poisson(rng, self.matches_mean - 1))
                game_seed = rng.getrandbits(63) or 1
                out.append((moment.strftime("%Y-%m-%dT%H:%M:%SZ"), game_seed, matches))
        return out
