"""Mailbox administration on the stand-in: writes keep stored passwords unless new ones are sent
and never answer with them, blank names are refused, the connection test updates the status,
rules filter by mailbox and keep their description, and every route checks its right.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
ACCOUNT = {"account_label": "New", "email_address": "new@ararat-trade.example", "imap_host": "imap.x",
           "imap_port": 993, "smtp_host": "smtp.x", "smtp_port": 465, "is_active": True}


class EmailAccountsAreaTest(AreaTestCase):
    async def test_passwords_are_kept_and_never_answered(self):
        admin = await self.sign_in("mailboxadmin@orvo.example", "mailboxadmin1234")
        status, body = await self.call("POST", API + "/email-accounts", admin,
                                       json=dict(ACCOUNT, imap_password="  s p  ", smtp_password="x"))
        self.assertEqual(status, 201, body)
        new_id = body["data"]["id"]
        self.assertNotIn("imap_password", body["data"])
        stored = next(a for a in self.app["state"].stores["email_accounts"] if a["id"] == new_id)
        self.assertEqual(stored["imap_password"], "  s p  ")
        status, body = await self.call("PUT", API + "/email-accounts/%d" % new_id, admin,
                                       json=dict(ACCOUNT, account_label="Renamed"))
        self.assertEqual(status, 200, body)
        self.assertEqual((stored["account_label"], stored["imap_password"], stored["smtp_password"]),
                         ("Renamed", "  s p  ", "x"))
        status, body = await self.call("GET", API + "/email-accounts/%d" % new_id, admin)
        self.assertEqual(status, 200)
        self.assertFalse(set(body["data"]) & {"imap_password", "smtp_password"})

    async def test_blank_name_or_address_is_refused(self):
        admin = await self.sign_in("mailboxadmin@orvo.example", "mailboxadmin1234")
        for change in ({"account_label": "  "}, {"email_address": ""}, {"imap_port": "993"}):
            status, _ = await self.call("PUT", API + "/email-accounts/1", admin, json=dict(ACCOUNT, **change))
            self.assertEqual(status, 400, change)
        status, body = await self.call("GET", API + "/email-accounts/1", admin)
        self.assertEqual(body["data"]["account_label"], "Sales")

    async def test_connection_test_answers_per_mailbox_and_updates_the_status(self):
        admin = await self.sign_in("mailboxadmin@orvo.example", "mailboxadmin1234")
        status, body = await self.call("POST", API + "/email-accounts/3/test", admin)
        self.assertEqual(status, 200)
        self.assertEqual(body["data"]["smtp"], {"success": False, "message": "Authentication failed"})
        status, body = await self.call("POST", API + "/email-accounts/4/test", admin)
        self.assertTrue(body["data"]["imap"]["success"] and body["data"]["smtp"]["success"])
        status, body = await self.call("GET", API + "/email-accounts", admin)
        by_id = {a["id"]: a for a in body["data"]}
        self.assertEqual((by_id[3]["connection_status"], by_id[3]["last_error_message"]),
                         ("error", "SMTP: Authentication failed"))
        self.assertEqual(by_id[4]["connection_status"], "connected")

    async def test_rules_by_mailbox_keep_their_description(self):
        admin = await self.sign_in("mailboxadmin@orvo.example", "mailboxadmin1234")
        status, body = await self.call("GET", API + "/email/rules", admin, params={"account_id": "1"})
        self.assertEqual([r["id"] for r in body["data"]], [1, 2, 3])
        change = {"email_account_id": 1, "name": "Invoices", "instructions": "Do it", "is_active": False}
        status, body = await self.call("PUT", API + "/email/rules/1", admin, json=change)
        self.assertEqual(status, 200, body)
        self.assertEqual(body["data"]["description"], "Routes supplier invoices to the finance team")
        self.assertFalse(body["data"]["is_active"])
        for bad in ({"name": " "}, {"instructions": ""}, {"email_account_id": 99}):
            status, _ = await self.call("POST", API + "/email/rules", admin, json=dict(change, **bad))
            self.assertIn(status, (400, 404), bad)
        status, _ = await self.call("DELETE", API + "/email-accounts/1", admin)
        status, body = await self.call("GET", API + "/email/rules", admin, params={"account_id": "1"})
        self.assertEqual(body["data"], [])

    async def test_every_route_checks_its_right(self):
        reader = await self.sign_in("mailboxreader@orvo.example", "mailboxreader1234")
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        reads = [("GET", API + "/email-accounts/1"), ("GET", API + "/email/rules")]
        writes = [("POST", API + "/email-accounts"), ("PUT", API + "/email-accounts/1"),
                  ("DELETE", API + "/email-accounts/1"), ("POST", API + "/email-accounts/1/test"),
                  ("POST", API + "/email/rules"), ("PUT", API + "/email/rules/1"), ("DELETE", API + "/email/rules/1")]
        for method, path in reads + writes:
            status, _ = await self.call(method, path, viewer, json={})
            self.assertEqual(status, 403, path)
        for method, path in reads:
            status, _ = await self.call(method, path, reader)
            self.assertEqual(status, 200, path)
        for method, path in writes:
            status, _ = await self.call(method, path, reader, json=ACCOUNT)
            self.assertEqual(status, 403, path)
