"""The reports area: the list and its counts, a report read, created from a prompt and deleted,
schedules checked, stored and deleted, and the rights each call needs.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1/reports"


class ReportsAreaTest(AreaTestCase):
    async def test_list_and_one_report(self):
        me = await self.sign_in()
        status, answer = await self.call("GET", API, me)
        self.assertEqual(status, 200)
        rows = {r["id"]: r for r in answer["data"]}
        self.assertEqual(rows[1]["schedule_count"], 2)
        self.assertNotIn("status", rows[5])
        self.assertGreater(len(rows[6]["description"]), 60)
        self.assertNotIn("blocks", rows[1])
        _, one = await self.call("GET", API + "/4", me)
        self.assertNotIn("access_hash", one["data"])
        _, one = await self.call("GET", API + "/1", me)
        self.assertEqual(one["data"]["access_hash"], "7f3a9c21e40b5d18")

    async def test_create_from_prompt_and_delete(self):
        me = await self.sign_in()
        for prompt in ("short", "a rather vague request for numbers"):
            status, answer = await self.call("POST", API, me, json={"message": prompt})
            self.assertEqual((status, answer["error"]), (422, "Prompt too vague"), prompt)
        status, answer = await self.call("POST", API, me, json={"message": "Monthly revenue as a bar chart and a table"})
        self.assertEqual(status, 201)
        new_id = answer["data"]["id"]
        _, run = await self.call("POST", API + "/%d/run" % new_id, me)
        self.assertEqual([b["object_type"] for b in run["data"]["blocks"]], ["bar_chart", "table"])
        status, _ = await self.call("DELETE", API + "/%d" % new_id, me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/%d" % new_id, me)
        self.assertEqual(status, 404)

    async def test_schedules_are_checked_and_stored(self):
        me = await self.sign_in()
        base = {"frequency": "weekly", "hour_of_day": 8, "day_of_week": 5, "day_of_month": None,
                "recipient_user_ids": [2, 1]}
        cases = [
            (dict(base, frequency="yearly"), 400),
            (dict(base, hour_of_day=24), 400),
            (dict(base, day_of_week=7), 400),
            (dict(base, frequency="monthly", day_of_month=29), 400),
            (dict(base, recipient_user_ids=[]), 400),
            (base, 201),
        ]
        for body, expected in cases:
            status, _ = await self.call("POST", API + "/2/schedules", me, json=body)
            self.assertEqual(status, expected, body)
        _, listed = await self.call("GET", API + "/2/schedules", me)
        self.assertEqual(len(listed["data"]), 1)
        made = listed["data"][0]
        self.assertEqual((made["frequency"], made["day_of_week"], made["recipient_user_ids"]), ("weekly", 5, "[2, 1]"))
        self.assertTrue(made["next_run_at"].endswith("08:00:00.000Z"))
        status, _ = await self.call("DELETE", API + "/2/schedules/%d" % made["id"], me)
        self.assertEqual(status, 200)
        _, listed = await self.call("GET", API + "/2/schedules", me)
        self.assertEqual(listed["data"], [])

    async def test_rights(self):
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        self.assertEqual((await self.call("GET", API, manager))[0], 200)
        self.assertEqual((await self.call("GET", API + "/1/schedules", manager))[0], 200)
        for method, path, body in [("POST", API, {"message": "Revenue by month as a bar chart"}),
                                   ("DELETE", API + "/1", None),
                                   ("POST", API + "/1/schedules", {"frequency": "daily", "hour_of_day": 8,
                                                                   "recipient_user_ids": [1]}),
                                   ("DELETE", API + "/1/schedules/1", None)]:
            status, _ = await self.call(method, path, manager, json=body)
            self.assertEqual(status, 403, (method, path))
        editor = await self.sign_in("reportedit@orvo.example", "reportedit1234")
        self.assertEqual((await self.call("DELETE", API + "/1", editor))[0], 403)
        self.assertEqual((await self.call("DELETE", API + "/1/schedules/1", editor))[0], 200)


if __name__ == "__main__":
    unittest.main()
