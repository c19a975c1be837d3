"""Two configurations, the same players: figures for each, and B − A player by player."""
import math


def paired(a_players, b_players):
    """Rows {figure, A, B, difference, standard error, pairs} over the players in both."""
    names = sorted(set(a_players) & set(b_players))
    if not names:
        return []
    rows = []
    for key in a_players[names[0]]:
        pairs = [(a_players[n][key], b_players[n][key]) for n in names
                 if a_players[n].get(key) is not None and b_players[n].get(key) is not None]
        if not pairs:
            rows.append({"figure": key, "A": None, "B": None, "difference": None,
                         "standard error": None, "pairs": 0})
            continue
        count = len(pairs)
        mean_a = math.fsum(a for a, _ in pairs) / count
        mean_b = math.fsum(b for _, b in pairs) / count
        diffs = [b - a for a, b in pairs]
        mean_d = math.fsum(diffs) / count
        if count > 1:
            var = math.fsum((d - mean_d) ** 2 for d in diffs) / (count - 1)
            se = math.sqrt(var / count)
        else:
            se = None
        rows.append({"figure": key, "A": mean_a, "B": mean_b, "difference": mean_d,
                     "standard error": se, "pairs": count})
    return rows


def reached_rows(a_players, b_players, levels):
    """The funnel as paired shares: has the player started level L?"""
    names = sorted(set(a_players) & set(b_players))
    def reached(players, level):
        return {n: {"reached level %d" % level:
                    1.0 if players[n]["highest level started"] >= level else 0.0} for n in names}

    rows = []
    for level in levels:
        rows += paired(reached(a_players, level), reached(b_players, level))
    return rows


def comparison(a_players, b_players, funnel_levels=(2, 3, 5, 8, 10, 15, 20)):
    return paired(a_players, b_players) + reached_rows(a_players, b_players, funnel_levels)

