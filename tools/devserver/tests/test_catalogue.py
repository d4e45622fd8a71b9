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
