"""The automations area: the schedule and message edits with their refusals, a rule's runs with
their contacts, the execution log's filters and totals, and the test switches.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402
from orvo_devserver.seed import automations as seed  # noqa: E402

API = "/api/v1/automations"


class AutomationsAreaTest(AreaTestCase):
    async def test_schedule_is_checked_and_stored(self):
        me = await self.sign_in()
        cases = [
            ({"schedule_frequency": "fortnightly", "schedule_hour": 9, "schedule_minute": 0}, 400),
            ({"schedule_frequency": "daily", "schedule_hour": 24, "schedule_minute": 0}, 400),
            ({"schedule_frequency": "daily", "schedule_hour": 9, "schedule_minute": 60}, 400),
            ({"schedule_frequency": "weekly", "schedule_hour": 9, "schedule_minute": 0, "schedule_day_of_week": 7}, 400),
            ({"schedule_frequency": "monthly", "schedule_hour": 9, "schedule_minute": 0, "schedule_day_of_month": 0}, 400),
            ({"schedule_frequency": "monthly", "schedule_hour": 7, "schedule_minute": 5, "schedule_day_of_month": 31}, 200),
        ]
        for body, expected in cases:
            status, _ = await self.call("PATCH", API + "/3/schedule", me, json=body)
            self.assertEqual(status, expected, body)
        _, rule = await self.call("GET", API + "/3", me)
        self.assertEqual((rule["data"]["schedule_frequency"], rule["data"]["schedule_hour"],
                          rule["data"]["schedule_minute"], rule["data"]["schedule_day_of_month"]),
                         ("monthly", 7, 5, 31))
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        status, _ = await self.call("PATCH", API + "/3/schedule", manager, json=cases[-1][0])
        self.assertEqual(status, 403)

    async def test_action_message(self):
        me = await self.sign_in()
        for index in (1, 7, -1, "0"):  # rule 5: index 1 is not an object
            status, _ = await self.call("PATCH", API + "/5/action-message", me, json={"index": index, "subject": "", "body": ""})
            self.assertEqual(status, 400, index)
        status, body = await self.call("PATCH", API + "/5/action-message", me,
                                       json={"index": 0, "subject": " Hi ", "body": "B {{x}}"})
        self.assertEqual(status, 200)
        self.assertEqual(body["data"]["actions"][0]["subject"], " Hi ")
        self.assertEqual(body["data"]["actions"][1], "legacy-step")
        await self.client.post("/__control/automations", json={"omit_actions": True})
        status, body = await self.call("PATCH", API + "/1/action-message", me, json={"index": 0, "message": "m"})
        self.assertEqual(status, 200)
        self.assertNotIn("actions", body.get("data", {}))

    async def test_runs_of_a_rule_carry_their_contacts(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/1/runs", me)
        self.assertEqual(status, 200)
        self.assertTrue(body["data"])
        self.assertTrue(all(r["automation_id"] == 1 for r in body["data"]))
        self.assertNotIn(str(seed.MISSING_CONTACT_ID), body["contacts"])

    async def test_log_filters_and_totals(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/runs?page=2&limit=25", me)
        self.assertEqual(status, 200)
        self.assertEqual(body["pagination"]["total"], 34)
        self.assertEqual(len(body["data"]), 9)
        query = "automation_id=1&triggered_by=scheduler"
        _, some = await self.call("GET", API + "/runs?limit=100&" + query, me)
        self.assertTrue(some["data"])
        self.assertTrue(all(r["automation_id"] == 1 and r["triggered_by"] == "scheduler" for r in some["data"]))
        _, totals = await self.call("GET", API + "/runs/stats?" + query, me)
        self.assertEqual(totals["data"]["total_runs"], len(some["data"]))
        self.assertEqual(totals["data"]["actions_failed"], sum(r["actions_failed"] for r in some["data"]))
        _, day = await self.call("GET", API + "/runs?date=2025-03-03", me)
        self.assertTrue(day["data"])
        self.assertTrue(all(r["run_at"].startswith("2025-03-03") for r in day["data"]))
        _, choices = await self.call("GET", API + "?limit=100", me)
        self.assertEqual(len(choices["data"]), len(seed.automations()))
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        for path in ("/runs", "/runs/stats"):
            status, _ = await self.call("GET", API + path, viewer)
            self.assertEqual(status, 403)

    async def test_create_from_a_description(self):
        me = await self.sign_in()
        for body in ({"message": "  "}, {}, {"message": 5}):
            status, _ = await self.call("POST", API, me, json=body)
            self.assertEqual(status, 400, body)
        status, body = await self.call("POST", API, me, json={"message": "Greet new leads"})
        self.assertEqual(status, 200)
        self.assertEqual(body["data"]["id"], len(seed.automations()) + 1)
        _, rules = await self.call("GET", API, me)
        self.assertEqual(rules["data"][-1]["description"], "Greet new leads")
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        status, _ = await self.call("POST", API, manager, json={"message": "x"})
        self.assertEqual(status, 403)

    async def test_status_run_and_delete(self):
        me = await self.sign_in()
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        for method, path, body in (("PATCH", "/1/status", {"status": "paused"}), ("POST", "/1/run", None),
                                   ("DELETE", "/1", None), ("GET", "/1/ai-history", None),
                                   ("POST", "/1/ai-update", {"message": "x"})):
            status, _ = await self.call(method, API + path, manager, json=body)
            self.assertEqual(status, 403, path)
        status, _ = await self.call("PATCH", API + "/3/status", me, json={"status": "draft"})
        self.assertEqual(status, 400)
        for rule_id in (3, 6, 10):  # paused, draft, unknown status
            status, _ = await self.call("POST", API + "/%d/run" % rule_id, me)
            self.assertEqual(status, 409, rule_id)
        status, body = await self.call("POST", API + "/2/run", me)
        self.assertEqual((status, body["data"]), (200, {"contacts_matched": 3, "actions_executed": 6, "actions_failed": 0}))
        _, runs = await self.call("GET", API + "/2/runs", me)
        self.assertEqual(runs["data"][0]["triggered_by"], "manual")
        status, _ = await self.call("PATCH", API + "/3/status", me, json={"status": "active"})
        self.assertEqual(status, 200)
        status, _ = await self.call("POST", API + "/3/run", me)
        self.assertEqual(status, 200)
        status, _ = await self.call("DELETE", API + "/3", me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/3", me)
        self.assertEqual(status, 404)

    async def test_ai_update_changes_schedule_and_message(self):
        me = await self.sign_in()
        status, _ = await self.call("POST", API + "/1/ai-update", me, json={"message": " "})
        self.assertEqual(status, 400)
        _, before = await self.call("GET", API + "/1/ai-history", me)
        status, _ = await self.call("POST", API + "/1/ai-update", me, json={"message": "Earlier, please"})
        self.assertEqual(status, 200)
        _, rule = await self.call("GET", API + "/1", me)
        self.assertEqual((rule["data"]["schedule_hour"], rule["data"]["schedule_minute"]), (7, 15))
        self.assertEqual(rule["data"]["actions"][0]["message"], seed.AI_MESSAGE)
        _, after = await self.call("GET", API + "/1/ai-history", me)
        self.assertEqual(len(after["data"]), len(before["data"]) + 2)
        self.assertEqual(after["data"][-2], {"role": "user", "content": "Earlier, please"})


if __name__ == "__main__":
    unittest.main()
