"""The seeded accounts: the demo author, a manager with some rights and a viewer with none."""
from . import load_fixture


def users():
    """Every account with its password, role and permissions, as the server keeps them."""
    return load_fixture("users.json")


def workers():
    """The accounts as people that rows are assigned to: id and names only."""
    return [{"id": u["id"], "first_name": u["first_name"], "last_name": u["last_name"]} for u in users()]
