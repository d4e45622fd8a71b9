"""The channel accounts on the stand-in: who may read and write them, the digit-only ids that
leave the rules and the message routes alone, the credentials kept apart from the record, and
the rules by account.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
ACCOUNTS = API + "/social-accounts"
READER = ("channelview@orvo.example", "channelview1234")


class SocialAccountsAreaTest(AreaTestCase):
    async def test_reader_lists_but_may_not_manage(self):
        reader = await self.sign_in(*READER)
        status, body = await self.call("GET", ACCOUNTS, reader)
        self.assertEqual(status, 200, body)
        self.assertEqual(len(body["data"]), 6)  # one entry is no map, as the service may send
        for method, path in (("POST", ACCOUNTS), ("PUT", ACCOUNTS + "/1"), ("DELETE", ACCOUNTS + "/1"),
                             ("POST", ACCOUNTS + "/1/test"), ("GET", ACCOUNTS + "/1/credentials"),
                             ("GET", ACCOUNTS + "/rules")):
            status, _ = await self.call(method, path, reader, json={} if method != "GET" else None)
            self.assertEqual(status, 403, (method, path))

    async def test_credentials_stay_out_of_the_record(self):
        me = await self.sign_in()
        status, body = await self.call("POST", ACCOUNTS, me, json={
            "platform": "telegram", "account_name": "Bot", "bot_token": "secret-token"})
        self.assertEqual(status, 201, body)
        new_id = body["data"]["id"]
        self.assertNotIn("bot_token", body["data"])
        _, body = await self.call("GET", ACCOUNTS + "/%d" % new_id, me)
        self.assertNotIn("bot_token", body["data"])
        _, body = await self.call("GET", ACCOUNTS + "/%d/credentials" % new_id, me)
        self.assertEqual(body["data"]["bot_token"], "secret-token")

    async def test_rules_by_account_and_not_taken_for_an_id(self):
        me = await self.sign_in()
        status, body = await self.call("GET", ACCOUNTS + "/rules", me, params={"account_id": "1"})
        self.assertEqual(status, 200, body)
        self.assertEqual(sorted(r["id"] for r in body["data"]), [1, 2, 4])
        status, body = await self.call("POST", ACCOUNTS + "/rules", me, json={"name": " ", "instructions": "x"})
        self.assertEqual(status, 400, body)
        status, body = await self.call("PUT", ACCOUNTS + "/rules/2", me, json={
            "social_account_id": 1, "name": "N", "description": None, "instructions": "I", "is_active": True})
        self.assertEqual((status, body["data"]["name"]), (200, "N"))
        status, _ = await self.call("GET", ACCOUNTS + "/messages/by-contact/1178", me)
        self.assertEqual(status, 200)
