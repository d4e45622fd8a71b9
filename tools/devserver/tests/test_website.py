"""The website area: pages with the new id at the top level, the previous version and its restore,
the domain's checks, the global style and the rights of a view-only user.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
PAGES = API + "/website/pages"
VIEWER = ("websiteviewer@orvo.example", "websiteviewer1234")


class WebsiteAreaTest(AreaTestCase):
    async def test_create_update_history_restore(self):
        me = await self.sign_in()
        status, body = await self.call("POST", PAGES, me, json={"title": " News ", "slug": "News", "is_home": False,
                                                                "is_published": False, "product_settings": None})
        self.assertEqual(status, 201)
        new_id = body["id"]
        self.assertEqual((body["data"]["id"], body["data"]["title"], body["data"]["slug"]), (new_id, "News", "news"))
        status, body = await self.call("GET", PAGES + "/%d/history" % new_id, me)
        self.assertNotIn("data", body)
        status, body = await self.call("PUT", PAGES + "/%d" % new_id, me,
                                       json={"title": "Latest news", "slug": "latest", "html_code": "<p>x</p>"})
        self.assertEqual((status, body["data"]["title"]), (200, "Latest news"))
        status, body = await self.call("GET", PAGES + "/%d/history" % new_id, me)
        self.assertTrue(body["data"]["saved_by_first_name"])
        self.assertIn("saved_at", body["data"])
        status, _ = await self.call("POST", PAGES + "/%d/history/restore" % new_id, me)
        self.assertEqual(status, 200)
        status, body = await self.call("GET", PAGES + "/%d" % new_id, me)
        self.assertEqual((body["data"]["title"], body["data"]["slug"]), ("News", "news"))

    async def test_refusals_of_bad_pages(self):
        me = await self.sign_in()
        cases = [({"title": " ", "slug": "x"}, 400), ({"title": "A", "slug": "about us"}, 400),
                 ({"title": "A", "slug": "about_us"}, 400), ({"title": "A", "slug": "home"}, 409)]
        for body, expected in cases:
            status, _ = await self.call("POST", PAGES, me, json=body)
            self.assertEqual(status, expected, body)
        status, _ = await self.call("PUT", PAGES + "/999", me, json={"title": "A", "slug": "a"})
        self.assertEqual(status, 404)

    async def test_domain_checks(self):
        me = await self.sign_in()
        cases = [("shop.example.com", "", 200), ("", "my-site", 200), ("", "", 200),
                 ("not a host", "", 400), ("http://x.com/", "", 400), ("", "a/b", 400), ("", "../x", 400)]
        for name, context, expected in cases:
            status, _ = await self.call("PUT", API + "/website/domain", me,
                                        json={"domain_name": name, "context_name": context, "is_active": True})
            self.assertEqual(status, expected, (name, context))
        status, body = await self.call("GET", API + "/website/domain", me)
        self.assertEqual(body["data"], {"domain_name": "", "context_name": "", "is_active": True})

    async def test_style_round_trip(self):
        me = await self.sign_in()
        status, _ = await self.call("PUT", API + "/website/style", me,
                                    json={"fonts_import": "@import x;", "variables": ":root{}", "css_code": "p{}"})
        self.assertEqual(status, 200)
        status, body = await self.call("GET", API + "/website/style", me)
        self.assertEqual(body["data"], {"fonts_import": "@import x;", "variables": ":root{}", "css_code": "p{}"})

    async def test_viewer_reads_but_cannot_write(self):
        viewer = await self.sign_in(*VIEWER)
        status, body = await self.call("GET", PAGES, viewer)
        self.assertEqual((status, len(body["data"])), (200, 5))
        self.assertNotIn("html_code", body["data"][0])
        writes = [("POST", PAGES, {"title": "A", "slug": "a"}), ("PUT", PAGES + "/1", {"title": "A", "slug": "a"}),
                  ("DELETE", PAGES + "/1", None), ("POST", PAGES + "/1/history/restore", None),
                  ("PUT", API + "/website/domain", {}), ("PUT", API + "/website/style", {})]
        for method, path, body in writes:
            status, _ = await self.call(method, path, viewer, json=body)
            self.assertEqual(status, 403, (method, path))
