"""The company's locations with their phones, and its account with the service: what the pages
read, what their writes change, the refusals, and the plan and status the profile shows.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
LOCATIONS = API + "/locations"
VIEWER = ("viewer@orvo.example", "viewer1234")
LOCATION_EDITOR = ("locationedit@orvo.example", "locationedit1234")


class LocationsAreaTest(AreaTestCase):
    async def location(self, me, location_id):
        _, body = await self.call("GET", LOCATIONS, me)
        return next((r for r in body["data"] if r["id"] == location_id), None)

    async def test_seeded_sites(self):
        me = await self.sign_in()
        _, body = await self.call("GET", LOCATIONS, me)
        rows = {r["id"]: r for r in body["data"]}
        self.assertEqual([rows[i]["location_name"] for i in (1, 2, 3)],
                         ["Yerevan, Arshakunyats 12", "Gyumri, Rustaveli 4", "Vanadzor depot"])
        hq = rows[1]
        self.assertEqual((hq["location_type"], hq["is_primary"], len(hq["phones"])), ("headquarters", True, 2))
        self.assertIsInstance(hq["latitude"], float)
        self.assertIsInstance(hq["longitude"], str)
        self.assertEqual([r["is_primary"] for r in body["data"]].count(True), 1)
        self.assertFalse(rows[3]["is_active"])
        self.assertIsNone(rows[4]["is_active"])
        self.assertEqual(rows[5]["location_type"], "kiosk")
        self.assertFalse(rows[2]["phones"] or rows[2]["address_line1"] or rows[2]["latitude"])

    async def test_create_with_phones_edit_keeps_absent_keys(self):
        me = await self.sign_in()
        status, body = await self.call("POST", LOCATIONS, me, json={
            "location_name": "Abovyan branch", "location_type": "branch", "latitude": 40.27, "is_primary": True,
            "phones": [{"phone_number": "+374 222 1 11 11", "phone_type": "main", "is_primary": True},
                       {"phone_number": "+374 222 1 11 12", "phone_type": "fax", "extension": "", "is_primary": False}]})
        self.assertEqual(status, 201)
        created = body["data"]
        self.assertEqual([p["phone_type"] for p in created["phones"]], ["main", "fax"])
        self.assertIsNone(created["phones"][1]["extension"])
        self.assertEqual(len({p["id"] for p in created["phones"]}), 2)
        # The new primary site takes the mark from the headquarters.
        self.assertFalse((await self.location(me, 1))["is_primary"])
        status, body = await self.call("PUT", LOCATIONS + "/%d" % created["id"], me,
                                       json={"location_name": "Abovyan", "description": "", "phones": []})
        self.assertEqual((status, body["data"]["latitude"], len(body["data"]["phones"])), (200, 40.27, 2))
        self.assertEqual(body["data"]["description"], "")

    async def test_phone_writes(self):
        me = await self.sign_in()
        status, body = await self.call("POST", LOCATIONS + "/2/phones", me,
                                       json={"phone_number": "+374 312 3 33 33", "phone_type": "mobile"})
        self.assertEqual(status, 201)
        phone_id = body["data"]["id"]
        self.assertEqual([p["id"] for p in (await self.location(me, 2))["phones"]], [phone_id])
        status, _ = await self.call("DELETE", LOCATIONS + "/2/phones/%d" % phone_id, me)
        self.assertEqual(status, 200)
        self.assertEqual((await self.location(me, 2))["phones"], [])
        status, _ = await self.call("DELETE", LOCATIONS + "/3", me)
        self.assertEqual(status, 200)
        self.assertIsNone(await self.location(me, 3))

    async def test_refusals(self):
        me = await self.sign_in()
        cases = [
            ("POST", LOCATIONS, {"location_name": "  "}, 400),
            ("POST", LOCATIONS, {"location_name": "X", "phones": [{"phone_number": " "}]}, 400),
            ("POST", LOCATIONS, {"location_name": "X", "latitude": {"deg": 40}}, 400),
            ("PUT", LOCATIONS + "/1", {"location_name": ""}, 400),
            ("PUT", LOCATIONS + "/99", {"location_name": "X"}, 404),
            ("POST", LOCATIONS + "/1/phones", {"phone_number": ""}, 400),
            ("DELETE", LOCATIONS + "/1/phones/99", None, 404),
            ("DELETE", LOCATIONS + "/99", None, 404),
        ]
        for method, path, body, expected in cases:
            status, _ = await self.call(method, path, me, json=body)
            self.assertEqual(status, expected, (method, path, body))

    async def test_rights(self):
        viewer = await self.sign_in(*VIEWER)
        status, _ = await self.call("GET", LOCATIONS, viewer)
        self.assertEqual(status, 200)
        editor = await self.sign_in(*LOCATION_EDITOR)
        cases = [
            (viewer, "PUT", LOCATIONS + "/1", {"location_name": "X"}, 403),
            (editor, "PUT", LOCATIONS + "/1", {"location_name": "HQ"}, 200),
            (editor, "POST", LOCATIONS + "/1/phones", {"phone_number": "1"}, 201),
            (editor, "POST", LOCATIONS, {"location_name": "X"}, 403),
            (editor, "DELETE", LOCATIONS + "/1", None, 403),
        ]
        for who, method, path, body, expected in cases:
            status, _ = await self.call(method, path, who, json=body)
            self.assertEqual(status, expected, (method, path))


class BillingAreaTest(AreaTestCase):
    async def control(self, body):
        answer = await self.client.post("/__control/billing", json=body)
        self.assertEqual(answer.status, 200)

    async def test_account_agrees_with_the_profile(self):
        me = await self.sign_in()
        _, account = await self.call("GET", API + "/billing/me", me)
        self.assertNotIn("data", account)
        _, profile = await self.call("GET", API + "/company/profile", me)
        self.assertEqual((account["subscription"]["plan_key"], account["subscription"]["status"]),
                         (profile["data"]["subscription_plan"], profile["data"]["subscription_status"]))
        self.assertEqual(account["company"]["subscription_status"], account["subscription"]["status"])
        self.assertEqual(account["payment_methods"][0]["card_exp_month"], "07")
        status, _ = await self.call("POST", API + "/subscription/change-plan", me, json={"plan_key": "starter"})
        self.assertEqual(status, 200)
        _, account = await self.call("GET", API + "/billing/me", me)
        _, profile = await self.call("GET", API + "/company/profile", me)
        self.assertEqual((account["subscription"]["display_name"], profile["data"]["subscription_plan"]),
                         ("Starter", "starter"))
        status, _ = await self.call("POST", API + "/subscription/change-plan", me, json={"plan_key": "gold"})
        self.assertEqual(status, 400)
        await self.call("POST", API + "/subscription/cancel", me, json={"reason": "", "immediate": True})
        _, profile = await self.call("GET", API + "/company/profile", me)
        self.assertEqual(profile["data"]["subscription_status"], "cancelled")

    async def test_variants_and_plan_answers(self):
        me = await self.sign_in()
        await self.control({"variant": "no-subscription"})
        _, account = await self.call("GET", API + "/billing/me", me)
        self.assertNotIn("subscription", account)
        self.assertEqual(account["company"]["subscription_status"], "past_due")
        await self.control({"variant": "company-trial"})
        _, account = await self.call("GET", API + "/billing/me", me)
        self.assertNotIn("trial_ends_at", account["subscription"])
        self.assertTrue(account["company"]["trial_ends_at"])
        await self.control({"variant": "bare"})
        _, account = await self.call("GET", API + "/billing/me", me)
        self.assertEqual(account, {"success": True})
        for under, key in (("data", "data"), ("plans", "plans")):
            await self.control({"plans": under})
            _, body = await self.call("GET", API + "/billing/plans", me)
            self.assertEqual(len(body[key]), 3, under)
        await self.control({"plans": "none"})
        _, body = await self.call("GET", API + "/billing/plans", me)
        self.assertEqual(body, {"success": True})

    async def test_lists_and_card_removal(self):
        me = await self.sign_in()
        _, body = await self.call("GET", API + "/billing/invoices", me)
        self.assertTrue(any("period_end" not in i for i in body["invoices"]))
        _, body = await self.call("GET", API + "/billing/support/tickets", me)
        self.assertTrue(any("message_count" not in t for t in body["tickets"]))
        self.assertTrue(any(t.get("last_message_at") is None for t in body["tickets"]))
        status, _ = await self.call("DELETE", API + "/billing/payment-methods/1", me)
        self.assertEqual(status, 200)
        _, account = await self.call("GET", API + "/billing/me", me)
        self.assertEqual([(c["id"], c["is_default"]) for c in account["payment_methods"]], [(2, True)])
        status, _ = await self.call("DELETE", API + "/billing/payment-methods/1", me)
        self.assertEqual(status, 404)

    async def test_every_route_needs_the_right(self):
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        for method, path in (("GET", "/billing/me"), ("GET", "/billing/plans"), ("GET", "/billing/invoices"),
                             ("GET", "/billing/support/tickets"), ("POST", "/subscription/change-plan"),
                             ("POST", "/subscription/cancel"), ("DELETE", "/billing/payment-methods/1")):
            status, _ = await self.call(method, API + path, viewer)
            self.assertEqual(status, 403, path)
