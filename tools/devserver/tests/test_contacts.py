"""The contacts area: one contact by id, with the right of its type.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"


class ContactsAreaTest(AreaTestCase):
    async def test_one_contact_by_id(self):
        me = await self.sign_in()
        _, listed = await self.call("GET", API + "/contacts?limit=1", me)
        first = listed["data"][0]
        status, body = await self.call("GET", API + "/contacts/%d" % first["id"], me)
        self.assertEqual((status, body["data"]["id"]), (200, first["id"]))
        status, body = await self.call("GET", API + "/contacts/99999", me)
        self.assertEqual((status, body["code"]), (404, "NOT_FOUND"))
        status, _ = await self.call("GET", API + "/contacts/%d" % first["id"], {})
        self.assertEqual(status, 401)
