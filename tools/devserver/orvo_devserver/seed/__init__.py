"""Seed data of the stand-in, one module per area (`seed/<area>.py`, beside `areas/<area>.py`).

Every generator is deterministic: the same arguments give the same rows on every run, because
tests and benchmarks depend on the exact rows. Seed modules import only the standard library and
each other, never the web framework, so tools outside the server (e.g. `bench/models/make-data`)
can import them.
"""
import json
import os

_HERE = os.path.dirname(os.path.abspath(__file__))


def load_fixture(name):
    """A JSON fixture of this folder (e.g. "users.json"), freshly read."""
    with open(os.path.join(_HERE, name), encoding="utf-8") as f:
        return json.load(f)
