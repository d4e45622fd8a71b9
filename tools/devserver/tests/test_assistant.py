"""The assistant area: saved conversations per user, uploads, the two rounds of a question about
customers, batches with their refusals, and the turns stored per conversation.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from aiohttp import FormData  # noqa: E402
from area_case import AreaTestCase  # noqa: E402

CHAT = "/api/chat"


def upload_form(name):
    form = FormData()
    form.add_field("file", b"id,name\n1,Anna\n", filename=name, content_type="text/csv")
    return form


class AssistantAreaTest(AreaTestCase):
    async def test_conversations_belong_to_their_user(self):
        me = await self.sign_in()
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        status, body = await self.call("GET", CHAT + "/sessions", me)
        self.assertEqual(status, 200)
        mine = [s["session_uuid"] for s in body["sessions"]]
        self.assertEqual(len(mine), 3)
        self.assertTrue(any(len(s["first_user_message"]) > 60 and "<b>" in s["first_user_message"]
                            for s in body["sessions"]))
        _, theirs = await self.call("GET", CHAT + "/sessions", manager)
        other = theirs["sessions"][0]["session_uuid"]
        self.assertNotIn(other, mine)
        status, body = await self.call("GET", CHAT + "/sessions/%s/messages" % other, me)
        self.assertEqual((status, body["code"]), (404, "NOT_FOUND"))
        status, body = await self.call("GET", CHAT + "/sessions/%s/messages" % mine[0], me)
        self.assertEqual(status, 200)
        self.assertTrue(all({"role", "message"} <= set(m) for m in body["messages"]))

    async def test_uploads(self):
        me = await self.sign_in()
        status, body = await self.call("POST", CHAT + "/upload", me, data=upload_form("prices.csv"))
        self.assertEqual(status, 200)
        self.assertEqual((body["data"]["name"], body["data"]["size"]), ("prices.csv", 15))
        status, body = await self.call("POST", CHAT + "/upload", me, data=upload_form("failing.csv"))
        self.assertEqual((status, body["success"]), (400, False))

    async def test_customers_take_two_rounds(self):
        me = await self.sign_in()
        first = {"message": "Show my customers", "history": [], "attach": [], "session_uuid": None, "files": []}
        status, body = await self.call("POST", CHAT + "/message", me, json=first)
        self.assertEqual(status, 200)
        self.assertIsNone(body["reply"])
        needs, uuid = body["needs"], body["session_uuid"]
        status, _ = await self.call("POST", CHAT + "/message", me, json={**first, "round": 2, "session_uuid": uuid})
        self.assertEqual(status, 400)
        second = {**first, "attach": needs, "round": 2, "session_uuid": uuid}
        status, body = await self.call("POST", CHAT + "/message", me, json=second)
        self.assertEqual(status, 200)
        self.assertIn("<table>", body["reply"])
        _, stored = await self.call("GET", CHAT + "/sessions/%s/messages" % uuid, me)
        self.assertEqual([m["role"] for m in stored["messages"]], ["user", "model"])

    async def test_batches(self):
        me = await self.sign_in()
        manager = await self.sign_in("manager@orvo.example", "manager1234")
        ask = {"message": "Please add the new customer", "session_uuid": None}
        _, first = await self.call("POST", CHAT + "/message", me, json=ask)
        _, second = await self.call("POST", CHAT + "/message", me, json={**ask, "session_uuid": first["session_uuid"]})
        batch, newer = first["pending_changes"], second["pending_changes"]
        self.assertNotEqual(batch["batch_id"], newer["batch_id"])
        actions = [i["action"] for i in batch["items"]]
        self.assertEqual(actions, ["create_customer", "update_product", "create_transaction", "delete_task",
                                   "create_user", "check_stock"])
        status, _ = await self.call("POST", CHAT + "/execute-batch", manager,
                                    json={"batch_id": batch["batch_id"], "selected_indices": [0]})
        self.assertEqual(status, 404)
        status, body = await self.call("POST", CHAT + "/execute-batch", me,
                                       json={"batch_id": batch["batch_id"], "selected_indices": [0, 3]})
        self.assertEqual(status, 200)
        self.assertEqual([r["status"] for r in body["results"]],
                         ["success", "skipped", "skipped", "failed", "skipped", "skipped"])
        status, _ = await self.call("POST", CHAT + "/reject-batch", me, json={"batch_id": batch["batch_id"]})
        self.assertEqual(status, 409)
        status, _ = await self.call("POST", CHAT + "/reject-batch", me, json={"batch_id": newer["batch_id"]})
        self.assertEqual(status, 200)

    async def test_other_answers(self):
        me = await self.sign_in()
        _, body = await self.call("POST", CHAT + "/message", me, json={"message": "Run the report"})
        self.assertEqual([r["status"] for r in body["action_results"]], ["success", "failed", "skipped"])
        files = [{"file_id": "file-1", "name": "prices.csv"}]
        _, body = await self.call("POST", CHAT + "/message", me, json={"message": "What is ORVO?", "files": files})
        self.assertIn("prices.csv", body["reply"])
        self.assertNotIn("pending_changes", body)
        status, _ = await self.call("POST", CHAT + "/message", me, json={"message": "  "})
        self.assertEqual(status, 400)
        status, _ = await self.call("POST", CHAT + "/message", me,
                                    json={"message": "Hi", "session_uuid": "6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c11"})
        self.assertEqual(status, 404)
