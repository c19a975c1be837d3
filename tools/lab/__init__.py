"""tilefall-lab: simulated players, a report of analytics stores, two configurations compared."""
