"""PBX accounts: who sees the webhook secret, the writes and their refusals, the numbers, the
rules, and a regenerated secret taking over the webhook at once."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
ACCOUNTS = API + "/pbx-accounts"
VIEWER = ("pbxviewer@orvo.example", "pbxviewer1234")
ADMIN = ("mailboxadmin@orvo.example", "mailboxadmin1234")
BODY = {"provider": "viva", "account_label": "Lobby", "atc_base_url": "", "atc_auth_key": "", "ai_enabled": True,
        "ai_system_prompt": "", "transcript_language": "hy-AM", "auto_create_lead": True, "is_active": True}


class PbxTest(AreaTestCase):
    async def test_secrets_only_for_managers(self):
        for who, shown in ((VIEWER, False), (ADMIN, True)):
            me = await self.sign_in(*who)
            status, body = await self.call("GET", ACCOUNTS, me)
            self.assertEqual(status, 200)
            self.assertEqual(all("webhook_secret" in a and "atc_auth_key" in a for a in body["data"]), shown)
            self.assertEqual(any("webhook_secret" in a for a in body["data"]), shown)
            _, one = await self.call("GET", ACCOUNTS + "/1", me)
            self.assertEqual("webhook_secret" in one["data"], shown)
            self.assertEqual([n["id"] for n in one["data"]["numbers"]], [1, 2, 3, 4])
        status, _ = await self.call("GET", ACCOUNTS + "/rules", await self.sign_in(*VIEWER))
        self.assertEqual(status, 200)

    async def test_writes_need_the_right_and_valid_input(self):
        viewer = await self.sign_in(*VIEWER)
        for method, path in (("POST", ACCOUNTS), ("PUT", ACCOUNTS + "/1"), ("DELETE", ACCOUNTS + "/1"),
                             ("POST", ACCOUNTS + "/1/regenerate-secret"), ("POST", ACCOUNTS + "/1/numbers"),
                             ("PATCH", ACCOUNTS + "/1/numbers/1"), ("POST", ACCOUNTS + "/rules"),
                             ("DELETE", ACCOUNTS + "/rules/1")):
            status, _ = await self.call(method, path, viewer, json=BODY)
            self.assertEqual(status, 403, (method, path))
        me = await self.sign_in()
        for change, code in (({"account_label": "  "}, 400), ({"atc_base_url": "ftp://pbx.example"}, 400),
                             ({"atc_base_url": "javascript:alert(1)"}, 400), ({"provider": "other"}, 400)):
            status, _ = await self.call("POST", ACCOUNTS, me, json=dict(BODY, **change))
            self.assertEqual(status, code, change)
        status, body = await self.call("POST", ACCOUNTS, me, json=dict(BODY, webhook_secret="ab" * 24))
        self.assertEqual((status, body["data"]["webhook_secret"]), (201, "ab" * 24))
        # An update never changes the secret.
        status, body = await self.call("PUT", ACCOUNTS + "/%d" % body["data"]["id"], me,
                                       json=dict(BODY, account_label="Lobby 2", webhook_secret="x"))
        self.assertEqual((status, body["data"]["account_label"], body["data"]["webhook_secret"]),
                         (200, "Lobby 2", "ab" * 24))

    async def test_numbers(self):
        me = await self.sign_in()
        number = {"phone_number": "+37410500599", "extension": "7", "label": "Desk", "assigned_user_id": 2}
        status, body = await self.call("POST", ACCOUNTS + "/1/numbers", me, json=number)
        self.assertEqual(status, 201)
        added = body["data"]["id"]
        status, _ = await self.call("POST", ACCOUNTS + "/2/numbers", me, json=number)
        self.assertEqual(status, 409)
        status, _ = await self.call("PATCH", ACCOUNTS + "/1/numbers/%d" % added, me, json={"assigned_user_id": None})
        self.assertEqual(status, 200)
        status, _ = await self.call("PUT", ACCOUNTS + "/1/numbers/%d" % added, me, json={"assigned_user_id": 1})
        self.assertEqual(status, 200)
        _, one = await self.call("GET", ACCOUNTS + "/1", me)
        row = next(n for n in one["data"]["numbers"] if n["id"] == added)
        self.assertEqual((row["assigned_user_id"], row["assigned_user"]["first_name"]), (1, "Anna"))
        # A number of another account is not found through this one.
        status, _ = await self.call("DELETE", ACCOUNTS + "/2/numbers/%d" % added, me)
        self.assertEqual(status, 404)
        status, _ = await self.call("DELETE", ACCOUNTS + "/1/numbers/%d" % added, me)
        self.assertEqual(status, 200)

    async def test_rules(self):
        me = await self.sign_in()
        _, body = await self.call("GET", ACCOUNTS + "/rules", me)
        self.assertEqual([r["id"] for r in body["data"]], [1, 2, 3, 4])
        status, _ = await self.call("POST", ACCOUNTS + "/rules", me, json={"name": " ", "instructions": "x"})
        self.assertEqual(status, 400)
        status, body = await self.call("PUT", ACCOUNTS + "/rules/2", me,
                                       json={"name": "P", "instructions": "I", "pbx_account_id": None,
                                             "is_active": False, "description": "kept"})
        self.assertEqual((status, body["data"]["description"], body["data"]["pbx_account_id"]), (200, "kept", None))

    async def test_regenerated_secret_takes_over_the_webhook(self):
        me = await self.sign_in()
        _, old = await self.call("GET", ACCOUNTS + "/1", me)
        status, body = await self.call("POST", ACCOUNTS + "/1/regenerate-secret", me)
        self.assertEqual(status, 200)
        secret = body["webhook_secret"]
        self.assertRegex(secret, "^[0-9a-f]{48}$")
        call = {"call_id": "r1", "status": "ringing", "from": "+37499000111"}
        status, _ = await self.call("POST", "/api/pbx-webhook/" + old["data"]["webhook_secret"], {}, json=call)
        self.assertEqual(status, 404)
        status, body = await self.call("POST", "/api/pbx-webhook/" + secret, {}, json=call)
        self.assertEqual((status, body["data"]["event"]), (200, "call_new"))
        _, calls = await self.call("GET", API + "/calls/%d" % body["data"]["id"], me)
        self.assertEqual(calls["data"]["phone_from"], "+37499000111")
