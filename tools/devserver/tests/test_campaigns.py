"""The ad campaigns area: the paged list with its filters and totals, the writes with their
refusals, the rights of a user who may only look, and the AI generation that stores a campaign.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

from orvo_devserver.areas import campaigns as area  # noqa: E402

API = "/api/v1"
CAMPAIGNS = API + "/marketing-posts/campaigns"
VIEWER = ("campaignview@orvo.example", "campaignview1234")


class CampaignsAreaTest(AreaTestCase):
    async def test_list_filters_and_totals(self):
        me = await self.sign_in()
        status, body = await self.call("GET", CAMPAIGNS, me, params={"page": "1", "limit": "25"})
        self.assertEqual(status, 200)
        total = body["pagination"]["total"]
        self.assertEqual((len(body["data"]), body["pagination"]["pages"]), (25, 2))
        for query, check in [({"status": "active"}, lambda r: r["status"] == "active"),
                             ({"campaign_type": "sms"}, lambda r: r["campaign_type"] == "sms"),
                             ({"search": "SALE"}, lambda r: "sale" in (r["campaign_name"] + str(r["description"])).lower())]:
            _, page = await self.call("GET", CAMPAIGNS, me, params={**query, "limit": "100"})
            self.assertTrue(page["data"], query)
            self.assertTrue(all(check(r) for r in page["data"]), query)
            _, one = await self.call("GET", CAMPAIGNS, me, params={**query, "limit": "1"})
            self.assertEqual((len(one["data"]), one["pagination"]["total"]), (1, len(page["data"])))
        _, one = await self.call("GET", CAMPAIGNS, me, params={"limit": "1"})
        self.assertEqual(one["pagination"]["total"], total)

    async def test_writes_and_refusals(self):
        me = await self.sign_in()
        for method, path, body, expected in [("POST", CAMPAIGNS, {"campaign_name": "  "}, 400),
                                             ("PUT", CAMPAIGNS + "/1", {"campaign_name": ""}, 400),
                                             ("PUT", CAMPAIGNS + "/999", {"campaign_name": "X"}, 404)]:
            status, _ = await self.call(method, path, me, json=body)
            self.assertEqual(status, expected, (method, path))
        sent = {"campaign_name": " Autumn ", "budget": 10.5, "target_audience": {"tier": "gold", "age": "30"}, "goals": None}
        status, body = await self.call("POST", CAMPAIGNS, me, json=sent)
        self.assertEqual((status, body["data"]["campaign_name"], body["data"]["status"]), (201, "Autumn", "draft"))
        self.assertEqual(body["data"]["target_audience"], {"tier": "gold", "age": "30"})
        new_id = body["data"]["id"]
        status, body = await self.call("PUT", CAMPAIGNS + "/%d" % new_id, me, json={"status": "active"})
        self.assertEqual((body["data"]["status"], body["data"]["campaign_name"]), ("active", "Autumn"))
        status, _ = await self.call("DELETE", CAMPAIGNS + "/%d" % new_id, me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", CAMPAIGNS + "/%d" % new_id, me)
        self.assertEqual(status, 404)

    async def test_a_viewer_may_only_look(self):
        me = await self.sign_in(*VIEWER)
        status, _ = await self.call("GET", CAMPAIGNS, me)
        self.assertEqual(status, 200)
        for method, path, body in [("POST", CAMPAIGNS, {"campaign_name": "X"}), ("PUT", CAMPAIGNS + "/1", {}),
                                   ("DELETE", CAMPAIGNS + "/1", None),
                                   ("POST", CAMPAIGNS + "/generate-ai", {"category": "event"})]:
            status, _ = await self.call(method, path, me, json=body)
            self.assertEqual(status, 403, (method, path))

    async def test_generation_stores_a_campaign(self):
        area.GENERATION_SECONDS, kept = 0, area.GENERATION_SECONDS
        self.addCleanup(setattr, area, "GENERATION_SECONDS", kept)
        me = await self.sign_in()
        status, _ = await self.call("POST", CAMPAIGNS + "/generate-ai", me, json={"additionalInfo": ""})
        self.assertEqual(status, 400)
        _, before = await self.call("GET", CAMPAIGNS, me, params={"limit": "1"})
        status, body = await self.call("POST", CAMPAIGNS + "/generate-ai", me,
                                       json={"category": "flash_sale", "additionalInfo": "for students"})
        self.assertEqual((status, body["data"]["campaign_name"]), (201, "24-hour flash sale"))
        self.assertIn("for students", body["data"]["description"])
        _, after = await self.call("GET", CAMPAIGNS, me, params={"limit": "1"})
        self.assertEqual(after["pagination"]["total"], before["pagination"]["total"] + 1)
