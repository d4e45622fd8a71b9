"""The company's members: the list the users page reads, the writes it makes, and the owner and
self rules the service enforces whatever the client sends.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

from aiohttp import FormData

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
USERS = API + "/users"
TEAM_LEAD = ("teamlead@orvo.example", "teamlead1234")
VIEWER = ("viewer@orvo.example", "viewer1234")


def picture(kind="image/png", size=10):
    form = FormData()
    form.add_field("avatar", b"x" * size, filename="me.png", content_type=kind)
    return form


class UsersAreaTest(AreaTestCase):
    async def members(self, me):
        _, body = await self.call("GET", USERS, me)
        return {r["id"]: r for r in body["data"]}

    async def test_seeded_members(self):
        rows = await self.members(await self.sign_in())
        owner = rows[1]
        self.assertEqual((owner["role"], owner["author_visible"], owner["avatar_url"]),
                         ("author", False, "/uploads/a.png"))
        self.assertEqual(rows[2]["avatar_url"], "uploads/b.png")
        self.assertTrue(rows[2000]["avatar_url"].startswith("https://"))
        self.assertFalse(rows[2000]["is_active"])
        self.assertIsNone(rows[2001]["last_login"])
        self.assertEqual((rows[2002]["company_role_name"], rows[2002].get("company_role_id")), ("Support agent", None))
        self.assertEqual(rows[2400]["company_role_name"], "Team lead")
        self.assertIn(40, rows)
        self.assertIn(41, rows)
        for row in rows.values():
            self.assertNotIn("password", row)

    async def test_create_checks_and_signs_in(self):
        me = await self.sign_in()
        cases = [({"email": "nobody", "password": "secret1"}, 400),
                 ({"email": "new@orvo.example", "password": "12345"}, 400),
                 ({"email": "DEMO@orvo.example", "password": "secret1"}, 409)]
        for body, status in cases:
            got, _ = await self.call("POST", USERS, me, json=body)
            self.assertEqual(got, status, body)
        status, body = await self.call("POST", USERS, me, json={
            "email": "new@orvo.example", "password": "secret1", "first_name": "Nor", "last_name": "",
            "phone": "", "pbx_extension": "", "company_role_id": None, "is_active": True})
        self.assertEqual(status, 201)
        self.assertEqual(body["data"]["id"], 2003)
        self.assertNotIn("password", body["data"])

    async def test_owner_and_self_rules(self):
        lead = await self.sign_in(*TEAM_LEAD)
        cases = [("PUT", USERS + "/1", {"first_name": "X"}, 403),            # the owner's row
                 ("PUT", USERS + "/2400", {"company_role_id": 2}, 403),      # own role
                 ("PUT", USERS + "/2400", {"is_active": False}, 403),       # own deactivation
                 ("PUT", USERS + "/2001", {"company_role_id": 2}, 403),      # more than the lead holds
                 ("DELETE", USERS + "/2001", None, 403),                    # no users.delete
                 ("POST", USERS, {"email": "a@b.c", "password": "secret1"}, 403),
                 ("PUT", USERS + "/2400", {"company_role_id": 4, "is_active": True, "phone": "+1"}, 200)]
        for method, path, body, status in cases:
            got, answer = await self.call(method, path, lead, json=body)
            self.assertEqual(got, status, (method, path, body, answer))
        owner = await self.sign_in()
        self.assertEqual((await self.call("DELETE", USERS + "/1", owner))[0], 403)
        status, body = await self.call("DELETE", USERS + "/2001", owner)
        self.assertEqual(status, 200)
        self.assertNotIn(2001, await self.members(owner))

    async def test_edit_keeps_absent_keys_and_clears_avatar(self):
        me = await self.sign_in()
        status, _ = await self.call("PUT", USERS + "/2", me, json={"phone": "+374 1", "avatar_url": "",
                                                                   "author_visible": True})
        self.assertEqual(status, 200)
        row = (await self.members(me))[2]
        self.assertEqual((row["phone"], row["avatar_url"], row["first_name"]), ("+374 1", None, "Davit"))
        self.assertNotIn("author_visible", row)
        status, _ = await self.call("PUT", USERS + "/1", me, json={"author_visible": True})
        self.assertTrue((await self.members(me))[1]["author_visible"])

    async def test_avatar_upload(self):
        me = await self.sign_in()
        status, _ = await self.call("POST", USERS + "/2001/avatar", me, data=picture(kind="text/plain"))
        self.assertEqual(status, 400)
        status, _ = await self.call("POST", USERS + "/2001/avatar", me, data=picture(size=5 * 1024 * 1024 + 1))
        self.assertEqual(status, 400)
        status, body = await self.call("POST", USERS + "/2001/avatar", me, data=picture())
        self.assertEqual(status, 200)
        url = (await self.members(me))[2001]["avatar_url"]
        self.assertEqual(url, body["data"]["avatar_url"])
        response = await self.client.get(url)
        self.assertEqual((response.status, await response.read()), (200, b"x" * 10))
        viewer = await self.sign_in(*VIEWER)
        status, _ = await self.call("POST", USERS + "/2001/avatar", viewer, data=picture())
        self.assertEqual(status, 403)
