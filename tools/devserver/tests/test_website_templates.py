"""The website template catalogue: lists, a template's pages under keys that need encoding, the
import and its record, the right to clear pages, and the public pictures.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

TEMPLATES = "/api/v1/website/templates"
BUILDER = ("pagebuilder@orvo.example", "pagebuilder1234")
ODD = "/promo%202027%3F/spring%20sale%3F"


class WebsiteTemplatesAreaTest(AreaTestCase):
    async def test_lists_and_detail(self):
        me = await self.sign_in()
        status, body = await self.call("GET", TEMPLATES + "/categories", me)
        self.assertEqual(status, 200)
        self.assertIn("promo 2027?", [c["id"] for c in body["data"]])
        status, body = await self.call("GET", TEMPLATES, me)
        self.assertEqual(len(body["data"]), 6)
        self.assertNotIn("pages", body["data"][0])
        status, body = await self.call("GET", TEMPLATES + ODD, me)
        self.assertEqual(status, 200)
        self.assertEqual([p["slug"] for p in body["data"]["pages"]], ["home", "offers"])
        status, _ = await self.call("GET", TEMPLATES + "/shop/nothing", me)
        self.assertEqual(status, 404)

    async def test_import_records_and_adds_pages(self):
        me = await self.sign_in()
        _, before = await self.call("GET", "/api/v1/website/pages", me)
        status, _ = await self.call("POST", TEMPLATES + ODD + "/import", me, json={"clear_existing": False})
        self.assertEqual(status, 200)
        _, after = await self.call("GET", "/api/v1/website/pages", me)
        self.assertEqual(len(after["data"]), len(before["data"]) + 2)
        self.assertIn("offers", [p["slug"] for p in after["data"]])
        status, _ = await self.call("POST", TEMPLATES + "/business/agency/import", me, json={"clear_existing": True})
        self.assertEqual(status, 200)
        _, cleared = await self.call("GET", "/api/v1/website/pages", me)
        self.assertEqual([p["slug"] for p in cleared["data"]], ["home", "work", "contact"])
        _, log = await self.call("POST", "/__control/website-templates-imports", {})
        self.assertEqual([(i["id"], i["clear_existing"]) for i in log["data"]],
                         [("spring sale?", False), ("agency", True)])

    async def test_rights(self):
        builder = await self.sign_in(*BUILDER)
        cases = [({"clear_existing": False}, 200), ({"clear_existing": True}, 403), ({}, 422)]
        for body, expected in cases:
            status, _ = await self.call("POST", TEMPLATES + "/shop/boutique/import", builder, json=body)
            self.assertEqual(status, expected, body)
        viewer = await self.sign_in("websiteviewer@orvo.example", "websiteviewer1234")
        status, _ = await self.call("GET", TEMPLATES, viewer)
        self.assertEqual(status, 200)
        status, _ = await self.call("POST", TEMPLATES + "/shop/boutique/import", viewer, json={"clear_existing": False})
        self.assertEqual(status, 403)

    async def test_pictures(self):
        cases = [("/website-templates/business/consulting/thumb.png", 200),
                 ("/website-templates" + ODD + "/preview.jpg", 200),
                 ("/website-templates/shop/market/preview.jpg", 404),
                 ("/website-templates/shop/market/missing.png", 404),
                 ("/website-templates/shop/nothing/preview.jpg", 404)]
        for path, expected in cases:
            answer = await self.client.get(path)
            self.assertEqual(answer.status, expected, path)
            if expected == 200:
                self.assertTrue((await answer.read()).startswith(b"\x89PNG"), path)
