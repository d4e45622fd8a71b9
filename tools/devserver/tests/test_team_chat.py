"""The team-chat area: conversations as each member sees them, pages of 50 messages, read marks and
the unread counter that follows them, writes with their refusals, and the right and membership
every route needs.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

CHAT = "/api/v1/team-chat"


class TeamChatAreaTest(AreaTestCase):
    async def test_conversations_as_the_member_sees_them(self):
        me = await self.sign_in()
        status, body = await self.call("GET", CHAT + "/conversations", me)
        self.assertEqual(status, 200)
        rows = {c["id"]: c for c in body["data"]}
        self.assertNotIn(9, rows)  # the warehouse group is not the demo author's
        # Pinned ones first.
        pinned = [c["is_pinned"] for c in body["data"]]
        self.assertEqual(pinned, sorted(pinned, reverse=True))
        self.assertEqual((rows[7]["type"], rows[7]["display_name"], rows[7]["peer_presence"]), ("dm", "Davit Sargsyan", "away"))
        self.assertEqual((rows[11]["display_name"], rows[11]["my_role"], rows[11]["unread_count"]), ("All hands", "owner", 3))
        self.assertTrue(rows[10]["is_muted"])
        self.assertIsNone(rows[15]["last_message_preview"])

    async def test_pages_of_fifty_oldest_first(self):
        me = await self.sign_in()
        _, newest = await self.call("GET", CHAT + "/conversations/11/messages", me)
        ids = [m["id"] for m in newest["data"]]
        self.assertEqual(len(ids), 50)
        self.assertEqual(ids, sorted(ids))
        _, older = await self.call("GET", CHAT + "/conversations/11/messages?before_id=%d" % ids[0], me)
        older_ids = [m["id"] for m in older["data"]]
        self.assertEqual((len(older_ids), older_ids[-1] < ids[0]), (50, True))
        _, oldest = await self.call("GET", CHAT + "/conversations/11/messages?before_id=%d" % older_ids[0], me)
        self.assertEqual(len(oldest["data"]), 30)
        self.assertEqual(newest["data"][-1]["first_name"], "Иван")
        status, _ = await self.call("GET", CHAT + "/conversations/11/messages?before_id=x", me)
        self.assertEqual(status, 400)

    async def test_reading_moves_the_unread_counter(self):
        me = await self.sign_in()
        _, total = await self.call("GET", CHAT + "/unread-count", me)
        _, page = await self.call("GET", CHAT + "/conversations/11/messages", me)
        status, _ = await self.call("POST", CHAT + "/conversations/11/read", me,
                                    json={"up_to_message_id": page["data"][-1]["id"]})
        self.assertEqual(status, 200)
        _, after = await self.call("GET", CHAT + "/unread-count", me)
        self.assertEqual(after["total"], total["total"] - 3)
        # An older mark never moves it back.
        await self.call("POST", CHAT + "/conversations/11/read", me, json={"up_to_message_id": 1})
        _, again = await self.call("GET", CHAT + "/unread-count", me)
        self.assertEqual(again["total"], after["total"])

    async def test_refusals(self):
        me = await self.sign_in()
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        sales = await self.sign_in("sales@orvo.example", "sales1234")
        cases = [
            ("no right", viewer, "GET", CHAT + "/conversations", None, 403),
            ("not a member", sales, "GET", CHAT + "/conversations/7/messages", None, 403),
            ("not a member writes", sales, "POST", CHAT + "/conversations/7/messages", {"body": "hi"}, 403),
            ("unknown conversation", me, "GET", CHAT + "/conversations/999/messages", None, 404),
            ("empty message", me, "POST", CHAT + "/conversations/7/messages", {"body": "  "}, 400),
            ("reply from elsewhere", me, "POST", CHAT + "/conversations/7/messages", {"body": "x", "reply_to_id": 1}, 400),
            ("someone else's message", me, "PUT", CHAT + "/messages/1", {"body": "mine now"}, 403),
            ("deleting someone else's", me, "DELETE", CHAT + "/messages/1", None, 403),
            ("dm with nobody", me, "POST", CHAT + "/conversations", {"type": "dm", "user_ids": []}, 400),
            ("unknown colleague", me, "POST", CHAT + "/conversations", {"type": "group", "user_ids": [77]}, 400),
            ("group of nobody", me, "POST", CHAT + "/conversations", {"type": "group", "name": "Me", "user_ids": []}, 400),
            ("member adds", me, "POST", CHAT + "/conversations/10/members", {"user_ids": [802]}, 403),
            ("member removes", me, "DELETE", CHAT + "/conversations/10/members/4", None, 403),
            ("pin as text", me, "PUT", CHAT + "/conversations/10", {"is_pinned": "yes"}, 400),
            ("pin elsewhere", sales, "PUT", CHAT + "/conversations/7", {"is_pinned": True}, 403),
            ("contacts without the right", viewer, "GET", CHAT + "/contacts", None, 403),
            ("contacts of another type", me, "GET", CHAT + "/contacts?contact_type=partner", None, 400),
        ]
        for name, headers, method, path, body, expected in cases:
            with self.subTest(name):
                status, _ = await self.call(method, path, headers, json=body)
                self.assertEqual(status, expected)

    async def test_writes(self):
        me = await self.sign_in()
        attachment = {"url": "/uploads/x-report.pdf", "name": "report.pdf", "mime_type": "application/pdf", "size": 5}
        status, body = await self.call("POST", CHAT + "/conversations/7/messages", me,
                                       json={"body": "", "attachments": [attachment], "contact_ids": [1003]})
        self.assertEqual(status, 201)
        sent = body["data"]
        self.assertEqual(sent["attachments"][0]["kind"], "file")
        self.assertEqual(sent["shares"][0]["contact_id"], 1003)

        status, body = await self.call("PUT", CHAT + "/messages/%d" % sent["id"], me, json={"body": "<i>edited</i>"})
        self.assertEqual((status, body["data"]["body"], body["data"]["is_edited"]), (200, "<i>edited</i>", True))

        for expected in ([{"emoji": "❤️", "user_id": 1}], []):
            _, body = await self.call("POST", CHAT + "/messages/%d/react" % sent["id"], me, json={"emoji": "❤️"})
            self.assertEqual(body["data"]["reactions"], expected)

        status, _ = await self.call("DELETE", CHAT + "/messages/%d" % sent["id"], me)
        self.assertEqual(status, 200)
        _, page = await self.call("GET", CHAT + "/conversations/7/messages", me)
        last = page["data"][-1]
        self.assertEqual((last["id"], last["is_deleted"], last["body"], last["attachments"]), (sent["id"], True, "", []))

    async def test_a_direct_conversation_is_found_again(self):
        me = await self.sign_in()
        _, first = await self.call("POST", CHAT + "/conversations", me, json={"type": "dm", "user_ids": [2]})
        self.assertEqual(first["data"]["id"], 7)
        status, created = await self.call("POST", CHAT + "/conversations", me, json={"type": "dm", "user_ids": [804]})
        self.assertEqual((status, created["data"]["display_name"]), (201, "James Walker"))
        _, again = await self.call("POST", CHAT + "/conversations", me, json={"type": "dm", "user_ids": ["804"]})
        self.assertEqual(again["data"]["id"], created["data"]["id"])

    async def test_the_team_without_oneself(self):
        me = await self.sign_in()
        _, body = await self.call("GET", CHAT + "/users", me)
        ids = [u["id"] for u in body["data"]]
        self.assertEqual(ids, [2, 3, 4, 801, 802, 803, 804])
        ivan = body["data"][3]
        self.assertEqual((ivan["first_name"], ivan["presence_status"], ivan["user_role"]), ("Иван", "online", "Sales"))

    async def test_reset_brings_the_seed_back(self):
        me = await self.sign_in()
        await self.call("POST", CHAT + "/conversations/7/messages", me, json={"body": "one more"})
        await self.client.post("/__control/team-chat-reset")
        _, page = await self.call("GET", CHAT + "/conversations/7/messages", me)
        self.assertEqual(len(page["data"]), 6)

    async def test_pin_and_mute_are_each_members_own(self):
        me = await self.sign_in()
        ivan = await self.sign_in("ivan@orvo.example", "ivan1234")
        status, body = await self.call("PUT", CHAT + "/conversations/10", me, json={"is_pinned": True})
        self.assertEqual((status, body["data"]["is_pinned"], body["data"]["is_muted"]), (200, True, True))
        await self.call("PUT", CHAT + "/conversations/10", me, json={"is_muted": False})
        _, mine = await self.call("GET", CHAT + "/conversations", me)
        _, theirs = await self.call("GET", CHAT + "/conversations", ivan)
        row = next(c for c in mine["data"] if c["id"] == 10)
        other = next(c for c in theirs["data"] if c["id"] == 10)
        self.assertEqual((row["is_pinned"], row["is_muted"]), (True, False))
        self.assertEqual((other["is_pinned"], other["is_muted"]), (False, False))

    async def test_members_by_the_owner_and_leaving(self):
        me = await self.sign_in()
        status, body = await self.call("POST", CHAT + "/conversations/14/members", me, json={"user_ids": [2]})
        self.assertEqual(status, 403)  # a plain member of the showroom group
        status, body = await self.call("POST", CHAT + "/conversations", me,
                                       json={"type": "group", "name": " Launch ", "user_ids": [801, 803]})
        group = body["data"]
        self.assertEqual((status, group["name"], group["my_role"]), (201, "Launch", "owner"))
        path = CHAT + "/conversations/%d" % group["id"]
        status, body = await self.call("POST", path + "/members", me, json={"user_ids": [802, 801]})
        self.assertEqual((status, [m["user_id"] for m in body["data"]["members"]]), (200, [1, 801, 803, 802]))
        status, _ = await self.call("DELETE", path + "/members/803", me)
        self.assertEqual(status, 200)
        status, _ = await self.call("DELETE", path + "/members/803", me)
        self.assertEqual(status, 404)
        ivan = await self.sign_in("ivan@orvo.example", "ivan1234")
        status, _ = await self.call("DELETE", path + "/members/802", ivan)
        self.assertEqual(status, 403)
        status, _ = await self.call("DELETE", path, ivan)
        self.assertEqual(status, 200)
        _, left = await self.call("GET", CHAT + "/conversations", ivan)
        self.assertNotIn(group["id"], [c["id"] for c in left["data"]])
        status, _ = await self.call("GET", path + "/messages", ivan)
        self.assertEqual(status, 403)

    async def test_contacts_to_share(self):
        me = await self.sign_in()
        _, every = await self.call("GET", CHAT + "/contacts?limit=200", me)
        _, leads = await self.call("GET", CHAT + "/contacts?contact_type=lead&limit=200", me)
        self.assertTrue(every["data"])
        self.assertTrue(leads["data"])
        self.assertTrue(all(c["contact_type"] == "lead" for c in leads["data"]))
        self.assertLess(len(leads["data"]), len(every["data"]))
        _, two = await self.call("GET", CHAT + "/contacts?limit=2", me)
        self.assertEqual(len(two["data"]), 2)
        name = every["data"][0]["last_name"]
        _, found = await self.call("GET", CHAT + "/contacts?search=%s&limit=200" % name.lower(), me)
        self.assertIn(every["data"][0]["id"], [c["id"] for c in found["data"]])
        # A shared contact is kept as it was when sent.
        status, sent = await self.call("POST", CHAT + "/conversations/7/messages", me,
                                       json={"body": "", "contact_ids": [every["data"][0]["id"]]})
        share = sent["data"]["shares"][0]
        self.assertEqual((status, share["contact_id"], share["snapshot_contact_type"]),
                         (201, every["data"][0]["id"], every["data"][0]["contact_type"]))

    async def test_uploads_tell_their_kind(self):
        import aiohttp
        me = await self.sign_in()
        form = aiohttp.FormData()
        form.add_field("files", b"\x89PNG....", filename="shot.png", content_type="image/png")
        status, body = await self.call("POST", CHAT + "/upload", me, data=form)
        self.assertEqual(status, 200)
        self.assertEqual({k: body["data"][0][k] for k in ("kind", "name", "original_name")},
                         {"kind": "image", "name": "shot.png", "original_name": "shot.png"})
        form = aiohttp.FormData()
        form.add_field("files", b"x" * (10 * 1024 * 1024 + 1), filename="big.pdf", content_type="application/pdf")
        status, body = await self.call("POST", CHAT + "/upload", me, data=form)
        self.assertEqual((status, body["success"]), (413, False))
        self.assertTrue(body["error"])
