"""The catalogue area: product categories.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"


class CatalogueAreaTest(AreaTestCase):
    async def test_product_categories_listed(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/products/categories", me)
        self.assertEqual(status, 200)
        self.assertIn("Coffee", [c["category_name"] for c in body["data"]])


class ProductsAreaTest(AreaTestCase):
    async def products(self, me, **query):
        status, body = await self.call("GET", API + "/products", me, params=query)
        self.assertEqual(status, 200)
        return body

    async def test_filters_by_category_and_flags(self):
        me = await self.sign_in()
        everything = (await self.products(me, limit="1000"))["data"]
        cases = [
            ({"category_id": "2"}, lambda r: r["category_id"] == 2),
            ({"is_active": "true"}, lambda r: bool(r["is_active"])),
            ({"is_active": "false"}, lambda r: not r["is_active"]),
            ({"is_featured": "true"}, lambda r: bool(r["is_featured"])),
            ({"category_id": "1", "is_active": "true", "is_featured": "true"},
             lambda r: r["category_id"] == 1 and r["is_active"] and r["is_featured"]),
        ]
        for query, wanted in cases:
            with self.subTest(query=query):
                body = await self.products(me, limit="1000", **query)
                expected = [r["id"] for r in everything if wanted(r)]
                self.assertTrue(expected)
                self.assertEqual([r["id"] for r in body["data"]], expected)
                self.assertEqual(body["pagination"]["total"], len(expected))

    async def test_list_rows_leave_out_media_and_awkward_names_exist(self):
        me = await self.sign_in()
        rows = (await self.products(me, limit="1000"))["data"]
        self.assertTrue(all("media" not in r for r in rows))
        names = [r["product_name"] for r in rows]
        self.assertTrue(any(n.startswith("=") for n in names))
        self.assertTrue(any('"' in n and "," in n for n in names))

    async def test_detail_has_relative_absolute_and_pdf_media(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/products/16", me)
        self.assertEqual(status, 200)
        media = body["data"]["media"]
        urls = [m["media_url"] for m in media]
        self.assertTrue(any(u.startswith("/uploads/products/") for u in urls))
        self.assertTrue(any(u.startswith("https://") for u in urls))
        self.assertIn("document", [m.get("media_type") for m in media])
        status, _ = await self.call("GET", API + "/products/99999", me)
        self.assertEqual(status, 404)

    async def test_delete_needs_the_right(self):
        viewer = await self.sign_in("manager@orvo.example", "manager1234")
        status, body = await self.call("DELETE", API + "/products/3", viewer)
        self.assertEqual(status, 403)
        self.assertFalse(body["success"])
        me = await self.sign_in()
        status, _ = await self.call("DELETE", API + "/products/3", me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/products/3", me)
        self.assertEqual(status, 404)
