"""Reading one analytics store (analytics.db) read-only, event by event."""
import json
import os
import sqlite3
import urllib.parse

STORE_NAME = "analytics.db"
# The game marks its event log files with this SQLite application id.
EVENT_LOG_FILE_ID = 0x54465645
COLUMNS = ("id", "session", "wall", "name", "params")
BUSY_SECONDS = 1.0


class StoreProblem(Exception):
    """A store that cannot be read as a whole; the message says why."""


def find_stores(folders):
    """Every analytics.db under the folders, sorted, and the folders that hold none."""
    stores, empty = [], []
    for folder in folders:
        found = []
        if os.path.isfile(folder):
            found = [folder]
        else:
            for root, dirs, files in os.walk(folder):
                dirs[:] = sorted(d for d in dirs if not d.startswith("."))
                if STORE_NAME in files:
                    found.append(os.path.join(root, STORE_NAME))
        if not found:
            empty.append(folder)
        stores.extend(sorted(found))
    return stores, empty


def _open(path):
    if not os.path.isfile(path):
        raise StoreProblem("no such file")
    uri = "file:" + urllib.parse.quote(os.path.abspath(path)) + "?mode=ro"
    # A store its game closed has all its events in the file: read as it is, nothing is made
    # beside it. With a write-ahead log beside it (a game running, or one killed), the log
    # is read too, through the lock files its writer made.
    if not os.path.exists(path + "-wal"):
        uri += "&immutable=1"
    try:
        return sqlite3.connect(uri, uri=True, timeout=BUSY_SECONDS)
    except sqlite3.Error as e:
        raise StoreProblem("cannot be opened (%s)" % e) from e


def _check(db):
    """False for a store made but never written (a game stopped as it opened it)."""
    (app_id,) = db.execute("PRAGMA application_id").fetchone()
    (tables,) = db.execute("SELECT count(*) FROM sqlite_master").fetchone()
    if app_id in (0, EVENT_LOG_FILE_ID) and tables == 0:
        return False
    if app_id != EVENT_LOG_FILE_ID:
        raise StoreProblem("not the game's event log (application id %d)" % app_id)
    columns = tuple(row[1] for row in db.execute("PRAGMA table_info(events)"))
    if columns != COLUMNS:
        raise StoreProblem("its events table has columns %s, not %s" %
                           (", ".join(columns) or "none", ", ".join(COLUMNS)))
    return True


def _describe(error):
    text = str(error)
    if "locked" in text or "busy" in text:
        return "locked by another program (%s)" % text
    return "damaged (%s)" % text


def read_events(path):
    """Yields (session, wall ticks, name, params text) in the order they were written.

    The whole store is read in one read transaction; any SQLite error becomes a
    StoreProblem, so a caller that keeps what it read only at the end keeps whole stores.
    """
    db = _open(path)
    try:
        try:
            if not _check(db):
                return
            cursor = db.execute("SELECT session, wall, name, params FROM events ORDER BY id")
            for row in cursor:
                yield row
        except sqlite3.Error as e:
            raise StoreProblem(_describe(e)) from e
    finally:
        db.close()


def parse_params(text):
    """The parameters as a dict, or None when the text is not a JSON object."""
    try:
        value = json.loads(text)
    except (TypeError, ValueError):
        return None
    return value if isinstance(value, dict) else None
