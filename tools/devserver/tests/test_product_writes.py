"""The catalogue area: creating and editing products, and uploading their pictures.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from aiohttp import FormData  # noqa: E402

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
PNG = b"\x89PNG\r\n\x1a\n" + b"\x00" * 16


def product_body(**changes):
    body = {"product_name": "Apricot jam 300 g", "sku": "JAM-1", "price": 1500.0, "sale_price": None,
            "currency": "AMD", "stock_quantity": 7, "stock_status": "discontinued", "short_description": "",
            "full_description": "", "is_featured": False, "is_active": True, "custom_fields": {"origin": "Armenia"},
            "category_id": 3,
            "media": [{"media_type": "image", "media_url": "/uploads/products/2.jpg", "is_primary": False,
                       "sort_order": 0},
                      {"media_type": "image", "media_url": "https://cdn.example/x.jpg", "is_primary": True,
                       "sort_order": 1},
                      {"id": 44, "media_type": "document", "media_url": "/uploads/products/4-leaflet.pdf"}]}
    body.update(changes)
    return body


class ProductWritesTest(AreaTestCase):
    async def test_create_then_read_back(self):
        me = await self.sign_in()
        sent = product_body()
        status, body = await self.call("POST", API + "/products", me, json=sent)
        self.assertEqual(status, 201)
        created = body["data"]
        status, body = await self.call("GET", API + "/products/%d" % created["id"], me)
        self.assertEqual(status, 200)
        stored = body["data"]
        self.assertEqual(stored["media"], sent["media"])
        self.assertEqual(stored["category_name"], "Sweets")
        self.assertEqual(stored["primary_image"], "https://cdn.example/x.jpg")
        self.assertEqual(stored["stock_status"], "discontinued")
        self.assertEqual(stored["custom_fields"], {"origin": "Armenia"})

    async def test_update_replaces_media_and_fields(self):
        me = await self.sign_in()
        sent = product_body(product_name="  Renamed  ", media=[])
        del sent["category_id"]
        status, body = await self.call("PUT", API + "/products/16", me, json=sent)
        self.assertEqual(status, 200)
        _, body = await self.call("GET", API + "/products/16", me)
        self.assertEqual(body["data"]["product_name"], "Renamed")
        self.assertEqual(body["data"]["media"], [])
        self.assertIsNone(body["data"]["primary_image"])
        self.assertEqual(body["data"]["category_id"], 6)  # left out: kept

    async def test_refusals(self):
        me = await self.sign_in()
        viewer = await self.sign_in("manager@orvo.example", "manager1234")
        cases = [
            ("blank name", "POST", "/products", me, product_body(product_name="   "), 400),
            ("missing name", "PUT", "/products/3", me, {"price": 1}, 400),
            ("media not a list", "POST", "/products", me, product_body(media="x"), 400),
            ("unknown product", "PUT", "/products/99999", me, product_body(), 404),
            ("create without the right", "POST", "/products", viewer, product_body(), 403),
            ("edit without the right", "PUT", "/products/3", viewer, product_body(), 403),
        ]
        for name, method, path, who, sent, expected in cases:
            with self.subTest(name):
                status, body = await self.call(method, API + path, who, json=sent)
                self.assertEqual(status, expected)
                self.assertFalse(body["success"])

    async def upload(self, who, *files):
        form = FormData()
        for field, name, data, kind in files:
            form.add_field(field, data, filename=name, content_type=kind)
        return await self.call("POST", API + "/products/upload-media", who, data=form)

    async def test_upload_stores_the_picture_under_products(self):
        me = await self.sign_in()
        status, body = await self.upload(me, ("files", "../../etc/photo one.png", PNG, "image/png"))
        self.assertEqual(status, 200)
        url = body["data"][0]["url"]
        self.assertTrue(url.startswith("/uploads/products/up-"))
        self.assertNotIn("..", url)
        self.assertEqual(url.count("/"), 3)
        answer = await self.client.get(url)
        self.assertEqual(answer.status, 200)
        self.assertEqual(await answer.read(), PNG)

    async def test_upload_refusals(self):
        me = await self.sign_in()
        viewer = await self.sign_in("manager@orvo.example", "manager1234")
        cases = [
            ("not an image", me, [("files", "notes.pdf", b"%PDF-1.4", "application/pdf")], 400),
            ("no files part", me, [("file", "a.png", PNG, "image/png")], 400),
            ("without the right", viewer, [("files", "a.png", PNG, "image/png")], 403),
        ]
        for name, who, files, expected in cases:
            with self.subTest(name):
                status, body = await self.upload(who, *files)
                self.assertEqual(status, expected)
                self.assertFalse(body["success"])

    async def test_reset_brings_the_seeded_products_back(self):
        me = await self.sign_in()
        await self.call("PUT", API + "/products/16", me, json=product_body(media=[]))
        answer = await self.client.post("/__control/products-reset")
        self.assertEqual(answer.status, 200)
        _, body = await self.call("GET", API + "/products/16", me)
        self.assertEqual(len(body["data"]["media"]), 4)
