"""Checking a remote configuration file the way the game takes its values."""
import json
import math

# The numeric keys and the largest value the game takes for each.
NUMBER_KEYS = {
    "time_interval_inter": 2 ** 63 - 1,
    "time_interval_video_inter": 2 ** 63 - 1,
    "level_start_show_inter": 2 ** 31 - 1,
    "level_start_show_rate": 2 ** 63 - 1,
    "level_interval_rate": 2 ** 63 - 1,
}
LEVEL_KEY = "level_data"
MAX_LEVELS = 1000


def _whole_number_fault(value, largest):
    if isinstance(value, bool):
        return "not a number"
    if isinstance(value, str):
        try:
            value = int(value)
        except ValueError:
            try:
                value = float(value)
            except ValueError:
                return "not a number"
    if not isinstance(value, (int, float)):
        return "not a number"
    if isinstance(value, float):
        if not math.isfinite(value):
            return "not a finite number"
        if value != math.trunc(value):
            return "not a whole number"
    if value < 0:
        return "negative"
    if value > largest:
        return "above %d" % largest
    return None


def _level_list_fault(value):
    if isinstance(value, str):
        if not value:
            return None  # an empty list is no list: the game keeps its own
        try:
            value = json.loads(value)
        except ValueError as e:
            return "not JSON (%s)" % e
    levels = value.get("LevelData") if isinstance(value, dict) else None
    if not isinstance(levels, list) or not levels:
        return "no \"LevelData\" array of levels"
    if len(levels) > MAX_LEVELS:
        return "%d levels, more than %d" % (len(levels), MAX_LEVELS)
    for i, level in enumerate(levels, 1):
        if not isinstance(level, dict):
            return "level %d is not an object" % i
        weights = level.get("typeMapPercent")
        if (not isinstance(weights, list) or len(weights) < 2 or
                not all(isinstance(w, (int, float)) for w in weights[:2])):
            return "level %d has no grid weights" % i
        if abs(weights[0] + weights[1] - 100) > 0.01:
            return "level %d has grid weights summing to %g, not 100" % (i, weights[0] + weights[1])
        enemies = level.get("amountEnemy")
        if not isinstance(enemies, int) or isinstance(enemies, bool) or enemies < 1:
            return "level %d has no opponents" % i
    if levels[-1].get("isLastLevel") is not True:
        return "the last record is not marked isLastLevel"
    return None


def check(path):
    """(values, problems): the file's values and one line for each value the game would not
    take (it keeps the stored value then). values is None for a file that is no configuration."""
    try:
        with open(path, encoding="utf-8") as f:
            values = json.load(f)
    except OSError as e:
        return None, ["%s: cannot be read (%s)" % (path, e.strerror or e)]
    except ValueError as e:
        return None, ["%s: not JSON (%s); the game would keep every stored value" % (path, e)]
    if not isinstance(values, dict):
        return None, ["%s: not a JSON object; the game would keep every stored value" % path]
    problems = []
    for key, largest in NUMBER_KEYS.items():
        if key not in values:
            problems.append("%s: \"%s\" is not served; the game keeps its stored value" % (path, key))
            continue
        fault = _whole_number_fault(values[key], largest)
        if fault:
            problems.append("%s: \"%s\" is %s, %s; the game keeps its stored value" %
                            (path, key, json.dumps(values[key]), fault))
    if LEVEL_KEY in values:
        fault = _level_list_fault(values[LEVEL_KEY])
        if fault:
            problems.append("%s: \"%s\" is not a usable level list (%s); the game keeps its list" %
                            (path, LEVEL_KEY, fault))
    for key in values:
        if key not in NUMBER_KEYS and key != LEVEL_KEY:
            problems.append("%s: \"%s\" is not a key the game reads" % (path, key))
    return values, problems
