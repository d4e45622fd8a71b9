"""The warehouse area: the dashboard, the warehouse list with its refusals, seeding from the
catalogue, the company's locations and users the forms choose from, the stock items with their
reorder data, the movement journal with manual movements, and the transfers between warehouses.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
WAREHOUSES = API + "/warehouse/warehouses"
ITEMS = API + "/warehouse/items"
MOVEMENTS = API + "/warehouse/movements"
TRANSFERS = API + "/warehouse/transfers"
STOREKEEPER = ("storekeeper@orvo.example", "storekeeper1234")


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
        self.assertEqual([r["id"] for r in body["data"][:3]], [1, 2, 3])

    async def test_catalogue_has_a_second_page_of_200(self):
        me = await self.sign_in()
        _, first = await self.call("GET", API + "/products", me, params={"page": "1", "limit": "200"})
        _, second = await self.call("GET", API + "/products", me, params={"page": "2", "limit": "200"})
        self.assertEqual((len(first["data"]), first["pagination"]["pages"]), (200, 2))
        self.assertTrue(second["data"])
        self.assertFalse({p["id"] for p in first["data"]} & {p["id"] for p in second["data"]})

    async def test_items_carry_every_status_and_filter_by_warehouse_and_low_stock(self):
        me = await self.sign_in()
        _, body = await self.call("GET", ITEMS, me, params={"limit": "100"})
        rows = body["data"]
        self.assertEqual({r["stock_status"] for r in rows}, {"in_stock", "low_stock", "out_of_stock"})
        self.assertTrue(any(r["reorder_level"] is None for r in rows))
        self.assertTrue(any(r["reserved_quantity"] > 0 and r["bin_location"] for r in rows))
        for row in rows:
            self.assertEqual(row["available_quantity"], row["quantity"] - row["reserved_quantity"])
        _, body = await self.call("GET", ITEMS, me, params={"warehouse_id": "1", "low_stock": "1"})
        low = body["data"]
        self.assertTrue(low)
        self.assertEqual({(r["warehouse_id"], r["stock_status"] != "in_stock") for r in low}, {(1, True)})
        _, body = await self.call("GET", ITEMS, me, params={"search": "apricot"})
        self.assertTrue(body["data"])
        self.assertTrue(all("apricot" in r["product_name"].lower() for r in body["data"]))

    async def test_reorder_data_is_replaced_and_null_clears(self):
        me = await self.sign_in()
        _, body = await self.call("GET", ITEMS, me, params={"limit": "100"})
        item = next(r for r in body["data"] if r["reorder_level"] is not None)
        path = ITEMS + "/%d" % item["id"]
        change = {"reorder_level": None, "reorder_quantity": 12.0, "bin_location": "Z-9", "cost_price": 3.5, "notes": ""}
        status, body = await self.call("PUT", path, me, json=change)
        self.assertEqual(status, 200)
        self.assertEqual({k: body["data"][k] for k in change}, change)
        for wrong in ({"reorder_level": "abc"}, {"cost_price": True}):
            status, _ = await self.call("PUT", path, me, json=wrong)
            self.assertEqual(status, 400, wrong)
        status, _ = await self.call("PUT", ITEMS + "/999", me, json={})
        self.assertEqual(status, 404)
        keeper = await self.sign_in(*STOREKEEPER)
        status, _ = await self.call("GET", ITEMS, keeper)
        self.assertEqual(status, 200)
        status, body = await self.call("PUT", path, keeper, json=change)
        self.assertEqual((status, body["code"]), (403, "FORBIDDEN"))

    async def test_journal_filters(self):
        me = await self.sign_in()
        _, body = await self.call("GET", MOVEMENTS, me, params={"limit": "100"})
        rows = body["data"]
        self.assertEqual({r["movement_type"] for r in rows},
                         {"receive", "issue", "adjustment", "transfer_in", "transfer_out", "return", "damage"})
        self.assertEqual({(r["quantity_delta"] > 0) - (r["quantity_delta"] < 0) for r in rows}, {-1, 0, 1})
        self.assertTrue(any("performed_at" not in r for r in rows))
        _, body = await self.call("GET", MOVEMENTS, me, params={"type": "damage", "warehouse_id": "1"})
        self.assertTrue(body["data"])
        self.assertEqual({(r["movement_type"], r["warehouse_id"]) for r in body["data"]}, {("damage", 1)})
        _, body = await self.call("GET", MOVEMENTS, me, params={"from": "2025-03-01", "to": "2025-03-02"})
        self.assertTrue(body["data"])
        self.assertTrue(all("2025-03-01" <= r["performed_at"][:10] <= "2025-03-02" for r in body["data"]))
        self.assertEqual(body["pagination"]["limit"], 25)

    async def test_manual_movement_changes_the_stock_and_writes_the_journal(self):
        me = await self.sign_in()
        cases = [({"movement_type": "transfer_in"}, 400), ({"quantity": "5"}, 400), ({"quantity": None}, 400),
                 ({"product_id": 9999}, 400), ({"warehouse_id": 99}, 400), ({"cost_price": "abc"}, 400)]
        base = {"warehouse_id": 1, "product_id": 1, "movement_type": "issue", "quantity": 2.0}
        for change, expected in cases:
            status, _ = await self.call("POST", MOVEMENTS, me, json=dict(base, **change))
            self.assertEqual(status, expected, change)
        _, before = await self.call("GET", ITEMS, me, params={"search": "ORV-001-0001", "warehouse_id": "1"})
        status, body = await self.call("POST", MOVEMENTS, me, json=dict(base, cost_price=1800.0, notes="Sample"))
        self.assertEqual(status, 201)
        self.assertEqual((body["data"]["quantity_delta"], body["data"]["reference_number"]), (-2.0, "Sample"))
        _, after = await self.call("GET", ITEMS, me, params={"search": "ORV-001-0001", "warehouse_id": "1"})
        self.assertEqual(after["data"][0]["quantity"], before["data"][0]["quantity"] - 2)
        self.assertEqual(after["data"][0]["cost_price"], 1800.0)
        _, journal = await self.call("GET", MOVEMENTS, me)
        self.assertEqual(journal["data"][0]["id"], body["data"]["id"])
        status, _ = await self.call("POST", MOVEMENTS, me, json=dict(base, product_id=230, movement_type="receive"))
        self.assertEqual(status, 201)
        keeper = await self.sign_in(*STOREKEEPER)
        status, _ = await self.call("POST", MOVEMENTS, keeper, json=base)
        self.assertEqual(status, 403)

    async def test_transfers_list_filters_and_their_odd_rows(self):
        me = await self.sign_in()
        _, body = await self.call("GET", TRANSFERS, me)
        rows = body["data"]
        self.assertEqual({r.get("status") for r in rows}, {"draft", "in_transit", "completed", "canceled", None})
        self.assertTrue(any("from_warehouse_name" not in r and "created_at" not in r for r in rows))
        _, body = await self.call("GET", TRANSFERS, me, params={"warehouse_id": "2", "status": "in_transit"})
        self.assertTrue(body["data"])
        for row in body["data"]:
            self.assertEqual(row["status"], "in_transit")
            self.assertIn(2, (row["from_warehouse_id"], row["to_warehouse_id"]))
        broken = next(r for r in rows if r["transfer_number"] == "TR-0008")
        _, body = await self.call("GET", TRANSFERS + "/%d" % broken["id"], me)
        self.assertIsInstance(body["data"], str)
        fraction = next(r for r in rows if r["transfer_number"] == "TR-0007")
        _, body = await self.call("GET", TRANSFERS + "/%d" % fraction["id"], me)
        self.assertIn(2.5, [i["quantity"] for i in body["data"]["items"]])

    async def test_transfer_steps_move_the_stock(self):
        me = await self.sign_in()
        bad = [{"from_warehouse_id": 1, "to_warehouse_id": 1, "items": [{"product_id": 1, "quantity": 1.0}]},
               {"from_warehouse_id": 1, "to_warehouse_id": 2, "items": []},
               {"from_warehouse_id": 1, "to_warehouse_id": 2, "items": [{"product_id": 1, "quantity": 0.0}]},
               {"from_warehouse_id": 1, "to_warehouse_id": 2, "items": [{"product_id": 1, "quantity": "2"}]}]
        for body in bad:
            status, _ = await self.call("POST", TRANSFERS, me, json=body)
            self.assertEqual(status, 400, body)
        status, body = await self.call("POST", TRANSFERS, me, json={
            "from_warehouse_id": 1, "to_warehouse_id": 2, "notes": "",
            "items": [{"product_id": 1, "quantity": 2.5}, {"product_id": 1, "quantity": 1.0}]})
        self.assertEqual((status, body["data"]["status"]), (201, "draft"))
        path = TRANSFERS + "/%d" % body["data"]["id"]
        status, _ = await self.call("POST", path + "/receive", me, json={})
        self.assertEqual(status, 409)
        _, before = await self.call("GET", ITEMS, me, params={"search": "ORV-001-0001", "limit": "100"})
        status, body = await self.call("POST", path + "/ship", me, json={})
        self.assertEqual((status, body["data"]["status"]), (200, "in_transit"))
        status, _ = await self.call("POST", path + "/ship", me, json={})
        self.assertEqual(status, 409)
        status, body = await self.call("POST", path + "/receive", me, json={})
        self.assertEqual((status, body["data"]["status"]), (200, "completed"))
        _, after = await self.call("GET", ITEMS, me, params={"search": "ORV-001-0001", "limit": "100"})
        held = {r["warehouse_id"]: r["quantity"] for r in before["data"]}
        moved = {r["warehouse_id"]: r["quantity"] for r in after["data"]}
        self.assertEqual((moved[1], moved[2]), (held[1] - 3.5, held[2] + 3.5))
        _, journal = await self.call("GET", MOVEMENTS, me)
        self.assertEqual({m["movement_type"] for m in journal["data"][:4]}, {"transfer_in", "transfer_out"})
        keeper = await self.sign_in(*STOREKEEPER)
        status, _ = await self.call("GET", TRANSFERS, keeper)
        self.assertEqual(status, 200)
        status, _ = await self.call("POST", TRANSFERS + "/1/ship", keeper, json={})
        self.assertEqual(status, 403)
