"""The company profile, its about texts and the settings record: the merges, the bootstrap
following a saved name and logo, the refusals by right and the blank name.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
VIEWER = ("viewer@orvo.example", "viewer1234")
COMPANY_VIEWER = ("companyview@orvo.example", "companyview1234")


class CompanyProfileAreaTest(AreaTestCase):
    async def test_profile_merge_keeps_unnamed_keys_and_feeds_the_bootstrap(self):
        me = await self.sign_in()
        status, body = await self.call("PUT", API + "/company/profile", me,
                                       json={"company_name": "New Name", "logo_url": "/uploads/company/new.png"})
        self.assertEqual(status, 200)
        _, profile = await self.call("GET", API + "/company/profile", me)
        data = profile["data"]
        self.assertEqual((data["company_name"], data["timezone"], data["company_slug"], data["industry"]),
                         ("New Name", "Asia/Yerevan", "ararat-trading", "Retail"))
        _, boot = await self.call("GET", API + "/app/bootstrap", me)
        self.assertEqual(boot["data"]["company"], {"company_name": "New Name", "logo_url": "/uploads/company/new.png"})

    async def test_blank_name_and_wrong_types_refused(self):
        me = await self.sign_in()
        for body in ({"company_name": "   "}, {"website": 5}):
            status, answer = await self.call("PUT", API + "/company/profile", me, json=body)
            self.assertEqual((status, answer["code"]), (400, "VALIDATION_ERROR"))
        _, profile = await self.call("GET", API + "/company/profile", me)
        self.assertEqual(profile["data"]["company_name"], "Ararat Trading LLC")

    async def test_about_merge_and_founding_year(self):
        me = await self.sign_in()
        _, about = await self.call("GET", API + "/company/about", me)
        self.assertEqual(about["data"]["founding_year"], 2015)
        await self.call("PUT", API + "/company/about", me, json={"founding_year": None, "values_text": " x "})
        _, about = await self.call("GET", API + "/company/about", me)
        self.assertEqual((about["data"]["founding_year"], about["data"]["values_text"], about["data"]["mission_statement"]),
                         (None, " x ", "Good coffee in every office."))

    async def test_settings_merge(self):
        me = await self.sign_in()
        _, settings = await self.call("GET", API + "/company/settings", me)
        self.assertEqual((settings["data"]["items_per_page"], settings["data"]["email_notifications"]), (30, "TRUE"))
        await self.call("PUT", API + "/company/settings", me, json={"currency": "USD"})
        _, settings = await self.call("GET", API + "/company/settings", me)
        self.assertEqual((settings["data"]["currency"], settings["data"]["branding"]), ("USD", {"primary": "#3355FF"}))
        status, _ = await self.call("PUT", API + "/company/settings", me, json={})
        self.assertEqual(status, 400)

    async def test_rights(self):
        viewer = await self.sign_in(*VIEWER)
        company_viewer = await self.sign_in(*COMPANY_VIEWER)
        cases = [
            (viewer, "GET", "/company/profile", None, 200),
            (viewer, "GET", "/company/about", None, 403),
            (viewer, "GET", "/company/settings", None, 403),
            (company_viewer, "GET", "/company/about", None, 200),
            (company_viewer, "PUT", "/company/profile", {"website": "x"}, 403),
            (company_viewer, "PUT", "/company/about", {"about_text": "x"}, 403),
            (company_viewer, "PUT", "/company/settings", {"my_key": "x"}, 200),
            (viewer, "PUT", "/company/settings", {"my_key": "x"}, 403),
        ]
        for me, method, path, body, expected in cases:
            with self.subTest(method=method, path=path):
                status, _ = await self.call(method, API + path, me, json=body)
                self.assertEqual(status, expected)
