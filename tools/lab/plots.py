"""Figures drawn by gnuplot as SVG, ready to sit inline in a page."""
import math
import os
import re
import subprocess
import tempfile

WIDTH, HEIGHT = 580, 300
COLOURS = ("#2a6fbb", "#d9822b", "#3a9a5b", "#b8435e")


class PlotError(Exception):
    pass


def _quote(text):
    return '"%s"' % str(text).replace("\\", "\\\\").replace('"', '\\"')


def _number(v):
    return "NaN" if v is None or (isinstance(v, float) and not math.isfinite(v)) else repr(float(v))


def _run(script, data_rows):
    with tempfile.TemporaryDirectory(prefix="tilefall-lab-") as tmp:
        data = os.path.join(tmp, "data.tsv")
        with open(data, "w", encoding="utf-8") as f:
            for row in data_rows:
                f.write("\t".join(row) + "\n")
        head = [
            "set terminal svg size %d,%d dynamic noenhanced font 'sans,11' background '#ffffff'" % (WIDTH, HEIGHT),
            "set datafile separator '\\t'",
            "set datafile missing 'NaN'",
            "set border 3", "set xtics nomirror", "set ytics nomirror",
            "set grid ytics lc rgb '#dddddd'", "set key below",
        ]
        for i, colour in enumerate(COLOURS, 1):
            head.append("set linetype %d lc rgb '%s' lw 2 pt 7 ps 0.6" % (i, colour))
        try:
            done = subprocess.run(["gnuplot"], input="\n".join(head + script).replace("DATA", _quote(data)),
                                  capture_output=True, text=True, timeout=60, check=False)
        except (OSError, subprocess.TimeoutExpired) as e:
            raise PlotError("gnuplot cannot run (%s)" % e) from e
    if done.returncode != 0 or "<svg" not in done.stdout:
        raise PlotError("gnuplot: %s" % (done.stderr.strip() or "no picture"))
    svg = done.stdout[done.stdout.index("<svg"):]
    # Inline pictures need no fixed pixel ids of their own beyond the page's.
    return re.sub(r"<title>Gnuplot</title>", "", svg)


def _labels(title, xlabel, ylabel):
    return ["set title %s" % _quote(title), "set xlabel %s" % _quote(xlabel),
            "set ylabel %s" % _quote(ylabel)]


def lines(title, xlabel, ylabel, series, yrange=None):
    """series: [(name, [(x, y), ...])], x numbers; one line each."""
    xs = sorted({x for _, points in series for x, _ in points})
    table = [{x: y for x, y in points} for _, points in series]
    rows = [[_number(x)] + [_number(t.get(x)) for t in table] for x in xs]
    if not rows:
        rows = [["0"] + ["NaN"] * len(series)]
    script = _labels(title, xlabel, ylabel)
    if yrange:
        script.append("set yrange [%s:%s]" % yrange)
    else:
        script.append("set yrange [0:*]")
    plots = ["DATA using 1:%d with linespoints lt %d title %s" % (i + 2, i + 1, _quote(name))
             for i, (name, _) in enumerate(series)]
    script.append("plot " + ", ".join(plots))
    return _run(script, rows)


def bars(title, ylabel, categories, series, xlabel=""):
    """categories: labels; series: [(name, [value per category])], side by side."""
    rows = [[_quote(c)] + [_number(v) for v in values]
            for c, *values in zip(categories, *[v for _, v in series])]
    if not rows:
        rows = [['"none"'] + ["0"] * len(series)]
    script = _labels(title, xlabel, ylabel) + [
        "set style data histograms", "set style histogram clustered gap 1",
        "set style fill solid 0.85 border -1", "set boxwidth 0.9", "set yrange [0:*]",
        "set xtics rotate by -30" if len(rows) > 8 else "set xtics norotate",
    ]
    plots = []
    for i, (name, _) in enumerate(series):
        using = "%d:xtic(1)" % (i + 2) if i == 0 else "%d" % (i + 2)
        plots.append("DATA using %s lt %d title %s" % (using, i + 1, _quote(name)))
    script.append("plot " + ", ".join(plots))
    return _run(script, rows)


def histogram(title, xlabel, series, bins=12):
    """series: [(name, [values])]; the share of each series' values in each bin."""
    everything = [v for _, values in series for v in values if v is not None]
    if not everything:
        return bars(title, "share", [], [(name, []) for name, _ in series], xlabel)
    low, high = min(everything), max(everything)
    if all(float(v).is_integer() for v in everything) and high - low < 30:
        bins, width = int(high - low) + 1, 1.0  # one bin per whole number
        labels = ["%d" % (low + i) for i in range(bins)]
    else:
        width = (high - low) / bins if high > low else 1.0
        labels = [_short(low + i * width) for i in range(bins)]
    shares = []
    for name, values in series:
        values = [v for v in values if v is not None]
        counts = [0] * bins
        for v in values:
            counts[min(bins - 1, int((v - low) / width))] += 1
        shares.append((name, [c / len(values) if values else 0 for c in counts]))
    return bars(title, "share of the values", labels, shares, xlabel)


def _short(x):
    if abs(x) >= 100:
        return "%d" % round(x)
    if abs(x) >= 1:
        return "%.1f" % x
    return "%.3g" % x
