"""The media area: the list by type, category, file type and name; the counters and category
counts; category writes and their refusals; uploads served back; the rights of a view-only user.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from aiohttp import FormData  # noqa: E402

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
MEDIA = API + "/media"
VIEWER = ("mediaviewer@orvo.example", "mediaviewer1234")


class MediaAreaTest(AreaTestCase):
    async def test_list_filters(self):
        me = await self.sign_in()
        cases = [
            ({}, None, 24),
            ({"category": "videos"}, {"video"}, 2),
            ({"category": "images", "file_type": "png"}, {"image"}, 5),
            ({"category_id": "3"}, {"document"}, 2),
            ({"search": "promo"}, {"video"}, 1),
        ]
        for query, types, count in cases:
            status, body = await self.call("GET", MEDIA, me, params=query)
            self.assertEqual(status, 200, query)
            self.assertEqual(len(body["data"]), count, query)
            if types:
                self.assertEqual({r["media_type"] for r in body["data"]}, types, query)
        status, body = await self.call("GET", MEDIA + "/stats", me)
        self.assertEqual(body["data"], {"total": 44, "images": 38, "videos": 2, "documents": 2})
        status, body = await self.call("GET", MEDIA + "/categories", me)
        documents = next(c for c in body["data"] if c["id"] == 3)
        self.assertEqual((documents["name"], documents["media_count"], documents["count_document"]), ("Documents", 2, 2))

    async def test_category_writes(self):
        me = await self.sign_in()
        status, _ = await self.call("POST", MEDIA + "/categories", me, json={"name": "  "})
        self.assertEqual(status, 400)
        status, body = await self.call("POST", MEDIA + "/categories", me,
                                       json={"name": " Logos ", "description": "", "color": "#22C55E"})
        self.assertEqual((status, body["data"]["category_name"]), (201, "Logos"))
        new_id = body["data"]["id"]
        status, _ = await self.call("PUT", MEDIA + "/categories/%d" % new_id, me, json={"name": "Marks", "color": "#000000"})
        self.assertEqual(status, 200)
        status, _ = await self.call("DELETE", MEDIA + "/categories/%d" % new_id, me)
        self.assertEqual(status, 200)
        status, _ = await self.call("DELETE", MEDIA + "/categories/%d" % new_id, me)
        self.assertEqual(status, 404)

    async def test_upload_is_served_back_and_refusals(self):
        me = await self.sign_in()
        form = FormData()
        form.add_field("file", b"hello", filename="../notes.txt", content_type="text/plain")
        form.add_field("category_id", "2")
        status, body = await self.call("POST", MEDIA + "/upload", me, data=form)
        self.assertEqual(status, 201)
        row = body["data"]
        self.assertEqual((row["category_id"], row["file_type"], row["alt_text"]), (2, "txt", ""))
        self.assertNotIn("..", row["file_url"])
        answer = await self.client.get(row["file_url"])
        self.assertEqual(await answer.read(), b"hello")
        form = FormData()
        form.add_field("file", b"x", filename="refused.txt")
        status, body = await self.call("POST", MEDIA + "/upload", me, data=form)
        self.assertEqual(status, 415)

        viewer = await self.sign_in(*VIEWER)
        status, _ = await self.call("GET", MEDIA, viewer)
        self.assertEqual(status, 200)
        for method, path, body in [("DELETE", MEDIA + "/1", None), ("PUT", MEDIA + "/1", {}),
                                   ("POST", MEDIA + "/categories", {"name": "X"}),
                                   ("POST", MEDIA + "/generate-ai-image", {"style": "bold"})]:
            status, _ = await self.call(method, path, viewer, json=body)
            self.assertEqual(status, 403, (method, path))
