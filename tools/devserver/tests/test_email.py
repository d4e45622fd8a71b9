"""The e-mail inbox on the stand-in: search and mailbox filter, reading a thread whose id holds
"/" and a space, sending into a thread and as a new one, the refusals of a send, attachment
downloads, and the right every route needs.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import asyncio
import os
import sys
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
ODD = "legacy/thread 7"


def thread_path(thread_id, tail=""):
    return API + "/email/thread/" + quote(thread_id, safe="") + tail


class EmailAreaTest(AreaTestCase):
    async def threads(self, headers, **query):
        status, body = await self.call("GET", API + "/email/threads", headers, params=query)
        self.assertEqual(status, 200, body)
        return body["data"]

    async def test_search_and_mailbox_filter(self):
        me = await self.sign_in()
        every = await self.threads(me)
        self.assertEqual(len(every), 25)
        self.assertEqual(len({t["thread_id"] for t in every}), 25)
        stamps = [t["last_message_at"] for t in every]
        self.assertEqual(stamps, sorted(stamps, reverse=True))
        self.assertEqual([t["subject"] for t in await self.threads(me, search="  invoice ")], ["Invoice INV-2025-031"])
        # Sender names and previews are searched too.
        self.assertTrue(await self.threads(me, search="Ирина"))
        self.assertTrue(await self.threads(me, search="quick delivery"))
        only = await self.threads(me, account_id="2")
        self.assertTrue(only and all(t["email_account_id"] == 2 for t in only))
        status, _ = await self.call("GET", API + "/email/threads", me, params={"account_id": "x"})
        self.assertEqual(status, 400)

    async def test_reading_a_thread_marks_it_read(self):
        me = await self.sign_in()
        before = {t["thread_id"]: t for t in await self.threads(me)}
        self.assertGreater(before[ODD]["unread_count"], 0)
        status, body = await self.call("GET", thread_path(ODD), me)
        self.assertEqual(status, 200, body)
        self.assertEqual(body["data"][0]["to_addresses"], '["archive@ararat-trade.example"]')
        after = {t["thread_id"]: t for t in await self.threads(me)}
        self.assertEqual(after[ODD]["unread_count"], 0)
        status, _ = await self.call("GET", thread_path("nope"), me)
        self.assertEqual(status, 404)

    async def test_link_contact_needs_an_id(self):
        me = await self.sign_in()
        status, body = await self.call("POST", thread_path(ODD, "/link-contact"), me, json={"contact_id": 1178})
        self.assertEqual((status, body["data"]["contact_id"]), (200, 1178))
        status, _ = await self.call("POST", thread_path(ODD, "/link-contact"), me, json={"contact_id": "1178"})
        self.assertEqual(status, 400)

    async def test_send_into_a_thread_and_as_a_new_one(self):
        me = await self.sign_in()
        body = {"email_account_id": 1, "to": ["a@example.com"], "subject": "Re: Hi", "body_text": " hi ",
                "thread_id": ODD}
        status, answer = await self.call("POST", API + "/email/send", me, json=body)
        self.assertEqual((status, answer["data"]["thread_id"]), (201, ODD))
        _, messages = await self.call("GET", thread_path(ODD), me)
        self.assertEqual((messages["data"][-1]["direction"], messages["data"][-1]["body_text"]), ("outbound", " hi "))
        del body["thread_id"]
        status, answer = await self.call("POST", API + "/email/send", me, json=body)
        self.assertEqual(status, 201)
        self.assertEqual(len(await self.threads(me)), 26)

    async def test_send_refusals(self):
        me = await self.sign_in()
        good = {"email_account_id": 1, "to": ["a@example.com"], "subject": "Hi", "body_text": ""}
        cases = [
            ({"to": None}, 400, "At least one recipient is required"),
            ({"to": []}, 400, "At least one recipient is required"),
            ({"subject": "  "}, 400, "Subject is required"),
            ({"email_account_id": 2}, 400, "This email account is inactive"),
            ({"email_account_id": 3}, 400, "SMTP is not configured for this account"),
        ]
        for change, status, error in cases:
            sent = {**good, **change}
            if sent["to"] is None:
                del sent["to"]
            got, answer = await self.call("POST", API + "/email/send", me, json=sent)
            self.assertEqual((got, answer.get("error")), (status, error), change)
        await self.call("POST", "/__control/email", {}, json={"smtp_failures": [1]})
        got, answer = await self.call("POST", API + "/email/send", me, json=good)
        self.assertEqual((got, answer["error"]), (502, "SMTP authentication failed"))

    async def test_attachments_download_with_the_token_in_the_query(self):
        me = await self.sign_in()
        threads = {t["subject"]: t for t in await self.threads(me)}
        _, messages = await self.call("GET", thread_path(threads["Invoice INV-2025-031"]["thread_id"]), me)
        message = messages["data"][0]
        self.assertEqual(message["attachments"][0]["filename"], "../../reports/2025/INV-2025-031.pdf")
        token = me["Authorization"].split(" ", 1)[1]
        path = API + "/email/message/%d/attachment/0" % message["id"]
        answer = await self.client.get(path, params={"token": token})
        self.assertEqual(answer.status, 200)
        self.assertIn("filename=", answer.headers["Content-Disposition"])
        answer = await self.client.get(API + "/email/message/%d/attachment/5" % message["id"], params={"token": token})
        self.assertEqual(answer.status, 404)

    async def test_every_route_needs_the_right(self):
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        reader = await self.sign_in("mailreader@orvo.example", "mailreader1234")
        routes = [("GET", API + "/email/threads"), ("GET", API + "/email/stats"), ("GET", thread_path(ODD)),
                  ("POST", thread_path(ODD, "/link-contact")), ("POST", API + "/email/message/5001/reprocess-ai"),
                  ("GET", API + "/email/message/5001/attachment/0"), ("POST", API + "/email/send"),
                  ("GET", API + "/email-accounts")]
        for method, path in routes:
            status, _ = await self.call(method, path, viewer, json={})
            self.assertEqual(status, 403, path)
        status, body = await self.call("GET", API + "/email-accounts", reader)
        self.assertEqual(status, 200)
        self.assertFalse(any("smtp_password" in a for a in body["data"]))

    async def test_an_inbound_letter_is_stored_then_summarised(self):
        me = await self.sign_in()
        status, answer = await self.call("POST", "/__control/email-inbound", {},
                                         json={"from_address": "new@example.com", "subject": "Hello",
                                               "body_text": "Are you open on Sunday?"})
        self.assertEqual(status, 200, answer)
        thread_id = answer["data"]["thread_id"]
        first = (await self.threads(me))[0]
        self.assertEqual((first["thread_id"], first["unread_count"], first["email_account_id"]), (thread_id, 1, 1))
        _, messages = await self.call("GET", thread_path(thread_id), me)
        self.assertIsNone(messages["data"][0]["ai_summary"])
        await asyncio.sleep(0.5)
        _, messages = await self.call("GET", thread_path(thread_id), me)
        self.assertTrue(messages["data"][0]["ai_summary"].startswith("Summary: "))
        # Into an existing thread when it names one.
        _, answer = await self.call("POST", "/__control/email-inbound", {},
                                    json={"from_address": "new@example.com", "thread_id": ODD, "body_text": "Again"})
        self.assertEqual(answer["data"]["thread_id"], ODD)
        self.assertEqual(len(await self.threads(me)), 26)
