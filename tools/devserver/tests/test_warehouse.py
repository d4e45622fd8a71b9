"""The warehouse area: the dashboard, the warehouse list with its refusals, seeding from the
catalogue, and the company's locations and users the forms choose from.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
WAREHOUSES = API + "/warehouse/warehouses"


class WarehouseAreaTest(AreaTestCase):
    async def test_list_and_dashboard_agree(self):
        me = await self.sign_in()
        status, body = await self.call("GET", WAREHOUSES, me)
        self.assertEqual(status, 200)
        rows = body["data"]
        self.assertEqual([r["is_default"] for r in rows].count(True), 1)
        self.assertIn("", [r["warehouse_code"] for r in rows])
        main = rows[0]
        self.assertEqual((main["location_name"], main["manager_first_name"]), ("Yerevan, Arshakunyats 12", "Davit"))
        status, body = await self.call("GET", API + "/warehouse/dashboard", me)
        self.assertEqual(body["data"]["warehouses_count"], len(rows))
        self.assertEqual(body["data"]["total_quantity"], sum(r["total_quantity"] for r in rows))
        self.assertTrue(body["data"]["low_stock"])

    async def test_writes_and_their_refusals(self):
        me = await self.sign_in()
        cases = [
            ("POST", WAREHOUSES, {"warehouse_name": "  "}, 400),
            ("POST", WAREHOUSES, {"warehouse_name": "Copy", "warehouse_code": "MAIN"}, 409),
            ("PUT", WAREHOUSES + "/2", {"warehouse_code": "MAIN"}, 409),
            ("DELETE", WAREHOUSES + "/1", None, 409),
            ("PUT", WAREHOUSES + "/99", {"warehouse_name": "X"}, 404),
        ]
        for method, path, body, expected in cases:
            status, _ = await self.call(method, path, me, json=body)
            self.assertEqual(status, expected, (method, path, body))
        status, body = await self.call("POST", WAREHOUSES, me, json={"warehouse_name": " North ", "is_default": True,
                                                                      "location_id": 3})
        self.assertEqual((status, body["data"]["warehouse_name"], body["data"]["location_name"]),
                         (201, "North", "Vanadzor depot"))
        new_id = body["data"]["id"]
        status, body = await self.call("PUT", WAREHOUSES + "/%d" % new_id, me, json={"location_id": None})
        self.assertIsNone(body["data"]["location_id"])
        _, body = await self.call("GET", WAREHOUSES, me)
        self.assertEqual([r["id"] for r in body["data"] if r["is_default"]], [new_id])
        status, _ = await self.call("DELETE", WAREHOUSES + "/%d" % new_id, me)
        self.assertEqual(status, 200)

    async def test_refused_without_the_right(self):
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        for method, path in (("GET", WAREHOUSES), ("POST", WAREHOUSES), ("PUT", WAREHOUSES + "/1"),
                             ("DELETE", WAREHOUSES + "/3"), ("POST", WAREHOUSES + "/3/seed-from-products")):
            status, body = await self.call(method, path, manager, json={"warehouse_name": "X", "items": []})
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"), path)

    async def test_seeding_takes_the_catalogue_stock_and_skips_held_products(self):
        me = await self.sign_in()
        _, body = await self.call("GET", WAREHOUSES + "/2/seedable-products", me)
        products = body["data"]
        self.assertGreaterEqual(len(products), 40)
        self.assertTrue(any(not p["is_active"] for p in products))
        held = [p for p in products if p["already_in_warehouse"]]
        self.assertTrue(held)
        fresh = [p for p in products if not p["already_in_warehouse"]][:2]
        items = [{"product_id": fresh[0]["id"], "quantity": None}, {"product_id": fresh[1]["id"], "quantity": 5.0},
                 {"product_id": held[0]["id"], "quantity": 1.0}]
        status, body = await self.call("POST", WAREHOUSES + "/2/seed-from-products", me, json={"items": items})
        self.assertEqual((status, body["data"]), (200, {"seeded": 2, "skipped": 1}))
        _, body = await self.call("GET", WAREHOUSES + "/2/seedable-products", me)
        quantity = {p["id"]: p["warehouse_quantity"] for p in body["data"]}
        self.assertEqual(quantity[fresh[0]["id"]], fresh[0]["stock_quantity"])
        self.assertEqual(quantity[fresh[1]["id"]], 5.0)

    async def test_users_include_incomplete_profiles(self):
        me = await self.sign_in()
        _, body = await self.call("GET", API + "/users", me)
        self.assertIn({"first_name": "", "last_name": "", "email": "stock@orvo.example"},
                      [{k: u[k] for k in ("first_name", "last_name", "email")} for u in body["data"]])
        self.assertTrue(any(not u["first_name"] and not u["email"] for u in body["data"]))
        for user in body["data"]:
            self.assertNotIn("password", user)
        _, body = await self.call("GET", API + "/locations", me)
        self.assertEqual(len(body["data"]), 3)
