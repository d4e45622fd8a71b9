"""The tasks area: the task list and its status change, the read mark and status of a scheduled
action with their refusals, and the communication log's JSON and multipart bodies kept for tests.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from aiohttp import FormData  # noqa: E402
from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
COMMUNICATIONS = API + "/customer-interactions/communications"


class TasksAreaTest(AreaTestCase):
    async def test_tasks_are_dated_around_today(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/tasks?limit=200", me)
        self.assertEqual(status, 200)
        today = datetime.date.today().isoformat()
        days = {t["due_date"][:10] for t in body["data"] if t["due_date"]}
        self.assertIn(today, days)
        self.assertTrue(any(d < today for d in days) and any(d > today for d in days))

    async def test_status_changes_and_refusals(self):
        me = await self.sign_in()
        status, body = await self.call("PUT", API + "/tasks/900", me, json={"status": "completed"})
        self.assertEqual((status, body["data"]["status"]), (200, "completed"))
        status, _ = await self.call("PUT", API + "/tasks/900", me, json={"status": "done"})
        self.assertEqual(status, 400)
        status, body = await self.call("PUT", COMMUNICATIONS + "/104/status", me, json={"status": "cancelled"})
        self.assertEqual((status, body["data"]["status"]), (200, "cancelled"))
        status, body = await self.call("PUT", COMMUNICATIONS + "/104/read", me)
        self.assertEqual((status, body["data"]["is_read"]), (200, True))
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        for method, path in (("PUT", API + "/tasks/900"), ("PUT", COMMUNICATIONS + "/104/read"),
                             ("PUT", COMMUNICATIONS + "/104/status")):
            status, body = await self.call(method, path, manager, json={"status": "pending"})
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"), path)

    async def test_removing_a_communication_needs_its_right(self):
        me = await self.sign_in()
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        status, body = await self.call("DELETE", COMMUNICATIONS + "/104", manager)
        self.assertEqual((status, body["code"]), (403, "FORBIDDEN"))
        status, _ = await self.call("DELETE", COMMUNICATIONS + "/104", me)
        self.assertEqual(status, 200)
        _, listed = await self.call("GET", COMMUNICATIONS + "?limit=100", me)
        self.assertNotIn(104, [a.get("id") for a in listed["data"]])
        status, _ = await self.call("DELETE", COMMUNICATIONS + "/104", me)
        self.assertEqual(status, 404)

    async def test_communication_log_keeps_what_it_was_sent(self):
        me = await self.sign_in()
        status, _ = await self.call("POST", COMMUNICATIONS, me, json={"contact_id": 1, "message_content": "  "})
        self.assertEqual(status, 400)
        status, _ = await self.call("POST", COMMUNICATIONS, me,
                                    json={"contact_id": 1, "action_type": "scheduled_action", "message_content": "Hi",
                                          "scheduled_at": "2026-03-05 09:30"})
        self.assertEqual(status, 201)
        form = FormData()
        form.add_field("contact_id", "1")
        form.add_field("message_content", "With a file")
        form.add_field("attachments", b"abc", filename="a.txt", content_type="application/octet-stream")
        status, _ = await self.call("POST", COMMUNICATIONS, me, data=form)
        self.assertEqual(status, 201)
        _, sent = await self.call("POST", "/__control/communications-sent", {}, json={"clear": True})
        self.assertEqual([s["form"] for s in sent["data"]], ["json", "multipart"])
        self.assertEqual(sent["data"][1]["fields"], {"contact_id": "1", "message_content": "With a file"})
        self.assertEqual(sent["data"][1]["files"],
                         [{"name": "attachments", "filename": "a.txt", "content_type": "application/octet-stream", "size": 3}])
        _, again = await self.call("POST", "/__control/communications-sent", {})
        self.assertEqual(again["data"], [])
        _, listed = await self.call("GET", COMMUNICATIONS + "?type=scheduled_action&limit=100", me)
        self.assertIn("2026-03-05 09:30", [a.get("scheduled_at") for a in listed["data"]])


class TaskRecordsTest(AreaTestCase):
    async def test_list_filters_and_pages(self):
        me = await self.sign_in()
        _, first = await self.call("GET", API + "/tasks?page=1&limit=50", me)
        self.assertEqual(first["pagination"]["pages"], 3)
        self.assertGreaterEqual(first["pagination"]["total"], 140)
        _, third = await self.call("GET", API + "/tasks?page=3&limit=50", me)
        self.assertEqual(len(third["data"]), first["pagination"]["total"] - 100)
        _, rejected = await self.call("GET", API + "/tasks?status=rejected&priority=urgent&limit=200", me)
        self.assertTrue(rejected["data"])
        self.assertEqual({(t["status"], t["priority"]) for t in rejected["data"]}, {("rejected", "urgent")})
        _, mine = await self.call("GET", API + "/tasks?assigned_to=1&limit=200", me)
        self.assertTrue(mine["data"])
        self.assertEqual({t["assigned_to"] for t in mine["data"]}, {1})
        _, everything = await self.call("GET", API + "/tasks?limit=1000", me)
        rows = everything["data"]
        # Overdue open tasks lie on every page of 100, in both date forms, with every notify form.
        now = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
        for start in (0, 100):
            self.assertTrue(any(t["status"] in ("pending", "in_progress") and t["due_date"] and t["due_date"][:10] < now[:10]
                                for t in rows[start:start + 100]), start)
        self.assertTrue(any(t["due_date"] and "T" in t["due_date"] for t in rows))
        self.assertTrue(any(t["due_date"] and "T" not in t["due_date"] for t in rows))
        for value in (0, 1, None):
            self.assertTrue(any(t.get("reminder_at") and t.get("notify_sms", None) == value for t in rows), value)
        self.assertTrue(any(t.get("reminder_at") and "notify_sms" not in t for t in rows))

    async def test_create_edit_detail_and_delete(self):
        me = await self.sign_in()
        status, body = await self.call("POST", API + "/tasks", me, json={"title": "   "})
        self.assertEqual((status, body["code"]), (400, "VALIDATION_ERROR"))
        status, body = await self.call("POST", API + "/tasks", me,
                                       json={"title": "Ship samples", "assigned_to": 2, "due_date": "2026-03-14 09:00:00",
                                             "notify_sms": 0})
        self.assertEqual(status, 201)
        new_id = body["data"]["id"]
        status, body = await self.call("PUT", API + "/tasks/%d" % new_id, me,
                                       json={"due_date": None, "status": "completed"})
        self.assertEqual(status, 200)
        status, body = await self.call("GET", API + "/tasks/%d" % new_id, me)
        task = body["data"]
        self.assertEqual((task["title"], task["due_date"], task["status"]), ("Ship samples", None, "completed"))
        self.assertEqual((task["assigned_first_name"], task["notify_sms"]), ("Davit", 0))
        self.assertEqual((task["creator_first_name"], task["creator_last_name"]), ("Anna", "Petrosyan"))
        self.assertTrue(task["completed_at"])
        status, _ = await self.call("PUT", API + "/tasks/%d" % new_id, me, json={"status": "rejected"})
        self.assertEqual(status, 200)
        status, _ = await self.call("DELETE", API + "/tasks/%d" % new_id, me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/tasks/%d" % new_id, me)
        self.assertEqual(status, 404)

    async def test_writes_need_their_rights(self):
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        for method, path in (("POST", API + "/tasks"), ("PUT", API + "/tasks/900"), ("DELETE", API + "/tasks/900")):
            status, body = await self.call(method, path, manager, json={"title": "x"})
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"), method)
        status, _ = await self.call("GET", API + "/tasks/900", manager)
        self.assertEqual(status, 200)
