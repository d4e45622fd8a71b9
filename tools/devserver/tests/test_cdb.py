"""The company database and the bulk import of contacts: filters, counts, rights.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"


class CompanyDatabaseTest(AreaTestCase):
    async def test_filters_and_mixed_shapes(self):
        me = await self.sign_in()
        _, cities = await self.call("GET", API + "/cdb-companies/cities", me)
        self.assertTrue(any(isinstance(c, str) for c in cities["data"]))
        self.assertTrue(any(isinstance(c, dict) for c in cities["data"]))
        _, page = await self.call("GET", API + "/cdb-companies?page=1&limit=50", me)
        self.assertEqual((len(page["data"]), page["pagination"]["total"]), (50, 120))
        _, filtered = await self.call("GET", API + "/cdb-companies?category_id=3&city=Yerevan", me)
        self.assertTrue(filtered["data"])
        self.assertTrue(all(r["category_id"] == 3 and r["city"] == "Yerevan" for r in filtered["data"]))
        _, found = await self.call("GET", API + "/cdb-companies?search=sevan", me)
        self.assertTrue(found["data"] and all("sevan" in (r["name"] or "").lower() or "sevan" in r["email"]
                                              for r in found["data"]))

    async def test_import_counts_and_refusal(self):
        me = await self.sign_in()
        status, body = await self.call("POST", API + "/cdb-companies/import-to-leads", me,
                                       json={"company_ids": [1, 2, 9999]})
        self.assertEqual((status, body["imported"], body["failed"]), (200, 2, 1))
        _, again = await self.call("POST", API + "/cdb-companies/import-to-leads", me, json={"company_ids": [1]})
        self.assertEqual((again["imported"], again["failed"]), (0, 1))
        status, _ = await self.call("POST", API + "/cdb-companies/import-to-leads", me, json={"company_ids": "1"})
        self.assertEqual(status, 400)
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        for method, path in (("GET", "/cdb-companies"), ("POST", "/cdb-companies/import-to-leads")):
            status, body = await self.call(method, API + path, viewer, json={"company_ids": [3]})
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"))


class BulkContactsTest(AreaTestCase):
    async def test_creates_with_the_right_of_the_type(self):
        me = await self.sign_in()
        sent = {"contacts": [{"first_name": "Ani", "last_name": "", "email": "ani@example.am", "phone": "",
                              "mobile": "+37491000000", "contact_company_name": "", "job_title": "", "notes": "",
                              "custom_fields": {"vip": True}, "contact_type": "customer"}]}
        status, body = await self.call("POST", API + "/contacts/bulk", me, json=sent)
        self.assertEqual(status, 200)
        self.assertIn("message", body)
        _, found = await self.call("GET", API + "/contacts?search=ani@example.am", me)
        self.assertEqual([(r["contact_type"], r["custom_fields"]) for r in found["data"]], [("customer", {"vip": True})])
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        status, body = await self.call("POST", API + "/contacts/bulk", viewer, json=sent)
        self.assertEqual((status, body["code"]), (403, "FORBIDDEN"))
        status, _ = await self.call("POST", API + "/contacts/bulk", me, json={"contacts": ["x"]})
        self.assertEqual(status, 400)
