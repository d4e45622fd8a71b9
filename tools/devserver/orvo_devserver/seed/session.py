"""The seeded accounts: the demo author, a manager with some rights, a viewer with none, and a
sales clerk with a few (a small part of the navigation)."""
from . import load_fixture


def users():
    """Every account with its password, role and permissions, as the server keeps them."""
    return load_fixture("users.json")


def workers():
    """The accounts as people that rows are assigned to: id and names only. Accounts marked
    "in_demo_rows": false are left out, so adding an account does not reshuffle the demo rows."""
    return [{"id": u["id"], "first_name": u["first_name"], "last_name": u["last_name"]}
            for u in users() if u.get("in_demo_rows", True)]
