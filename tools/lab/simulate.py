"""Simulated players: each a data folder of its own, its sessions headless runs of the game."""
import fcntl
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

from . import config, model, progress

JOURNAL = "lab-journal.jsonl"
DONE = "lab-done"
SAVED = ".lab-saved"  # the folder's files as they were before the session under way
SETTINGS = "lab-settings.json"


def player_name(index):
    return "p%05d" % index


class Simulation:
    def __init__(self, game, out, players, days, config_path, model_path, seed, jobs, log):
        self.game, self.out, self.players, self.days = game, out, players, days
        self.config_path = os.path.abspath(config_path)
        self.model = model.load(model_path)
        self.seed, self.jobs, self.log = seed, jobs, log
        self.cache = os.path.join(out, "cache")
        self._lock = threading.Lock()
        self._running = set()  # the games under way
        self._stopping = False
        self.sessions_run = 0
        self.killed = 0

    # -- the whole run ---------------------------------------------------------------
    def run(self):
        os.makedirs(os.path.join(self.out, "players"), exist_ok=True)
        if not self._same_settings():
            return 2
        _, problems = config.check(self.config_path)
        for line in problems:
            self.log(line)
        self._warm_cache()
        todo = [i for i in range(self.players)
                if not os.path.exists(os.path.join(self._folder(i), DONE))]
        if not todo:
            self.log("all %d players are done already" % self.players)
        elif len(todo) < self.players:
            self.log("%d of %d players are done already; going on with the rest" %
                     (self.players - len(todo), self.players))
        bar = progress.Bar(len(todo), "players", self._extra)
        pool = ThreadPoolExecutor(max_workers=self.jobs)
        previous = signal.signal(signal.SIGTERM, _interrupt)
        try:
            for _ in pool.map(self._play, todo):
                bar.step()
        except KeyboardInterrupt:
            self._stop(pool)
            raise
        finally:
            signal.signal(signal.SIGTERM, previous)
            pool.shutdown(wait=True, cancel_futures=True)
            bar.close()
        self.log("%d players, %d sessions run, %d killed at the time limit" %
                 (self.players, self.sessions_run, self.killed))
        return 0

    def _stop(self, pool):
        """Asks the games under way to quit; their sessions count as not played."""
        with self._lock:
            self._stopping = True
            for process in self._running:
                process.terminate()
        pool.shutdown(wait=True, cancel_futures=True)

    def _extra(self):
        return "%d sessions, %d killed" % (self.sessions_run, self.killed)

    def _same_settings(self):
        settings = {"players": self.players, "days": self.days, "seed": self.seed,
                    "config": self.config_path, "model": self.model}
        path = os.path.join(self.out, SETTINGS)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                before = json.load(f)
            if before != settings:
                self.log("%s holds a simulation with other settings (%s); give another --out" %
                         (self.out, path))
                return False
            return True
        with open(path, "w", encoding="utf-8") as f:
            json.dump(settings, f, indent=1)
        return True

    def _warm_cache(self):
        """One short run makes the art every player's runs then read from the shared cache."""
        if os.path.exists(os.path.join(self.cache, "art-library.bin")):
            return
        warm = os.path.join(self.out, "warm-up")
        os.makedirs(warm, exist_ok=True)
        self._link_cache(warm)
        subprocess.run([self.game, "--headless", "--data-dir", warm, "--seconds", "0.1"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        shutil.rmtree(warm, ignore_errors=True)

    def _link_cache(self, folder):
        os.makedirs(self.cache, exist_ok=True)
        link = os.path.join(folder, "cache")
        if not os.path.lexists(link):
            os.symlink(os.path.abspath(self.cache), link)

    def _folder(self, index):
        return os.path.join(self.out, "players", player_name(index))

    # -- one player --------------------------------------------------------------------
    def _play(self, index):
        folder = self._folder(index)
        os.makedirs(folder, exist_ok=True)
        self._link_cache(folder)
        person = model.Player(self.model, model.player_seed(self.seed, index))
        _wait_for_folder(folder)
        done, started = _read_journal(os.path.join(folder, JOURNAL))
        saved = os.path.join(folder, SAVED)
        if started is not None and started not in done and os.path.isdir(saved):
            _restore(saved, folder)  # the session a killed simulation left half played
        for number, (clock, game_seed, matches) in enumerate(person.sessions(self.days)):
            if number in done:
                continue
            if self._stopping:
                return
            _save(folder, saved)
            _journal(folder, {"session": number, "state": "started"})
            result = self._session(folder, clock, game_seed, matches, person)
            if result is None:
                return  # stopped: played again from its start on the next simulate
            if result["killed"]:
                self.log("%s session %d (%s): killed after %g s of real time" %
                         (player_name(index), number, clock, result["seconds"]))
            _journal(folder, dict(result, session=number, state="done"))
            shutil.rmtree(saved, ignore_errors=True)
            with self._lock:
                self.sessions_run += 1
                self.killed += result["killed"]
        with open(os.path.join(folder, DONE), "w", encoding="utf-8") as f:
            f.write("done\n")

    def _session(self, folder, clock, game_seed, matches, person):
        run, ads = self.model["run"], self.model["ads"]
        args = [self.game, "--headless", "--bot", run["bot"], "--data-dir", folder,
                "--seed", str(game_seed), "--clock", clock, "--matches", str(matches),
                "--quit-after-loss", "%.6f" % person.quit_after_loss,
                "--seconds", str(run["game_seconds_limit"]),
                "--ads", "%s,paid=%d" % (ads["service"], person.paid_micros),
                "--remote-config", self.config_path]
        began = time.monotonic()
        with self._lock:
            if self._stopping:
                return None
            process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
            self._running.add(process)
        killed = False
        try:
            code = process.wait(timeout=run["wall_seconds_limit"])
        except subprocess.TimeoutExpired:
            killed = True
            process.kill()
            code = process.wait()
        finally:
            with self._lock:
                self._running.discard(process)
        if self._stopping:
            return None
        return {"clock": clock, "exit": code, "killed": killed,
                "seconds": round(time.monotonic() - began, 2)}


def _wait_for_folder(folder):
    """Waits while a game still holds the folder (one left by a simulation killed outright)."""
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)
        fcntl.flock(fd, fcntl.LOCK_UN)
    finally:
        os.close(fd)


def _interrupt(signum, frame):
    raise KeyboardInterrupt


def _read_journal(path):
    done, started = set(), None
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    entry = json.loads(line)
                except ValueError:
                    continue  # a line cut short by a kill
                if entry.get("state") == "done":
                    done.add(entry["session"])
                elif entry.get("state") == "started":
                    started = entry["session"]
    except FileNotFoundError:
        pass
    return done, started


def _journal(folder, entry):
    with open(os.path.join(folder, JOURNAL), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")
        f.flush()
        os.fsync(f.fileno())


def _data_files(folder):
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not os.path.islink(path) and name not in (JOURNAL, DONE):
            yield name, path


def _save(folder, saved):
    shutil.rmtree(saved, ignore_errors=True)
    os.makedirs(saved)
    for name, path in _data_files(folder):
        shutil.copy2(path, os.path.join(saved, name))


def _restore(saved, folder):
    for _, path in list(_data_files(folder)):
        os.remove(path)
    for name in os.listdir(saved):
        shutil.copy2(os.path.join(saved, name), os.path.join(folder, name))


def stderr_log(line):
    progress.clear_line()
    print("tilefall-lab: " + line, file=sys.stderr, flush=True)
