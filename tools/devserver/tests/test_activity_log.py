"""The records lists' side of the sales area (figures, list filters and sorts, conversion,
removal, date-times with an offset) and the activity log that every change writes to, with its
filters and export.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys
import unittest
from datetime import datetime, timedelta, timezone

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402
from orvo_devserver.seed import sales as seed  # noqa: E402

API = "/api/v1/customer-interactions"


class RecordsListsTest(AreaTestCase):
    async def test_stats_are_texts_per_kind(self):
        me = await self.sign_in()
        expected = {"requests": {"total", "pending", "approved", "converted"},
                    "orders": {"total", "pending", "processing", "completed", "revenue"},
                    "deliveries": {"total", "today", "scheduled", "in_transit", "delivered_week", "failed"},
                    "transactions": {"total_received", "total_refunded", "pending_count", "today_count"}}
        for segment, keys in expected.items():
            status, body = await self.call("GET", API + "/%s/stats" % segment, me)
            self.assertEqual(status, 200, segment)
            self.assertEqual(set(body["data"]), keys, segment)
            self.assertTrue(all(isinstance(v, str) for v in body["data"].values()), segment)
        _, requests = await self.call("GET", API + "/requests?limit=1000", me)
        _, stats = await self.call("GET", API + "/requests/stats", me)
        self.assertEqual(stats["data"]["total"], str(requests["pagination"]["total"]))
        sales = await self.sign_in("sales@orvo.example", "sales1234")
        status, _ = await self.call("GET", API + "/orders/stats", sales)
        self.assertEqual(status, 200)
        status, body = await self.call("GET", API + "/requests/stats", sales)
        self.assertEqual((status, body["code"]), (403, "FORBIDDEN"))

    async def test_list_filters_and_whitelisted_sorts(self):
        me = await self.sign_in()
        cases = [("/requests", "priority", "urgent"), ("/requests", "request_type", "service_request"),
                 ("/orders", "payment_status", "paid"), ("/deliveries", "delivery_type", "courier"),
                 ("/deliveries", "scheduled_date", "2025-03-07"), ("/transactions", "payment_method", "cash"),
                 ("/transactions", "transaction_type", "debit")]
        for path, key, value in cases:
            status, body = await self.call("GET", API + "%s?%s=%s&limit=1000" % (path, key, value), me)
            self.assertEqual(status, 200, key)
            self.assertTrue(body["data"], key)
            self.assertTrue(all(str(r[key]) == value for r in body["data"]), key)
        _, assigned = await self.call("GET", API + "/deliveries?assigned_to=%d&limit=1000" % seed.FORMER_WORKER_ID, me)
        self.assertIn(seed.FOREIGN_DELIVERY_ID, [r["id"] for r in assigned["data"]])
        _, by_name = await self.call("GET", API + "/orders?sort=customer_name&order=asc&limit=1000", me)
        names = [r["customer_name"] for r in by_name["data"]]
        self.assertEqual(names, sorted(names))
        for path, field in (("/deliveries", "order_number"), ("/transactions", "amount"), ("/requests", "desired_date")):
            status, _ = await self.call("GET", API + "%s?sort=%s&order=desc" % (path, field), me)
            self.assertEqual(status, 200, field)
        for path, field in (("/orders", "notes"), ("/deliveries", "id; drop"), ("/requests", "subject")):
            status, _ = await self.call("GET", API + "%s?sort=%s" % (path, field), me)
            self.assertEqual(status, 400, field)

    async def test_offsets_and_list_fields(self):
        me = await self.sign_in()
        _, order = await self.call("GET", API + "/orders/%d" % seed.OFFSET_ORDER_ID, me)
        self.assertTrue(order["data"]["created_at"].endswith("+04:00"))
        _, request = await self.call("GET", API + "/requests/%d" % seed.CONVERTED_REQUEST_ID, me)
        self.assertEqual(request["data"]["is_converted_to_order"], 1)
        _, deliveries = await self.call("GET", API + "/deliveries?limit=3", me)
        self.assertTrue(all(r["customer_name"] for r in deliveries["data"]))

    async def test_convert_once(self):
        me = await self.sign_in()
        _, open_requests = await self.call("GET", API + "/requests?is_converted=0&limit=1", me)
        request_id = open_requests["data"][0]["id"]
        status, order = await self.call("POST", API + "/requests/%d/convert" % request_id, me)
        self.assertEqual(status, 201)
        self.assertEqual(order["data"]["source_request_id"], request_id)
        _, after = await self.call("GET", API + "/requests/%d" % request_id, me)
        self.assertEqual((after["data"]["is_converted_to_order"], after["data"]["converted_order_id"]),
                         (1, order["data"]["id"]))
        _, found = await self.call("GET", API + "/orders/%d" % order["data"]["id"], me)
        self.assertEqual(found["data"]["contact_id"], after["data"]["contact_id"])
        status, again = await self.call("POST", API + "/requests/%d/convert" % request_id, me)
        self.assertEqual((status, again["code"]), (400, "ALREADY_CONVERTED"))
        sales = await self.sign_in("sales@orvo.example", "sales1234")
        status, _ = await self.call("POST", API + "/requests/%d/convert" % seed.OFFSET_REQUEST_ID, sales)
        self.assertEqual(status, 403)

    async def test_delete_by_right(self):
        me = await self.sign_in()
        sales = await self.sign_in("sales@orvo.example", "sales1234")
        status, _ = await self.call("DELETE", API + "/orders/5010", sales)
        self.assertEqual(status, 403)
        status, _ = await self.call("DELETE", API + "/orders/5010", me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/orders/5010", me)
        self.assertEqual(status, 404)


class ActivityLogTest(AreaTestCase):
    async def test_entries_of_today_and_yesterday_newest_first(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/activity-log?limit=100", me)
        self.assertEqual(status, 200)
        moments = [r["created_at"] for r in body["data"]]
        self.assertEqual(moments, sorted(moments, reverse=True))
        now = datetime.now(timezone.utc)
        days = {m[:10] for m in moments}
        self.assertIn(now.strftime("%Y-%m-%d"), days)
        self.assertIn((now - timedelta(days=1)).strftime("%Y-%m-%d"), days)
        self.assertTrue(any(r["category"] == "" for r in body["data"]), "some entries leave the category to the client")
        self.assertTrue(any(r["entity_id"] is None for r in body["data"]), "some entries name no record")

    async def test_filters(self):
        me = await self.sign_in()
        _, all_rows = await self.call("GET", API + "/activity-log?limit=1000", me)
        linked = next(r for r in all_rows["data"] if r["contact_id"])
        for key, value in (("category", "orders"), ("user_id", "1"), ("contact_id", str(linked["contact_id"]))):
            status, body = await self.call("GET", API + "/activity-log?limit=1000&%s=%s" % (key, value), me)
            self.assertEqual(status, 200)
            self.assertTrue(body["data"], key)
            self.assertTrue(all(str(r[key]) == value for r in body["data"]), key)
        day = all_rows["data"][0]["created_at"][:10]
        _, dated = await self.call("GET", API + "/activity-log?limit=1000&date_from=%s&date_to=%s" % (day, day), me)
        self.assertTrue(dated["data"])
        self.assertTrue(all(r["created_at"].startswith(day) for r in dated["data"]))

    async def test_every_change_is_written(self):
        me = await self.sign_in()
        _, before = await self.call("GET", API + "/activity-log?limit=1", me)
        total = before["pagination"]["total"]
        _, order = await self.call("GET", API + "/orders/5020", me)
        await self.call("PUT", API + "/orders/5020", me, json=dict(order["data"], status="completed" if
                                                                   order["data"]["status"] != "completed" else "pending"))
        await self.call("DELETE", API + "/deliveries/%d" % seed.FOREIGN_DELIVERY_ID, me)
        _, after = await self.call("GET", API + "/activity-log?limit=2", me)
        self.assertEqual(after["pagination"]["total"], total + 2)
        newest = after["data"]
        self.assertEqual((newest[0]["activity_type"], newest[0]["entity_id"]), ("delivery_deleted", seed.FOREIGN_DELIVERY_ID))
        self.assertEqual((newest[1]["activity_type"], newest[1]["category"], newest[1]["entity_number"]),
                         ("order_status_changed", "status_changes", order["data"]["order_number"]))
        self.assertEqual(newest[1]["user_first_name"], "Anna")

    async def test_export_is_a_named_csv_of_the_filtered_entries(self):
        me = await self.sign_in()
        answer = await self.client.get(API + "/activity-log/export?category=orders", headers=me)
        self.assertEqual(answer.status, 200)
        self.assertTrue(answer.headers["Content-Type"].startswith("text/csv"))
        self.assertRegex(answer.headers["Content-Disposition"], r'filename="activity-log-\d{4}-\d\d-\d\d\.csv"')
        lines = (await answer.text()).strip().split("\r\n")
        self.assertTrue(lines[0].startswith("created_at,activity_type,category"))
        _, listed = await self.call("GET", API + "/activity-log?category=orders&limit=1000", me)
        self.assertEqual(len(lines) - 1, len(listed["data"]))
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        for path in ("/activity-log", "/activity-log/export"):
            answer = await self.client.get(API + path, headers=viewer)
            self.assertEqual(answer.status, 403, path)


if __name__ == "__main__":
    unittest.main()
