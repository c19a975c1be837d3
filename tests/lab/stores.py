"""Small analytics stores with known events, written with the game's own schema."""
import json
import os
import sqlite3

TICKS_PER_SECOND = 10_000_000
START = 639_028_224_000_000_000  # 2026-01-01T00:00:00Z in clock ticks
EVENT_LOG_FILE_ID = 0x54465645
GAME = os.environ.get("TILEFALL_BINARY", "")


def make_store(folder, events):
    """events: (session, seconds, name, params) rows, in order; params a dict."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "analytics.db")
    db = sqlite3.connect(path)
    db.execute("PRAGMA application_id=%d" % EVENT_LOG_FILE_ID)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, session INTEGER"
               " NOT NULL, wall INTEGER NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)")
    db.executemany("INSERT INTO events(session, wall, name, params) VALUES(?,?,?,?)",
                   [(s, START + round(t * TICKS_PER_SECOND), n, json.dumps(p))
                    for s, t, n, p in events])
    db.commit()
    db.close()
    return path


def level_params(level, result=None):
    p = {"day": "0", "session": "1", "internet_status": "true", "playtime": "00:00:01",
         "level_name": "Level %d" % level}
    if result is not None:
        p["result"] = result
    return p


def match(session, at, level, won, seconds=20.0):
    """A match at `level` started at `at` seconds: its start and end events."""
    end_level = level + 1 if won else level
    return [(session, at, "level_start", level_params(level)),
            (session, at + seconds, "level_end", level_params(end_level, "true" if won else "false"))]


def paid(session, at, value, micros=0):
    return (session, at, "paid_ad_impressions",
            {"value": value, "valuemicros": str(micros), "precision": "Precise",
             "currency": "USD", "adunitid": "local-interstitial", "network": "admob"})
