"""The social posts area: the paged list with its filters and totals, the repeated id across
the first two pages, the writes with their refusals, publishing to active accounts only, the AI
generation with and without the new post, and a user who may only look.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
POSTS = API + "/marketing-posts"
VIEWER = ("postsview@orvo.example", "postsview1234")


class PostsAreaTest(AreaTestCase):
    async def test_list_filters_totals_and_the_repeated_id(self):
        me = await self.sign_in()
        _, first = await self.call("GET", POSTS, me, params={"page": "1", "limit": "25"})
        _, second = await self.call("GET", POSTS, me, params={"page": "2", "limit": "25"})
        self.assertEqual((len(first["data"]), first["pagination"]["pages"]), (25, 2))
        self.assertEqual(first["data"][-1]["id"], second["data"][0]["id"])
        for query, key in [({"status": "published"}, "status"), ({"post_type": "video"}, "post_type")]:
            _, page = await self.call("GET", POSTS, me, params={**query, "limit": "100"})
            self.assertTrue(page["data"])
            self.assertTrue(all(r[key] == query[key] for r in page["data"]))
            _, one = await self.call("GET", POSTS, me, params={**query, "limit": "1"})
            self.assertEqual((len(one["data"]), one["pagination"]["total"]), (1, len(page["data"])))

    async def test_writes_and_refusals(self):
        me = await self.sign_in()
        for method, path, body, expected in [("POST", POSTS, {"title": "  "}, 400),
                                             ("PUT", POSTS + "/1", {"title": ""}, 400),
                                             ("PUT", POSTS + "/999", {"title": "X"}, 404)]:
            status, _ = await self.call(method, path, me, json=body)
            self.assertEqual(status, expected, (method, path))
        status, body = await self.call("POST", POSTS, me, json={"title": " New ", "hashtags": ["a"], "scheduled_at": None})
        self.assertEqual((status, body["data"]["title"], body["data"]["status"]), (201, "New", "draft"))
        new_id = body["data"]["id"]
        _, listed = await self.call("GET", POSTS, me, params={"limit": "1"})
        self.assertEqual(listed["data"][0]["id"], new_id)
        _, body = await self.call("PUT", POSTS + "/%d" % new_id, me, json={"status": "scheduled"})
        self.assertEqual((body["data"]["status"], body["data"]["title"]), ("scheduled", "New"))
        status, _ = await self.call("DELETE", POSTS + "/%d" % new_id, me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", POSTS + "/%d" % new_id, me)
        self.assertEqual(status, 404)

    async def test_publish_to_active_accounts_only(self):
        me = await self.sign_in()
        _, accounts = await self.call("GET", API + "/social-accounts", me)
        flags = {a["id"]: a.get("is_active") for a in accounts["data"] if isinstance(a, dict)}
        active = [i for i, f in flags.items() if f in (True, 1, "1")]
        inactive = [i for i, f in flags.items() if f in (False, 0, "0", None)]
        self.assertTrue(active and inactive)
        status, _ = await self.call("POST", POSTS + "/1/publish", me, json={"social_account_ids": [inactive[0]]})
        self.assertEqual(status, 400)
        status, _ = await self.call("POST", POSTS + "/1/publish", me, json={"social_account_ids": []})
        self.assertEqual(status, 400)
        status, body = await self.call("POST", POSTS + "/1/publish", me, json={"social_account_ids": active})
        self.assertEqual((status, body["data"]["status"]), (200, "published"))

    async def test_ai_generation_with_and_without_the_post(self):
        me = await self.sign_in()
        status, body = await self.call("POST", POSTS + "/generate-ai", me, json={"category": "special_offer", "additionalInfo": ""})
        self.assertEqual(status, 201)
        self.assertGreater(body["data"]["id"], 0)
        status, body = await self.call("POST", POSTS + "/generate-ai", me, json={"category": "holiday", "additionalInfo": "no data"})
        self.assertEqual(status, 201)
        self.assertNotIn("data", body)
        status, _ = await self.call("POST", POSTS + "/generate-ai", me, json={"additionalInfo": "x"})
        self.assertEqual(status, 400)

    async def test_a_viewer_may_only_look(self):
        me = await self.sign_in(*VIEWER)
        status, _ = await self.call("GET", POSTS, me)
        self.assertEqual(status, 200)
        for method, path, body in [("POST", POSTS, {"title": "X"}), ("PUT", POSTS + "/1", {"title": "X"}),
                                   ("DELETE", POSTS + "/1", None), ("POST", POSTS + "/1/publish", {"social_account_ids": [1]}),
                                   ("POST", POSTS + "/generate-ai", {"category": "holiday"})]:
            status, _ = await self.call(method, path, me, json=body)
            self.assertEqual(status, 403, (method, path))
