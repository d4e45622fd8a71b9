"""The demo company: name, logo, every permission an author holds, contact statuses, counters."""
from . import load_fixture


def company():
    return load_fixture("company.json")
