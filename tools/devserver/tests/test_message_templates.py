"""The message templates area: the whole list per channel, the writes with their refusals, the
per-channel rights of a user who may only look, and the AI generation that stores a template.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
VIEWER = ("templateview@orvo.example", "templateview1234")


class MessageTemplatesAreaTest(AreaTestCase):
    async def test_lists_per_channel(self):
        me = await self.sign_in()
        for path, ids in [("/sms-templates", {1, 7, 8, 9}), ("/viber-templates", {31, 33}),
                          ("/email-templates", {51, 55})]:
            status, body = await self.call("GET", API + path, me)
            self.assertEqual(status, 200, path)
            self.assertTrue(ids <= {t["id"] for t in body["data"]}, path)

    async def test_writes_and_refusals(self):
        me = await self.sign_in()
        for method, path, body, expected in [("POST", "/sms-templates", {"template_name": "  "}, 400),
                                             ("PUT", "/viber-templates/31", {"template_name": ""}, 400),
                                             ("PUT", "/email-templates/999", {"template_name": "X"}, 404)]:
            status, _ = await self.call(method, API + path, me, json=body)
            self.assertEqual(status, expected, (method, path))
        sent = {"template_name": "Note", "subject": "S", "body_text": " t ", "body_html": "<p>t</p>",
                "variables": None, "category": "", "is_active": False}
        status, body = await self.call("POST", API + "/email-templates", me, json=sent)
        self.assertEqual(status, 201)
        new_id = body["data"]["id"]
        status, body = await self.call("GET", API + "/email-templates/%d" % new_id, me)
        self.assertEqual({k: body["data"][k] for k in sent}, sent)
        status, body = await self.call("PUT", API + "/email-templates/%d" % new_id, me, json={"is_active": True})
        self.assertEqual((body["data"]["is_active"], body["data"]["template_name"]), (True, "Note"))
        status, _ = await self.call("DELETE", API + "/email-templates/%d" % new_id, me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/email-templates/%d" % new_id, me)
        self.assertEqual(status, 404)

    async def test_a_viewer_may_only_look(self):
        me = await self.sign_in(*VIEWER)
        status, _ = await self.call("GET", API + "/sms-templates/1", me)
        self.assertEqual(status, 200)
        for method, path in [("POST", "/sms-templates"), ("PUT", "/viber-templates/31"),
                             ("DELETE", "/email-templates/51"), ("POST", "/sms-templates/generate-ai")]:
            status, _ = await self.call(method, API + path, me, json={"template_name": "X", "templateType": "promotional"})
            self.assertEqual(status, 403, (method, path))

    async def test_generation_stores_a_template(self):
        me = await self.sign_in()
        status, _ = await self.call("POST", API + "/viber-templates/generate-ai", me, json={"additionalInfo": ""})
        self.assertEqual(status, 400)
        status, body = await self.call("POST", API + "/viber-templates/generate-ai", me,
                                       json={"templateType": "order_update", "additionalInfo": " Fast "})
        self.assertEqual(status, 201)
        _, listed = await self.call("GET", API + "/viber-templates", me)
        self.assertIn(body["data"]["id"], [t["id"] for t in listed["data"]])
        self.assertIn("Fast", body["data"]["content"])
