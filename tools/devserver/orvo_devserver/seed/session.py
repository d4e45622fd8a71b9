"""The seeded accounts (see users.py: the shared ones in users.json, an area's own in
users_<area>.json)."""
from . import users as accounts


def users():
    """Every account with its password, role and permissions, as the server keeps them."""
    return accounts.load()


def workers():
    """The accounts as people that rows are assigned to: id and names only. Accounts marked
    "in_demo_rows": false are left out, so adding an account does not reshuffle the demo rows."""
    return [{"id": u["id"], "first_name": u["first_name"], "last_name": u["last_name"]}
            for u in users() if u.get("in_demo_rows", True)]
