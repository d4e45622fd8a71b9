"""Scheduled customer actions: the seeded list around today, creating, editing and removing them
with their rights and checks, and an edit stored as it was sent.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
COMMUNICATIONS = API + "/customer-interactions/communications"
NEW_ACTION = {"contact_id": 1001, "action_type": "scheduled_action", "channel": "email", "message_title": "Call back",
              "message_content": "", "scheduled_at": "2026-03-03 09:05:00", "notify_all_workers": 0,
              "notify_worker_ids": "[3, 7]"}


class CustomerActionsTest(AreaTestCase):
    async def listed(self, headers):
        status, body = await self.call("GET", COMMUNICATIONS + "?type=scheduled_action", headers)
        self.assertEqual(status, 200)
        return body["data"]

    async def test_seeded_actions_cover_the_ranges_and_forms(self):
        rows = await self.listed(await self.sign_in())
        self.assertGreaterEqual(len(rows), 30)
        self.assertEqual({r["type"] for r in rows}, {"scheduled_action"})
        midnight = datetime.datetime.combine(datetime.date.today(), datetime.time(0, 0))
        texts = {r["scheduled_at"] for r in rows if r["scheduled_at"]}
        for boundary in (midnight, midnight - datetime.timedelta(minutes=1), midnight + datetime.timedelta(days=1),
                         midnight + datetime.timedelta(days=7)):
            self.assertIn(boundary.strftime("%Y-%m-%d %H:%M:%S"), texts)
        self.assertTrue(any(r["scheduled_at"] is None for r in rows))
        self.assertTrue(any(t.endswith("Z") for t in texts))
        self.assertTrue(any("+" in t[10:] or t[10:].count("-") for t in texts if not t.endswith("Z")))
        channels = {r["channel"] for r in rows}
        self.assertLessEqual({"phone", "email", "sms", "whatsapp", "telegram", "messenger", "instagram", "twitter",
                              "linkedin", "website_chat", "other"}, channels)
        self.assertTrue(any("message_body" in r for r in rows) and any("message_content" in r for r in rows))
        ids = [r["notify_worker_ids"] for r in rows]
        self.assertTrue(any(isinstance(i, list) for i in ids) and any(isinstance(i, str) and i.strip("[]") for i in ids))
        self.assertTrue(any(i in ("", "[]", None) for i in ids))
        past = [r for r in rows if r["scheduled_at"] and r["scheduled_at"][:10] < midnight.date().isoformat()]
        self.assertTrue(any(r["status"] in ("completed", "cancelled", "rejected") for r in past))
        self.assertTrue(any(r["is_read"] in (False, 0, "false") for r in rows))

    async def test_create_checks_and_rights(self):
        me = await self.sign_in()
        cases = [({k: v for k, v in NEW_ACTION.items() if k != "contact_id"}, 400),
                 (dict(NEW_ACTION, message_title="   "), 400)]
        for body, expected in cases:
            status, answer = await self.call("POST", COMMUNICATIONS, me, json=body)
            self.assertEqual((status, answer["code"]), (expected, "VALIDATION_ERROR"), body)
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        status, answer = await self.call("POST", COMMUNICATIONS, manager, json=NEW_ACTION)
        self.assertEqual((status, answer["code"]), (403, "FORBIDDEN"))
        status, answer = await self.call("POST", COMMUNICATIONS, me, json=NEW_ACTION)
        self.assertEqual(status, 201)
        # The communication log plans one with a message and no title.
        status, _ = await self.call("POST", COMMUNICATIONS, me,
                                    json=dict(NEW_ACTION, message_title="", message_content="Call back"))
        self.assertEqual(status, 201)
        created = [r for r in await self.listed(me) if r["id"] == answer["data"]["id"]]
        self.assertEqual(len(created), 1)
        self.assertEqual(created[0]["scheduled_at"], "2026-03-03 09:05:00")
        self.assertEqual(created[0]["message_content"], "")

    async def test_edit_stores_what_was_sent_and_needs_its_right(self):
        me = await self.sign_in()
        edit = {"message_title": "Moved call", "channel": "sms", "status": "in_progress", "message_body": "New text",
                "scheduled_at": "2026-03-03 09:05:00", "notify_all_workers": 1, "notify_worker_ids": None}
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        status, answer = await self.call("PUT", COMMUNICATIONS + "/112", manager, json=edit)
        self.assertEqual((status, answer["code"]), (403, "FORBIDDEN"))
        for bad in ({"message_title": " "}, {"status": "done"}):
            status, answer = await self.call("PUT", COMMUNICATIONS + "/112", me, json=bad)
            self.assertEqual((status, answer["code"]), (400, "VALIDATION_ERROR"), bad)
        status, _ = await self.call("PUT", COMMUNICATIONS + "/999999", me, json=edit)
        self.assertEqual(status, 404)
        status, answer = await self.call("PUT", COMMUNICATIONS + "/119", me, json=edit)
        self.assertEqual(status, 200)
        stored = [r for r in await self.listed(me) if r["id"] == 119][0]
        self.assertEqual({k: stored[k] for k in edit}, edit)
        self.assertNotIn("message_content", stored)

    async def test_delete_needs_its_right(self):
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        status, answer = await self.call("DELETE", COMMUNICATIONS + "/110", manager)
        self.assertEqual((status, answer["code"]), (403, "FORBIDDEN"))
        me = await self.sign_in()
        status, _ = await self.call("DELETE", COMMUNICATIONS + "/110", me)
        self.assertEqual(status, 200)
        self.assertNotIn(110, [r["id"] for r in await self.listed(me)])
