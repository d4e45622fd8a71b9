"""The sales records area: the request and order lists, one record, saves and their refusals,
deliveries against what remains of an order, refunds, and the switch for the configured statuses.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402
from orvo_devserver.seed import sales as seed  # noqa: E402

API = "/api/v1/customer-interactions"


class SalesAreaTest(AreaTestCase):
    async def test_lists_filter_and_sort(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/requests?limit=1000&is_converted=0", me)
        self.assertEqual(status, 200)
        self.assertTrue(body["data"])
        self.assertNotIn(seed.CONVERTED_REQUEST_ID, [r["id"] for r in body["data"]])
        self.assertTrue(all(r["is_converted"] == 0 for r in body["data"]))
        status, body = await self.call("GET", API + "/orders?status=completed&sort=total_amount&order=asc&limit=5", me)
        self.assertEqual(status, 200)
        self.assertLessEqual(len(body["data"]), 5)
        self.assertTrue(all(r["status"] == "completed" for r in body["data"]))
        self.assertEqual(body["pagination"]["page"], 1)
        status, _ = await self.call("GET", API + "/orders?sort=notes", me)
        self.assertEqual(status, 400)

    async def test_planted_records(self):
        me = await self.sign_in()
        _, usd = await self.call("GET", API + "/orders/%d" % seed.USD_ORDER_ID, me)
        self.assertEqual(usd["data"]["currency"], "USD")
        self.assertIn("line_total", usd["data"]["items"][0])
        self.assertIn("quantity_fulfilled", usd["data"]["items"][0])
        _, linked = await self.call("GET", API + "/orders/%d" % seed.LINKED_TO_CONVERTED_ORDER_ID, me)
        self.assertEqual(linked["data"]["source_request_id"], seed.CONVERTED_REQUEST_ID)
        status, missing = await self.call("GET", API + "/orders/1", me)
        self.assertEqual((status, missing["code"]), (404, "NOT_FOUND"))

    async def test_saves(self):
        me = await self.sign_in()
        status, body = await self.call("POST", API + "/orders", me, json={"items": []})
        self.assertEqual((status, body["error"]), (400, "contact_id is required"))
        order = {"contact_id": 1000, "status": "12", "discount_amount": 100, "shipping_amount": 50,
                 "amount_paid": 0, "items": [{"quantity": 2, "unit_price": 300, "discount_amount": 0, "tax_amount": 0}]}
        status, created = await self.call("POST", API + "/orders", me, json=order)
        self.assertEqual(status, 201)
        record = created["data"]
        self.assertEqual((record["total_amount"], record["status_name"], record["payment_status"]), ("550.00", "Confirmed", "pending"))
        status, replaced = await self.call("PUT", API + "/orders/%d" % record["id"], me,
                                           json=dict(order, status="pending", amount_paid=550))
        self.assertEqual(status, 200)
        self.assertEqual((replaced["data"]["status_id"], replaced["data"]["payment_status"]), (None, "paid"))
        self.assertEqual(replaced["data"]["order_number"], record["order_number"])

        status, request = await self.call("POST", API + "/requests", me, json={"contact_id": 1000, "subject": "Tea", "items": []})
        self.assertEqual(status, 201)
        self.assertEqual(request["data"]["is_converted"], 0)

    async def test_refusals(self):
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        for method, path in (("GET", "/orders"), ("POST", "/orders"), ("PUT", "/requests/7000"), ("DELETE", "/orders/5000")):
            status, body = await self.call(method, API + path, manager, json={"contact_id": 1000})
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"), path)
        status, _ = await self.call("GET", API + "/orders", {})
        self.assertEqual(status, 401)

    async def test_deliveries_ship_what_remains(self):
        me = await self.sign_in()
        _, order = await self.call("GET", API + "/orders/5010", me)
        # Lines 0.5 (0.25 fulfilled) and 2 (1 fulfilled).
        lines = {line["id"]: line for line in order["data"]["items"]}
        self.assertEqual((lines[101]["quantity_fulfilled"], lines[102]["quantity_fulfilled"]), ("0.25", "1.00"))
        over = {"order_id": 5010, "items": [{"order_item_id": 102, "quantity": 1}, {"order_item_id": 101, "quantity": 0.3}]}
        status, body = await self.call("POST", API + "/deliveries", me, json=over)
        self.assertEqual(status, 400)
        self.assertIn("Quantity exceeds remaining", body["error"])
        _, unchanged = await self.call("GET", API + "/orders/5010", me)
        self.assertEqual(unchanged["data"]["items"][1]["quantity_fulfilled"], "1.00", "a refused delivery changes nothing")

        exact = {"order_id": 5010, "delivery_type": "courier", "status": None,
                 "items": [{"order_item_id": 101, "quantity": 0.25}, {"order_item_id": 102, "quantity": 1}]}
        status, created = await self.call("POST", API + "/deliveries", me, json=exact)
        self.assertEqual(status, 201)
        self.assertEqual(created["data"]["order_number"], order["data"]["order_number"])
        self.assertEqual([i["item_name"] for i in created["data"]["items"]], [lines[101]["item_name"], lines[102]["item_name"]])
        _, shipped = await self.call("GET", API + "/orders/5010", me)
        self.assertEqual([i["quantity_fulfilled"] for i in shipped["data"]["items"]], ["0.50", "2.00"])

        status, edited = await self.call("PUT", API + "/deliveries/%d" % created["data"]["id"], me,
                                         json={"order_id": 1, "items": [], "status": "scheduled", "carrier": "HayPost"})
        self.assertEqual(status, 200)
        self.assertEqual((edited["data"]["order_id"], len(edited["data"]["items"])), (5010, 2))
        self.assertEqual((edited["data"]["status"], edited["data"]["carrier"]), ("scheduled", "HayPost"))

        _, planted = await self.call("GET", API + "/deliveries/%d" % seed.FOREIGN_DELIVERY_ID, me)
        self.assertEqual((planted["data"]["delivery_type"], planted["data"]["status"]), ("freight", "in_transit"))
        sales = await self.sign_in("sales@orvo.example", "sales1234")
        status, _ = await self.call("GET", API + "/deliveries?order_id=5010", sales)
        self.assertEqual(status, 200)
        for method, path in (("POST", "/deliveries"), ("PUT", "/deliveries/%d" % seed.FOREIGN_DELIVERY_ID)):
            status, body = await self.call(method, API + path, sales, json=exact)
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"), path)

    async def test_transactions_and_refunds(self):
        me = await self.sign_in()
        _, planted = await self.call("GET", API + "/transactions/%d" % seed.FOREIGN_PAYMENT_ID, me)
        payment = planted["data"]
        self.assertEqual((payment["payment_method"], payment["currency"], payment["transaction_date"]), ("crypto", "GEL", "2025-03-14"))
        query = "/transactions?contact_id=%d&limit=1&sort=transaction_date&order=desc&transaction_type=payment" % payment["contact_id"]
        _, latest = await self.call("GET", API + query, me)
        self.assertEqual(len(latest["data"]), 1)
        self.assertEqual(latest["data"][0]["transaction_type"], "payment")
        self.assertEqual(latest["data"][0]["contact_id"], payment["contact_id"])

        status, body = await self.call("POST", API + "/transactions", me, json={"contact_id": 1000, "amount": 0})
        self.assertEqual(status, 400)
        status, created = await self.call("POST", API + "/transactions", me,
                                          json={"contact_id": 1000, "amount": 12.5, "transaction_type": "payment"})
        self.assertEqual(status, 201)
        self.assertEqual((created["data"]["is_refunded"], created["data"]["original_transaction_id"]), (0, None))

        refund = API + "/transactions/%d/refund" % seed.FOREIGN_PAYMENT_ID
        status, _ = await self.call("POST", refund, me, json={"amount": 1500.01, "reason": "", "notes": ""})
        self.assertEqual(status, 400)
        status, made = await self.call("POST", refund, me, json={"amount": 1500, "reason": "Damaged", "notes": ""})
        self.assertEqual(status, 201)
        self.assertEqual((made["data"]["transaction_type"], made["data"]["original_transaction_id"], made["data"]["amount"]),
                         ("refund", seed.FOREIGN_PAYMENT_ID, "1500.00"))
        _, after = await self.call("GET", API + "/transactions/%d" % seed.FOREIGN_PAYMENT_ID, me)
        self.assertEqual(after["data"]["is_refunded"], 1)

        manager = await self.sign_in("manager@orvo.example", "manager1234")
        status, _ = await self.call("POST", refund, manager, json={"amount": 1})
        self.assertEqual(status, 403)

    async def test_status_switch(self):
        me = await self.sign_in()
        await self.client.post("/__control/entity-statuses", json={
            "entity_type": "order", "statuses": [{"id": 31, "status_name": "Completed", "color": "#22C55E"}]})
        _, body = await self.call("GET", API + "/statuses?entity_type=order", me)
        self.assertEqual([s["status_name"] for s in body["data"]], ["Completed"])
        await self.client.post("/__control/entity-statuses", json={"entity_type": "order", "statuses": []})
        _, body = await self.call("GET", API + "/statuses?entity_type=order", me)
        self.assertEqual(body["data"], [])
        await self.client.post("/__control/entity-statuses", json={"entity_type": "order"})
        _, body = await self.call("GET", API + "/statuses?entity_type=order", me)
        self.assertEqual(len(body["data"]), len(seed.entity_statuses()["order"]))


if __name__ == "__main__":
    unittest.main()
