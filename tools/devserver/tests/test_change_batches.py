"""The change batch history: paging, search and the outcome filter, the counts, one batch with its
items, and the permission every path needs.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

BATCHES = "/api/v1/change-batches"


class ChangeBatchesAreaTest(AreaTestCase):
    async def test_list_filter_and_counts(self):
        me = await self.sign_in()
        status, page = await self.call("GET", BATCHES, me)
        self.assertEqual(status, 200)
        self.assertEqual((len(page["data"]), page["pagination"]["total"]), (25, 40))
        dates = [r["created_at"] for r in page["data"]]
        self.assertEqual(dates, sorted(dates, reverse=True))
        _, failed = await self.call("GET", BATCHES, me, params={"status": "failed", "page": "1"})
        self.assertTrue(failed["data"])
        self.assertEqual({r["status"] for r in failed["data"]}, {"failed"})
        _, found = await self.call("GET", BATCHES, me, params={"search": "green teas"})
        self.assertTrue(found["data"])
        self.assertTrue(all("green teas" in r["ai_message"] for r in found["data"]))
        _, stats = await self.call("GET", BATCHES + "/stats", me)
        counts = stats["data"]
        self.assertEqual(counts["total_batches"], 40)
        self.assertEqual(counts["failed_batches"], failed["pagination"]["total"])
        self.assertGreater(min(counts["completed_batches"], counts["partial_batches"]), 0)

    async def test_detail(self):
        me = await self.sign_in()
        status, detail = await self.call("GET", BATCHES + "/40/items", me)
        self.assertEqual(status, 200)
        self.assertEqual(detail["batch"]["id"], 40)
        shapes = {type(i["params"]).__name__ for i in detail["items"]}
        self.assertEqual(shapes, {"dict", "str"})
        self.assertIn("create_user", [i["action"] for i in detail["items"]])
        _, bare = await self.call("GET", BATCHES + "/7/items", me)
        self.assertNotIn("batch", bare)
        self.assertTrue(bare["items"])
        _, empty = await self.call("GET", BATCHES + "/12/items", me)
        self.assertEqual(empty["items"], [])
        status, _ = await self.call("GET", BATCHES + "/999/items", me)
        self.assertEqual(status, 404)

    async def test_every_path_needs_the_right(self):
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        clerk = await self.sign_in("changeclerk@orvo.example", "changeclerk1234")
        for path in (BATCHES, BATCHES + "/stats", BATCHES + "/40/items"):
            status, body = await self.call("GET", path, manager)
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"), path)
            status, _ = await self.call("GET", path, clerk)
            self.assertEqual(status, 200, path)
