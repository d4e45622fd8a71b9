"""The seeded accounts, one file per area, and the id range each area draws its accounts from.

`users.json` holds the accounts every area signs in with (the demo author, who holds every right;
a manager with some; a viewer with none; a sales clerk with a few). An area that needs accounts
of its own (a user with one right, to show a refusal) adds them to `users_<area>.json`, taking
ids from its range in AREAS below, so that areas worked on side by side never pick the same id.
A file whose area is not in AREAS, an id outside the area's range, or an id or e-mail that two
accounts share stops the server from starting (and fails the stand-in's unit tests).

Area accounts are left out of the demo rows (`"in_demo_rows": false` unless a file says
otherwise), so adding one does not reshuffle the rows the tests know.
"""
import os

from . import load_fixture

_HERE = os.path.dirname(os.path.abspath(__file__))

# (area, first id, last id, ids it kept from before the ranges) in the order the accounts are
# listed (the bootstrap record's users come in this order). A new area adds its row at the end,
# with the next free hundred.
AREAS = (
    ("core", 1, 99, ()),
    ("automations", 100, 199, (5, 6)),
    ("contacts", 200, 299, (22, 23)),
    ("catalogue", 300, 399, (7, 8)),
    ("warehouse", 400, 499, (24,)),
    ("sales", 500, 599, ()),
    ("tasks", 600, 699, ()),
    ("home", 700, 799, ()),
    ("team_chat", 800, 899, ()),
    ("email", 900, 999, ()),
    ("social_inbox", 1000, 1099, ()),
    ("calls", 1100, 1199, ()),
    ("campaigns", 1200, 1299, ()),
    ("templates", 1300, 1399, ()),
    ("social_posts", 1400, 1499, ()),
    ("channel_accounts", 1500, 1599, ()),
    ("website", 1600, 1699, ()),
    ("media", 1700, 1799, ()),
    ("assistant", 1800, 1899, ()),
    ("reports", 1900, 1999, ()),
    ("company", 2000, 2099, ()),
    ("send_jobs", 2100, 2199, ()),
    ("mailbox", 2200, 2299, ()),
    ("pbx", 2300, 2399, ()),
    ("roles", 2400, 2499, ()),
    ("change_batches", 2500, 2599, ()),
    ("locations", 2600, 2699, ()),
)


def file_of(area):
    return "users.json" if area == "core" else "users_%s.json" % area


def _area_files():
    """The area of every users file in this folder."""
    names = sorted(n for n in os.listdir(_HERE) if n == "users.json" or (n.startswith("users_") and n.endswith(".json")))
    return {("core" if n == "users.json" else n[len("users_"):-len(".json")]): n for n in names}


def check(accounts_by_area):
    """Raises ValueError for an account outside its area's range or one sharing an id or e-mail."""
    ranges = {area: (first, last, kept) for area, first, last, kept in AREAS}
    seen_ids, seen_emails = {}, {}
    for area, accounts in accounts_by_area:
        if area not in ranges:
            raise ValueError("seed/%s: area %r has no id range in seed/users.py" % (file_of(area), area))
        first, last, kept = ranges[area]
        for account in accounts:
            uid, email = account.get("id"), str(account.get("email", "")).lower()
            if not isinstance(uid, int) or isinstance(uid, bool) or not (first <= uid <= last or uid in kept):
                raise ValueError("seed/%s: id %r is outside %s's range %d-%d" % (file_of(area), uid, area, first, last))
            if uid in seen_ids:
                raise ValueError("seed/%s: id %d is taken by seed/%s" % (file_of(area), uid, file_of(seen_ids[uid])))
            if not email or email in seen_emails:
                raise ValueError("seed/%s: e-mail %r is missing or taken by seed/%s"
                                 % (file_of(area), email, file_of(seen_emails.get(email, area))))
            seen_ids[uid], seen_emails[email] = area, area


def load():
    """Every seeded account, checked, core's first, then each area's in the order of AREAS."""
    files = _area_files()
    known = [area for area, _, _, _ in AREAS]
    order = known + sorted(a for a in files if a not in known)
    accounts_by_area = []
    for area in order:
        if area not in files:
            continue
        accounts = load_fixture(files[area])
        if area != "core":
            for account in accounts:
                account.setdefault("in_demo_rows", False)
        accounts_by_area.append((area, accounts))
    check(accounts_by_area)
    return [account for _, accounts in accounts_by_area for account in accounts]
