"""One customer's timeline on the stand-in: the communications list's filters, the social messages
by contact, the attachment files (signed in, confined to their folder) and the contact's
engagement fields.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
COMMUNICATIONS = API + "/customer-interactions/communications"
CUSTOMER = 1178


class CommunicationsAreaTest(AreaTestCase):
    async def ids(self, headers, **query):
        status, body = await self.call("GET", COMMUNICATIONS, headers, params=query)
        self.assertEqual(status, 200, body)
        return [row["id"] for row in body["data"]]

    async def test_filters_narrow_one_contacts_timeline(self):
        me = await self.sign_in()
        mine = await self.ids(me, contact_id=str(CUSTOMER))
        self.assertEqual(sorted(mine), [2001, 2002, 2003, 2004, 2005, 2006, 2007])
        cases = [
            ({"channel": "phone"}, [2001, 2003, 2005]),
            ({"type": "scheduled_action"}, [2005, 2006]),
            ({"search": "  PRICE list "}, [2002]),
            ({"search": "volume"}, [2003]),
        ]
        for query, expected in cases:
            got = await self.ids(me, contact_id=str(CUSTOMER), **query)
            self.assertEqual(sorted(got), expected, query)
        yesterday = (datetime.date.today() - datetime.timedelta(days=1)).isoformat()
        got = await self.ids(me, contact_id=str(CUSTOMER), date_from=yesterday, date_to=yesterday)
        self.assertEqual(got, [2002])
        self.assertEqual(await self.ids(me, contact_id="1008"), [2008])

    async def test_seeded_entries_carry_files_recordings_and_notify_forms(self):
        me = await self.sign_in()
        _, body = await self.call("GET", COMMUNICATIONS, me, params={"contact_id": str(CUSTOMER)})
        rows = {row["id"]: row for row in body["data"]}
        self.assertEqual([a["file_type"] for a in rows[2002]["attachments"]][:2], ["image/png", "application/pdf"])
        self.assertTrue(rows[2001]["has_recording"] and rows[2001]["recording_url"])
        self.assertTrue(rows[2003]["recording_pending"])
        self.assertEqual(rows[2005]["notify_worker_ids"], [2, 3])
        self.assertEqual(rows[2006]["notify_worker_ids"], "[3, 9]")

    async def test_attachment_files_need_a_sign_in_and_stay_in_their_folder(self):
        me = await self.sign_in()
        answer = await self.client.get("/uploads/communications/showroom.png", headers=me)
        self.assertEqual((answer.status, answer.content_type), (200, "image/png"))
        self.assertTrue((await answer.read()).startswith(b"\x89PNG"))
        answer = await self.client.get("/uploads/social/photo.png", headers=me)
        self.assertEqual(answer.status, 200)
        for path in ("/uploads/communications/contract-draft.pdf", "/uploads/social/showroom.png",
                     "/uploads/communications/..%2Fsocial%2Fphoto.png"):
            answer = await self.client.get(path, headers=me)
            self.assertEqual(answer.status, 404, path)
        answer = await self.client.get("/uploads/communications/showroom.png")
        self.assertEqual(answer.status, 401)

    async def test_social_messages_by_contact(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/social-accounts/messages/by-contact/%d" % CUSTOMER, me)
        self.assertEqual(status, 200)
        messages = body["data"]
        self.assertEqual({m["platform"] for m in messages}, {"facebook", "telegram", "instagram"})
        self.assertEqual(sum(1 for m in messages if "direction" not in m), 1)
        self.assertTrue(any(m["message_type"] == "image" and m["media_url"] for m in messages))
        status, body = await self.call("GET", API + "/social-accounts/messages/by-contact/1001", me)
        self.assertEqual((status, body["data"]), (200, []))
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        status, body = await self.call("GET", API + "/social-accounts/messages/by-contact/%d" % CUSTOMER, viewer)
        self.assertEqual((status, body["code"]), (403, "FORBIDDEN"))

    async def test_contact_detail_has_lifetime_value_consents_and_last_contact(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/contacts/%d" % CUSTOMER, me)
        self.assertEqual(status, 200)
        contact = body["data"]
        self.assertGreater(float(contact["lifetime_value"]), 0)
        self.assertIs(contact["sms_consent"], True)
        self.assertNotIn("email_consent", contact)
        self.assertTrue(contact["last_contacted_at"])
