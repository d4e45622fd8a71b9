"""The list helpers of core, on small tables of rows.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from aiohttp.test_utils import make_mocked_request  # noqa: E402

from orvo_devserver.core import ApiError, DateRange, Listing  # noqa: E402

ROWS = [
    {"id": 1, "name": "Anna Hakobyan", "status": "paid", "amount": 30.5, "active": True,
     "created_at": "2025-03-01T10:00:00.000Z", "owner_id": 2},
    {"id": 2, "name": "Armen Petrov", "status": "pending", "amount": 7, "active": False,
     "created_at": "2025-03-05 18:00:00", "owner_id": None},
    {"id": 3, "name": "Lilit Sargsyan", "status": "paid", "amount": None, "active": True,
     "created_at": None, "owner_id": 2},
    {"id": 4, "name": "anna petrova", "status": "canceled", "amount": 7, "active": True,
     "created_at": "2025-03-09T23:59:59.000Z", "owner_id": 3},
]

LISTING = Listing(search=("name", lambda r: "#%d" % r["id"]), equal=("status", ("owner", "owner_id"), "active"),
                  among=(("statuses", "status"),), dates=[DateRange("created_at")],
                  sortable=("name", "amount", "created_at"), default_limit=2)


def ids(query, rows=ROWS, listing=LISTING):
    return [r["id"] if isinstance(r, dict) else r
            for r in listing.select(make_mocked_request("GET", "/list" + query), rows)]


class ListingTest(unittest.TestCase):
    def test_select(self):
        cases = [
            ("", [1, 2, 3, 4]),
            ("?search=%20ANNA%20", [1, 4]),
            ("?search=%233", [3]),                         # a field given as a function
            ("?search=zzz", []),
            ("?status=paid", [1, 3]),
            ("?status=", [1, 2, 3, 4]),                    # an empty filter is no filter
            ("?owner=2", [1, 3]),                          # parameter and field named apart, number as text
            ("?active=false", [2]),
            ("?statuses=paid,canceled", [1, 3, 4]),
            ("?statuses=pending&statuses=canceled", [2, 4]),
            ("?statuses=,", [1, 2, 3, 4]),
            ("?date_from=2025-03-05", [2, 4]),             # a row without the date is in no range
            ("?date_to=2025-03-05", [1, 2]),
            ("?date_from=2025-03-02&date_to=2025-03-09", [2, 4]),
            ("?sort=name", [1, 2, 3, 4]),                  # case-sensitive text order
            ("?sort=name&order=desc", [4, 3, 2, 1]),
            ("?sort=amount", [2, 4, 1, 3]),                # equal values by id, nothing last
            ("?sort=amount&order=desc", [3, 1, 4, 2]),
            ("?status=paid&search=lilit&sort=amount", [3]),
        ]
        for query, expected in cases:
            with self.subTest(query=query):
                self.assertEqual(ids(query), expected)

    def test_unknown_sort_field_is_refused(self):
        with self.assertRaises(ApiError) as caught:
            ids("?sort=status")
        self.assertEqual((caught.exception.status, caught.exception.code), (400, "BAD_REQUEST"))

    def test_sort_is_ignored_without_sortable_fields_and_default_sort_applies(self):
        self.assertEqual(ids("?sort=bogus", listing=Listing()), [1, 2, 3, 4])
        self.assertEqual(ids("?sort=bogus", listing=Listing(default_sort=("id", "desc"))), [4, 3, 2, 1])

    def test_rows_that_are_not_objects_pass_through(self):
        rows = ROWS + [None, 7, "row"]
        self.assertEqual(ids("?status=paid&search=a&date_from=2025-01-01", rows), [1, None, 7, "row"])
        self.assertEqual(ids("?sort=amount&order=desc", rows), [3, 1, 4, 2, None, 7, "row"])

    def test_paging(self):
        cases = [
            ("", [1, 2], {"page": 1, "pages": 2, "total": 4, "limit": 2}),
            ("?page=2", [3, 4], {"page": 2, "pages": 2, "total": 4, "limit": 2}),
            ("?page=3&limit=3", [], {"page": 3, "pages": 2, "total": 4, "limit": 3}),
            ("?page=0&limit=x", [1, 2], {"page": 1, "pages": 2, "total": 4, "limit": 2}),
            ("?limit=5000", [1, 2, 3, 4], {"page": 1, "pages": 1, "total": 4, "limit": 1000}),
        ]
        for query, expected, pagination in cases:
            with self.subTest(query=query):
                page, block = LISTING.paginate(make_mocked_request("GET", "/list" + query), ROWS)
                self.assertEqual([r["id"] for r in page], expected)
                self.assertEqual(block, pagination)


if __name__ == "__main__":
    unittest.main()
