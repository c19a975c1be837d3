"""The report page: one self-contained HTML file, the figures inline as SVG."""
import html
import json

from . import figures, plots

STYLE = """
body { font-family: sans-serif; margin: 24px auto; max-width: 1200px; color: #222; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 28px; border-bottom: 1px solid #ccc; }
table { border-collapse: collapse; margin: 8px 0; font-size: 13px; }
td, th { border: 1px solid #ccc; padding: 3px 8px; text-align: right; }
th { background: #f2f2f2; } td:first-child, th:first-child { text-align: left; }
.row { display: flex; flex-wrap: wrap; gap: 12px; } .row svg { max-width: 580px; height: auto; }
.note { color: #555; font-size: 13px; } .bad { color: #a22; }
"""


def _e(text):
    return html.escape(str(text))


def _fmt(v, digits=3):
    if v is None:
        return "–"
    if isinstance(v, float):
        if v != 0 and abs(v) < 0.01:
            return "%.3g" % v
        return ("%." + str(digits) + "f") % v
    return str(v)


def _table(head, rows):
    out = ["<table><tr>%s</tr>" % "".join("<th>%s</th>" % _e(h) for h in head)]
    for row in rows:
        out.append("<tr>%s</tr>" % "".join("<td>%s</td>" % _e(_fmt(c)) for c in row))
    out.append("</table>")
    return "\n".join(out)


def _figure(draw, *args, **kwargs):
    try:
        return draw(*args, **kwargs)
    except plots.PlotError as e:
        return "<p class='bad'>%s</p>" % _e(e)


def _levels(summary, key):
    return [(row["level"], row[key]) for row in summary["levels"]]


def _sections(arms):
    """arms: [(name, summary, per-player metrics)]; one series per arm in every figure."""
    names = [name for name, _, _ in arms]
    out = []
    out.append("<h2>Players through the levels</h2><div class='row'>")
    out.append(_figure(plots.lines, "Players reaching each level (started it)", "level", "players",
                       [(n, [(r["level"], r["players"]) for r in s["funnel"]]) for n, s, _ in arms]))
    out.append(_figure(plots.lines, "Win rate per level", "level", "won / finished",
                       [(n, _levels(s, "win rate")) for n, s, _ in arms], yrange=(0, 1)))
    out.append(_figure(plots.lines, "Time per match by level", "level", "seconds (game time)",
                       [(n, _levels(s, "seconds per match")) for n, s, _ in arms]))
    out.append("</div>")

    out.append("<h2>Sessions</h2><div class='row'>")
    out.append(_figure(plots.histogram, "Sessions per player", "sessions",
                       [(n, [m["sessions"] for m in p.values()]) for n, _, p in arms]))
    out.append(_figure(plots.histogram, "Session length", "seconds (first to last event)",
                       [(n, s["_session_lengths"]) for n, s, _ in arms]))
    out.append("</div>")
    rows = []
    for key in ("sessions per player", "session length (s)"):
        for n, s, _ in arms:
            d = s[key]
            rows.append([key + ("" if len(arms) == 1 else " · " + n), d["n"], d["mean"], d["median"], d["p90"]])
    out.append(_table(["figure", "n", "mean", "median", "90th percentile"], rows))

    out.append("<h2>Return (day milestones)</h2><div class='row'>")
    days = ["day-%d" % d for d in figures.RETURN_DAYS]
    series = []
    for n, s, _ in arms:
        series.append(("%s · milestone" % n if len(arms) > 1 else "milestone",
                       [s["return"][d]["milestone"] for d in days]))
        series.append(("%s · that day or later" % n if len(arms) > 1 else "that day or later",
                       [s["return"][d]["milestone or later"] for d in days]))
    out.append(_figure(plots.bars, "Share of players who came back after N days", "share of players",
                       days, series))
    out.append("</div><p class='note'>A day milestone is sent once, when the days since the game "
               "was last closed first reach 1…7; a longer absence sends its own milestone and the "
               "shorter ones are not sent after it.</p>")

    out.append("<h2>Ads</h2><div class='row'>")
    out.append(_figure(plots.bars, "Full-screen ads per session by format", "shows per session",
                       list(figures.FORMATS),
                       [(n, [s["full-screen ads per session"][f] for f in figures.FORMATS])
                        for n, s, _ in arms]))
    out.append(_figure(plots.histogram, "Ad revenue per player", "revenue (currency units)",
                       [(n, [m["revenue"] for m in p.values()]) for n, _, p in arms]))
    out.append(_figure(plots.lines, "Ad revenue by level played", "level", "revenue (all players)",
                       [(n, _levels(s, "revenue")) for n, s, _ in arms]))
    out.append("</div>")
    out.append(_table(["figure"] + names,
                      [["revenue, total"] + [s["revenue"]["total"] for _, s, _ in arms],
                       ["paid impressions"] + [s["revenue"]["impressions"] for _, s, _ in arms],
                       ["revenue per player"] + [s["revenue"]["per player"] for _, s, _ in arms],
                       ["banner shows per session"] + [s["banner shows per session"] for _, s, _ in arms]]))
    out.append("<p class='note'>Each paid impression is taken as the 32-bit float its event "
               "carries; the sums are exact and rounded once.</p>")

    out.append("<h2>Skins and cash</h2><div class='row'>")
    kinds = sorted({k for _, s, _ in arms for k in s["skins unlocked"]})
    out.append(_figure(plots.bars, "Skins unlocked by way", "skins (all players)", kinds,
                       [(n, [s["skins unlocked"].get(k, 0) for k in kinds]) for n, s, _ in arms]))
    sources = sorted({k for _, s, _ in arms for k in s["cash earned by source"]})
    items = sorted({k for _, s, _ in arms for k in s["cash spent by item"]})
    labels = ["earned: " + k for k in sources] + ["spent: " + k for k in items]
    out.append(_figure(plots.bars, "Cash earned by source and spent by item", "cash (all players)",
                       labels,
                       [(n, [s["cash earned by source"].get(k, 0) for k in sources] +
                         [s["cash spent by item"].get(k, 0) for k in items]) for n, s, _ in arms]))
    out.append("</div>")

    out.append("<h2>Levels</h2>")
    for n, s, _ in arms:
        if len(arms) > 1:
            out.append("<p><b>%s</b></p>" % _e(n))
        out.append(_table(["level", "started", "won", "lost", "win rate", "seconds per match", "revenue"],
                          [[r["level"], r["started"], r["won"], r["lost"], r["win rate"],
                            r["seconds per match"], r["revenue"]] for r in s["levels"]]))
    return out


