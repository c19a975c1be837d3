"""tilefall-lab simulate | report | compare."""
import argparse
import os

from . import compare, html, model, report, simulate

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_GAME = os.path.join(REPO, "build", "src", "app", "tilefall")


def _note(line):
    simulate.stderr_log(line)


def _game(args):
    game = args.game or os.environ.get("TILEFALL_GAME") or DEFAULT_GAME
    if not (os.path.isfile(game) and os.access(game, os.X_OK)):
        _note("no game to run at %s (build it, or give --game)" % game)
        return None
    return game


def _simulation_args(p):
    p.add_argument("--players", type=int, required=True, help="how many players")
    p.add_argument("--days", type=int, default=3, help="days of sessions (default 3)")
    p.add_argument("--model", default=model.DEFAULT_MODEL, help="the person model (JSON)")
    p.add_argument("--seed", type=int, default=1, help="the players' seeds come from it")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                   help="runs at once (default: every core)")
    p.add_argument("--game", help="the game binary (default: build/src/app/tilefall)")


def _simulate(args):
    game = _game(args)
    if not game:
        return 2
    return simulate.Simulation(game, args.out, args.players, args.days, args.config, args.model,
                               args.seed, args.jobs, _note).run()


def _summary(folders):
    built = report.build(folders, _note)
    return built.summary(), built.players


def _public(summary):
    return {k: v for k, v in summary.items() if not k.startswith("_")}


def _report(args):
    summary, players = _summary(args.folders)
    if args.html:
        with open(args.html, "w", encoding="utf-8") as f:
            f.write(html.page("tilefall: players, levels and ads", [("report", summary, players)],
                              notes=["Stores read from: " + ", ".join(args.folders)]))
    if args.json:
        html.write_json(args.json, _public(summary))
    if not args.html and not args.json:
        html.write_json("/dev/stdout", _public(summary))
    return 0


def _compare(args):
    game = _game(args)
    if not game:
        return 2
    arms = []
    for label, path in (("A", args.a), ("B", args.b)):
        out = os.path.join(args.out, label)
        code = simulate.Simulation(game, out, args.players, args.days, path, args.model,
                                   args.seed, args.jobs, _note).run()
        if code:
            return code
        summary, players = _summary([os.path.join(out, "players")])
        arms.append(("%s: %s" % (label, os.path.basename(path)), summary, players))
    rows = compare.comparison(arms[0][2], arms[1][2])
    notes = ["A = %s, B = %s; %d players, %d days, seed %d." %
             (args.a, args.b, args.players, args.days, args.seed)]
    with open(args.html, "w", encoding="utf-8") as f:
        f.write(html.page("tilefall: two remote configurations compared", arms, rows, notes))
    if args.json:
        html.write_json(args.json, {"A": _public(arms[0][1]), "B": _public(arms[1][1]),
                                    "B against A": rows})
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(prog="tilefall-lab", description=__doc__)
    sub = parser.add_subparsers(dest="command", required=True)

    p = sub.add_parser("simulate", help="play simulated players through days of sessions")
    _simulation_args(p)
    p.add_argument("--config", required=True, help="the remote configuration file")
    p.add_argument("--out", required=True, help="the players' folders go here")
    p.set_defaults(run=_simulate)

    p = sub.add_parser("report", help="the figures of every analytics.db under the folders")
    p.add_argument("folders", nargs="+")
    p.add_argument("--html", help="write the page here")
    p.add_argument("--json", help="write the summary here")
    p.set_defaults(run=_report)

    p = sub.add_parser("compare", help="the same players under two remote configurations")
    p.add_argument("a", metavar="A.json")
    p.add_argument("b", metavar="B.json")
    _simulation_args(p)
    p.add_argument("--out", help="the players' folders (default: lab-compare)", default="lab-compare")
    p.add_argument("--html", required=True)
    p.add_argument("--json")
    p.set_defaults(run=_compare)

    args = parser.parse_args(argv)
    try:
        return args.run(args)
    except KeyboardInterrupt:
        _note("stopped; run the same command again to go on where it stopped")
        return 130
