"""The reference tables: contact statuses, lead sources, product categories and tags.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"


class ReferenceTablesTest(AreaTestCase):
    async def test_status_changes_reach_the_bootstrap(self):
        me = await self.sign_in()
        status, body = await self.call("POST", API + "/contacts/statuses", me,
                                       json={"status_name": " Won ", "status_type": "customer", "color": "#abcdef",
                                             "sort_order": 9, "is_default": True})
        self.assertEqual(status, 201)
        new_id = body["data"]["id"]
        self.assertEqual(body["data"]["status_name"], "Won")
        _, listed = await self.call("GET", API + "/contacts/statuses/all", me)
        self.assertEqual([r["id"] for r in listed["data"] if r.get("is_default")], [new_id])
        _, boot = await self.call("GET", API + "/app/bootstrap", me)
        self.assertIn("Won", [s["status_name"] for s in boot["data"]["contact_statuses"]])
        # An id stored as text is found by the path.
        status, _ = await self.call("PUT", API + "/contacts/statuses/6", me, json={"status_name": "Paused"})
        self.assertEqual(status, 200)
        status, _ = await self.call("DELETE", API + "/contacts/statuses/%d" % new_id, me)
        self.assertEqual(status, 200)
        _, boot = await self.call("GET", API + "/app/bootstrap", me)
        names = [s["status_name"] for s in boot["data"]["contact_statuses"]]
        self.assertNotIn("Won", names)
        self.assertIn("Paused", names)

    async def test_blank_names_are_refused(self):
        me = await self.sign_in()
        for path, key in (("/contacts/statuses", "status_name"), ("/contacts/lead-sources", "source_name"),
                          ("/products/categories", "category_name"), ("/tags", "tag_name")):
            for name in ("", "   ", None, 5):
                status, body = await self.call("POST", API + path, me, json={key: name})
                self.assertEqual(status, 400, (path, name))
                self.assertFalse(body["success"])

    async def test_rights_per_table(self):
        viewer = await self.sign_in("refview@orvo.example", "refview1234")
        for path in ("/contacts/statuses/all", "/contacts/lead-sources/all"):
            status, _ = await self.call("GET", API + path, viewer)
            self.assertEqual(status, 200, path)
        for method, path, body in (("POST", "/contacts/statuses", {"status_name": "X"}),
                                   ("PUT", "/contacts/statuses/1", {"status_name": "X"}),
                                   ("DELETE", "/contacts/lead-sources/1", None),
                                   ("GET", "/tags", None), ("POST", "/products/categories", {"category_name": "X"})):
            status, answer = await self.call(method, API + path, viewer, json=body)
            self.assertEqual(status, 403, (method, path))
            self.assertEqual(answer["code"], "FORBIDDEN")
        editor = await self.sign_in("refedit@orvo.example", "refedit1234")
        status, _ = await self.call("PUT", API + "/contacts/lead-sources/1", editor, json={"source_name": "Web"})
        self.assertEqual(status, 200)
        status, _ = await self.call("DELETE", API + "/contacts/lead-sources/1", editor)
        self.assertEqual(status, 403)

    async def test_category_parent_cannot_make_a_cycle(self):
        me = await self.sign_in()
        # 1 > 7 > 8 > 9: Coffee may not go under its grandchild, nor under itself.
        for parent in (9, 8, 1, 999, "x"):
            status, body = await self.call("PUT", API + "/products/categories/1", me,
                                           json={"category_name": "Coffee", "parent_id": parent})
            self.assertEqual(status, 400, parent)
        status, body = await self.call("PUT", API + "/products/categories/9", me,
                                       json={"category_name": "Ethiopia", "parent_id": 7})
        self.assertEqual(status, 200)
        self.assertEqual(body["data"]["parent_id"], 7)
        status, body = await self.call("PUT", API + "/products/categories/9", me,
                                       json={"category_name": "Ethiopia", "parent_id": None})
        self.assertEqual(status, 200)
        self.assertIsNone(body["data"]["parent_id"])
        status, body = await self.call("POST", API + "/products/categories", me,
                                       json={"category_name": "Capsules", "parent_id": "7"})
        self.assertEqual(status, 201)
        self.assertEqual(body["data"]["products_count"], 0)

    async def test_categories_seed_the_cases_of_the_screen(self):
        me = await self.sign_in()
        _, body = await self.call("GET", API + "/products/categories", me)
        rows = body["data"]
        counts = {r["products_count"] for r in rows}
        self.assertTrue({0, 3} <= counts)
        self.assertTrue(any(str(r.get("image_url") or "").startswith("https://") for r in rows))
        self.assertTrue(any(isinstance(r["id"], str) for r in rows))

    async def test_tags_search_slug_and_duplicates(self):
        me = await self.sign_in()
        status, body = await self.call("POST", API + "/tags", me, json={"tag_name": "Fair  Trade!", "color": "#3B82F6"})
        self.assertEqual(status, 201)
        self.assertEqual(body["data"]["tag_slug"], "fair-trade")
        self.assertTrue(body["data"]["is_active"])
        status, body = await self.call("POST", API + "/tags", me, json={"tag_name": "fair  trade!"})
        self.assertEqual(status, 409)
        self.assertEqual(body["code"], "DUPLICATE")
        # Renaming a tag to its own name is no duplicate.
        status, _ = await self.call("PUT", API + "/tags/1", me, json={"tag_name": "bestseller"})
        self.assertEqual(status, 200)
        _, body = await self.call("GET", API + "/tags", me, params={"search": "ORGAN"})
        self.assertEqual([r["tag_name"] for r in body["data"]], ["Organic"])
        _, body = await self.call("GET", API + "/tags", me)
        self.assertEqual(len(body["data"]), 7)
        status, _ = await self.call("POST", "/__control/reference-reset", me)
        self.assertEqual(status, 200)
        _, body = await self.call("GET", API + "/tags", me)
        self.assertEqual(len(body["data"]), 6)