def _problems(arms):
    out = ["<h2>Input problems</h2>"]
    any_line = False
    for n, s, _ in arms:
        lines = (["store: " + p for p in s["problems"]] +
                 ["%s (%s), in %d stores" % (w["kind"], w["what"], w["stores"]) for w in s["warnings"]] +
                 ["the game refused a remote value: %s (%d runs)" % (r["line"], r["runs"])
                  for r in s["refused remote values"]])
        if lines:
            any_line = True
            out.append("<p><b>%s</b></p><ul>%s</ul>" % (_e(n), "".join("<li class='bad'>%s</li>" % _e(l) for l in lines)))
    if not any_line:
        out.append("<p class='note'>None: every store was read whole and every event was one the report knows.</p>")
    return out


def page(title, arms, comparison=None, notes=()):
    """arms: [(name, summary, per-player metrics)]; comparison: rows of the paired table."""
    body = ["<h1>%s</h1>" % _e(title)]
    for line in notes:
        body.append("<p class='note'>%s</p>" % _e(line))
    body.append(_table(["", *[n for n, _, _ in arms]],
                       [["players (stores read)"] + [s["players"] for _, s, _ in arms],
                        ["sessions"] + [s["sessions"] for _, s, _ in arms],
                        ["stores left out"] + [len(s["problems"]) for _, s, _ in arms]]))
    if comparison:
        body.append("<h2>B against A, player by player (same seeds)</h2>")
        body.append(_table(["figure (per player)", "A", "B", "B − A", "standard error", "pairs"],
                           [[c["figure"], c["A"], c["B"], c["difference"], c["standard error"], c["pairs"]]
                            for c in comparison]))
        body.append("<p class='note'>Each player is played under both configurations with the "
                    "same seeds; the difference is the mean of the players' differences and its "
                    "standard error the spread of those differences over √pairs.</p>")
    body += _sections(arms)
    body += _problems(arms)
    return ("<!DOCTYPE html>\n<html lang='en'><head><meta charset='utf-8'><title>%s</title>"
            "<style>%s</style></head><body>\n%s\n</body></html>\n" % (_e(title), STYLE, "\n".join(body)))


def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, sort_keys=False)
        f.write("\n")
