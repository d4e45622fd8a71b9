"""What the reference tables (contact statuses, lead sources, product categories, tags) share:
finding a row by the id in the path, the next id, and the required name of a body. Rows may hold
their ids as numbers or as text, as the service sends them."""
from ..core import ApiError, as_text


def _int_id(row):
    value = row.get("id") if isinstance(row, dict) else None
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return value
    if isinstance(value, str) and value.strip().isdigit():
        return int(value)
    return None


def next_id(rows, first=0):
    return max([i for i in map(_int_id, rows) if i is not None] + [first]) + 1


def row_of(rows, wanted, what):
    """The row whose id reads as `wanted` (the path's text); 404 when there is none."""
    for row in rows:
        if isinstance(row, dict) and as_text(row.get("id")) == wanted:
            return row
    raise ApiError(404, "%s not found" % what, "NOT_FOUND")


def required_name(body, key, what):
    """The trimmed name under `key`; 400 when it is missing, not text or blank."""
    name = body.get(key)
    if not isinstance(name, str) or not name.strip():
        raise ApiError(400, "%s name is required" % what, "VALIDATION_ERROR")
    return name.strip()


def remove_row(rows, row):
    rows[:] = [r for r in rows if r is not row]
