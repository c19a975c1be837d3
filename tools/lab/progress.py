"""A progress bar on stderr: redrawn in place on a terminal, a line every tenth otherwise."""
import sys
import threading
import time

WIDTH = 30


def clear_line():
    if sys.stderr.isatty():
        sys.stderr.write("\r\033[K")


class Bar:
    def __init__(self, total, what, extra=lambda: ""):
        self.total, self.what, self.extra = total, what, extra
        self.done = 0
        self.began = time.monotonic()
        self._lock = threading.Lock()
        self._tty = sys.stderr.isatty()
        self._said = -1
        self._draw()

    def step(self):
        with self._lock:
            self.done += 1
            self._draw()

    def _draw(self):
        tenth = self.done * 10 // max(1, self.total)
        if not self._tty and tenth == self._said and self.done != self.total:
            return
        self._said = tenth
        share = self.done / self.total if self.total else 1.0
        elapsed = time.monotonic() - self.began
        left = elapsed / self.done * (self.total - self.done) if self.done else 0
        filled = int(share * WIDTH)
        text = "[%s%s] %d/%d %s, %s, %ds, about %ds left" % (
            "#" * filled, "." * (WIDTH - filled), self.done, self.total, self.what, self.extra(),
            elapsed, left)
        if self._tty:
            sys.stderr.write("\r\033[K" + text)
        else:
            sys.stderr.write(text + "\n")
        sys.stderr.flush()

    def close(self):
        if self._tty:
            sys.stderr.write("\n")
            sys.stderr.flush()
