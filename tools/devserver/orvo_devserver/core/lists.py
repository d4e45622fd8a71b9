"""The list helpers every area uses: search, filters, date ranges, sorting and paging by the
query parameters the client sends ("search", a filter's own name, "date_from"/"date_to",
"sort"/"order", "page"/"limit"), and `Listing`, which declares them once per list endpoint:

    CONTACTS = Listing(search=("first_name", "last_name", "email"), equal=("status_id",),
                       dates=[DateRange("created_at")], sortable=("created_at", "first_name"),
                       default_limit=20)

    return CONTACTS.answer(request, rows)   # {"success", "data": page, "pagination"}

Filters compare the row's value as text with the query's ("3" finds 3, "true" finds true).
Rows that are not JSON objects (tests plant such rows to see the client survive them) pass
through search and filters untouched and sort after the others.
"""
from .envelope import ApiError, ok

MAX_LIMIT = 1000


def as_text(value):
    """A row value as the filters compare it: "" for none, "true"/"false" for booleans."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    return str(value)


_text = as_text


def _pairs(fields):
    """(query parameter, row field) pairs from names, or from pairs where the two differ."""
    return [(f, f) if isinstance(f, str) else tuple(f) for f in fields]


def _value_of(row, field):
    return field(row) if callable(field) else row.get(field)


def search_rows(rows, request, fields, param="search"):
    """Rows where the trimmed "search" text occurs, ignoring case, in one of `fields`; a field may
    also be a function of the row (e.g. a full name built from two fields)."""
    needle = request.query.get(param, "").strip().lower()
    if not needle:
        return rows
    return [r for r in rows if not isinstance(r, dict)
            or any(needle in _text(_value_of(r, f)).lower() for f in fields)]


def where_equal(rows, request, fields):
    """Rows whose field equals its query parameter, for each of `fields` the query gives
    non-empty ("status=paid")."""
    for param, field in _pairs(fields):
        wanted = request.query.get(param)
        if wanted:
            rows = [r for r in rows if not isinstance(r, dict) or _text(r.get(field)) == wanted]
    return rows


def as_flag(value):
    """A row value read as a yes/no flag: true, a non-zero number, "1" or "true" (any case)."""
    if isinstance(value, bool):
        return value
    if isinstance(value, (int, float)):
        return value != 0
    return isinstance(value, str) and value.strip().lower() in ("1", "true")


def where_flag(rows, request, fields):
    """Rows whose field, read as a flag, is what its query parameter says ("true"/"1" or
    "false"/"0"); any other value of the parameter filters nothing. Rows keep flags as booleans
    or as 1/0, as the service sends them."""
    for param, field in _pairs(fields):
        wanted = request.query.get(param, "").strip().lower()
        if wanted in ("true", "1", "false", "0"):
            expected = wanted in ("true", "1")
            rows = [r for r in rows if not isinstance(r, dict) or as_flag(r.get(field)) == expected]
    return rows


def where_in(rows, request, fields):
    """Rows whose field is one of the values its query parameter lists, comma-separated or
    repeated ("status=paid,pending" or "status=paid&status=pending")."""
    for param, field in _pairs(fields):
        wanted = {v.strip() for given in request.query.getall(param, []) for v in given.split(",")}
        wanted.discard("")
        if wanted:
            rows = [r for r in rows if not isinstance(r, dict) or _text(r.get(field)) in wanted]
    return rows


class DateRange:
    """A range over a date field by two query parameters, each a day "yyyy-MM-dd" and inclusive.
    The field's day is the start of its text ("2025-03-05T18:00:00.000Z" is 2025-03-05)."""

    def __init__(self, field, since="date_from", until="date_to"):
        self.field = field
        self.since = since
        self.until = until

    def apply(self, rows, request):
        since = request.query.get(self.since)
        until = request.query.get(self.until)
        if not since and not until:
            return rows
        return [r for r in rows if not isinstance(r, dict) or self._within(r, since, until)]

    def _within(self, row, since, until):
        value = row.get(self.field)
        if not isinstance(value, str) or not value:
            return False  # a row without the date is in no range
        day = value[:10]
        return (not since or day >= since) and (not until or day <= until)


def where_dates(rows, request, ranges):
    for date_range in ranges:
        rows = date_range.apply(rows, request)
    return rows


def _sort_key(value):
    # Numbers before texts before anything else before nothing, so mixed columns still sort.
    if isinstance(value, (int, float)):
        return (0, value)
    if isinstance(value, str):
        return (1, value)
    if value is None:
        return (3, 0)
    return (2, _text(value))


def sort_rows(rows, request, sortable, tie="id", default=None):
    """Rows sorted by the "sort" field, which must be one of `sortable` (else 400), in the "order"
    "asc" (the default) or "desc"; equal values are ordered by `tie` in the same direction.
    Without "sort", `default` (a (field, order) pair) applies when given. No `sortable`: "sort"
    is not read at all."""
    field = request.query.get("sort") if sortable else None
    order = request.query.get("order", "asc")
    if field:
        if field not in sortable:
            raise ApiError(400, "Unknown sort field", "BAD_REQUEST")
    elif default:
        field, order = default
    else:
        return rows
    objects = [r for r in rows if isinstance(r, dict)]
    others = [r for r in rows if not isinstance(r, dict)]
    objects.sort(key=lambda r: (_sort_key(r.get(field)), _sort_key(r.get(tie))), reverse=(order == "desc"))
    return objects + others


def paginate(rows, request, default_limit=20):
    """One page of `rows` by the request's "page" and "limit", with the pagination block."""
    def as_int(name, default):
        try:
            return max(1, int(request.query.get(name, default)))
        except ValueError:
            return default
    page = as_int("page", 1)
    limit = min(as_int("limit", default_limit), MAX_LIMIT)
    total = len(rows)
    pages = max(1, (total + limit - 1) // limit)
    start = (page - 1) * limit
    return rows[start:start + limit], {"page": page, "pages": pages, "total": total, "limit": limit}


class Listing:
    """One list endpoint's query: searched fields, equality, in-list and flag filters (names, or
    (parameter, field) pairs), date ranges, sortable fields, a default sort and the page size
    when "limit" is absent."""

    def __init__(self, search=(), equal=(), among=(), dates=(), sortable=(), default_sort=None,
                 default_limit=20, tie="id", flags=()):
        self.search = tuple(search)
        self.equal = tuple(equal)
        self.among = tuple(among)
        self.flags = tuple(flags)
        self.dates = tuple(dates)
        self.sortable = frozenset(sortable)
        self.default_sort = default_sort
        self.default_limit = default_limit
        self.tie = tie

    def select(self, request, rows):
        """The rows the query asks for, in its order, before paging."""
        if self.search:
            rows = search_rows(rows, request, self.search)
        rows = where_equal(rows, request, self.equal)
        rows = where_in(rows, request, self.among)
        rows = where_flag(rows, request, self.flags)
        rows = where_dates(rows, request, self.dates)
        return sort_rows(rows, request, self.sortable, self.tie, self.default_sort)

    def paginate(self, request, rows):
        """(page rows, pagination block) of `rows` as given (select them first)."""
        return paginate(rows, request, self.default_limit)

    def answer(self, request, rows, **extra):
        """The success envelope of one page of the selected rows; `extra` keys follow
        "pagination"."""
        page, pagination = self.paginate(request, self.select(request, rows))
        return ok(page, pagination=pagination, **extra)
