"""The calls area: the seeded log, its filters and own-calls scope, the statistics, the export with
and without a file name, recordings, the changes with their rights, comments on a call, the PBX
account list and the PBX webhook.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
CALLS = API + "/calls"
OWN = ("callsown@orvo.example", "callsown1234")
VIEW_ONLY = ("callsview@orvo.example", "callsview1234")
AGENT = ("callsagent@orvo.example", "callsagent1234")
WEBHOOK = "/api/pbx-webhook/"
MAIN_SECRET = "whk_main_5f2c9a1e7b3d4c60"


class CallsAreaTest(AreaTestCase):
    async def all_calls(self, headers, query=""):
        status, body = await self.call("GET", CALLS + "?limit=1000" + query, headers)
        self.assertEqual(status, 200)
        return body["data"]

    async def test_seed_covers_what_the_log_shows(self):
        me = await self.sign_in()
        rows = await self.all_calls(me)
        self.assertEqual(len(rows), 120)
        self.assertEqual({r["call_status"] for r in rows},
                         {"completed", "missed", "no_answer", "busy", "failed", "cancelled"})
        self.assertEqual(len({r["user_id"] for r in rows if r["user_id"]}), 3)
        self.assertTrue(any(r["recording_local_path"] or r["call_recording_url"] for r in rows))
        # Newest first; the long texts and the internal keys stay out of the rows.
        self.assertEqual([r["created_at"] for r in rows], sorted((r["created_at"] for r in rows), reverse=True))
        self.assertFalse(any("transcript_text" in r or "ai_analysis" in r or "_recording_type" in r for r in rows))
        status, body = await self.call("GET", CALLS + "?page=2&limit=25", me)
        self.assertEqual((len(body["data"]), body["pagination"]["pages"]), (25, 5))

    async def test_filters(self):
        me = await self.sign_in()
        missed = await self.all_calls(me, "&status=missed")
        self.assertEqual({r["call_status"] for r in missed}, {"missed", "no_answer"})
        inbound = await self.all_calls(me, "&direction=inbound&user_id=1")
        self.assertTrue(inbound and all(r["direction"] == "inbound" and r["user_id"] == 1 for r in inbound))
        by_number = await self.all_calls(me, "&search=%20%2B37499123456%20")
        self.assertEqual([r["id"] for r in by_number], [45])
        by_transcript = await self.all_calls(me, "&search=%D0%BA%D0%BE%D1%80%D0%BE%D0%B1%D0%BE%D0%BA")
        self.assertIn(43, [r["id"] for r in by_transcript])
        day = missed[0]["created_at"][:10]
        one_day = await self.all_calls(me, "&date_from=%s&date_to=%s" % (day, day))
        self.assertTrue(one_day and all(r["created_at"].startswith(day) for r in one_day))

    async def test_own_calls_only(self):
        own = await self.sign_in(*OWN)
        rows = await self.all_calls(own)
        self.assertTrue(rows and all(r["user_id"] == 1100 for r in rows))
        me = await self.sign_in()
        other = next(r["id"] for r in await self.all_calls(me) if r["user_id"] != 1100)
        status, _ = await self.call("GET", "%s/%d" % (CALLS, other), own)
        self.assertEqual(status, 404)
        _, stats = await self.call("GET", CALLS + "/stats", own)
        self.assertEqual(stats["data"]["total"], len(rows))
        viewer = await self.sign_in("viewer@orvo.example", "viewer1234")
        for path in (CALLS, CALLS + "/stats", CALLS + "/42"):
            status, body = await self.call("GET", path, viewer)
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"), path)

    async def test_stats_narrow_by_dates_and_operator_only(self):
        me = await self.sign_in()
        rows = await self.all_calls(me, "&user_id=1")
        _, body = await self.call("GET", CALLS + "/stats?user_id=1&direction=outbound&status=busy&search=x", me)
        stats = body["data"]
        self.assertEqual(stats["total"], len(rows))
        self.assertEqual(stats["inbound"] + stats["outbound"], stats["total"])
        self.assertEqual(stats["missed"], sum(1 for r in rows if r["call_status"] in ("missed", "no_answer")))
        self.assertEqual(stats["completed"], sum(1 for r in rows if r["call_status"] == "completed"))
        self.assertGreater(stats["avg_seconds"], 0)

    async def test_detail_keeps_the_analysis_as_stored(self):
        me = await self.sign_in()
        kinds = {}
        for call_id in (42, 43, 44):
            _, body = await self.call("GET", "%s/%d" % (CALLS, call_id), me)
            kinds[call_id] = body["data"]["ai_analysis"]
        self.assertIsInstance(kinds[42], dict)
        self.assertIsInstance(json.loads(kinds[43]), dict)
        self.assertRaises(ValueError, json.loads, kinds[44])

    async def test_export_with_and_without_a_name(self):
        me = await self.sign_in()
        answer = await self.client.get(CALLS + "/export?direction=outbound", headers=me)
        self.assertEqual(answer.status, 200)
        self.assertIn("filename=", answer.headers.get("Content-Disposition", ""))
        lines = (await answer.text()).strip().split("\r\n")
        outbound = await self.all_calls(me, "&direction=outbound")
        self.assertEqual(len(lines) - 1, len(outbound))
        await self.call("POST", "/__control/calls", {}, json={"export_named": False})
        answer = await self.client.get(CALLS + "/export", headers=me)
        self.assertNotIn("Content-Disposition", answer.headers)
        view_only = await self.sign_in(*VIEW_ONLY)
        answer = await self.client.get(CALLS + "/export", headers=view_only)
        self.assertEqual(answer.status, 403)

    async def test_recordings(self):
        me = await self.sign_in()
        token = me["Authorization"][7:]
        answer = await self.client.get(CALLS + "/42/recording?token=" + token)
        self.assertEqual((answer.status, answer.headers["Content-Type"]), (200, "audio/x-wav"))
        self.assertTrue((await answer.read()).startswith(b"RIFF"))
        self.assertNotIn("Content-Disposition", answer.headers)
        answer = await self.client.get(CALLS + "/43/recording?attachment=1&token=" + token)
        self.assertEqual(answer.headers["Content-Type"], "audio/mpeg")
        self.assertIn('filename="call-43-recording.mp3"', answer.headers["Content-Disposition"])
        await self.call("POST", "/__control/calls", {}, json={"file_name": ".."})
        answer = await self.client.get(CALLS + "/43/recording?attachment=1&token=" + token)
        self.assertIn('filename=".."', answer.headers["Content-Disposition"])
        answer = await self.client.get(CALLS + "/45/recording?token=" + token)
        self.assertEqual(answer.status, 404)
        # Playing needs no right of its own; downloading does.
        view_only = await self.sign_in(*VIEW_ONLY)
        token = view_only["Authorization"][7:]
        answer = await self.client.get(CALLS + "/42/recording?token=" + token)
        self.assertEqual(answer.status, 200)
        answer = await self.client.get(CALLS + "/42/recording?attachment=1&token=" + token)
        self.assertEqual(answer.status, 403)

    async def test_changes_and_their_rights(self):
        me = await self.sign_in()
        changes = [
            ("PUT", "/42/transcript", {"transcript_text": " New text "}),
            ("POST", "/42/reprocess", {"steps": ["transcribe", "analyze"]}),
            ("POST", "/42/link-contact", {"contact_id": 1003}),
            ("POST", "/42/create-task", {"title": "", "description": "x", "priority": "urgent",
                                         "due_date": "2026-01-05"}),
        ]
        view_only = await self.sign_in(*VIEW_ONLY)
        for method, tail, body in changes + [("DELETE", "/42", None)]:
            status, answer = await self.call(method, CALLS + tail, view_only, json=body)
            self.assertEqual((status, answer["code"]), (403, "FORBIDDEN"), tail)
        for method, tail, body in changes:
            status, _ = await self.call(method, CALLS + tail, me, json=body)
            self.assertIn(status, (200, 201), tail)
        _, detail = await self.call("GET", CALLS + "/42", me)
        self.assertEqual(detail["data"]["transcript_text"], " New text ")
        self.assertEqual(detail["data"]["ai_analysis_status"], "pending")
        self.assertEqual(detail["data"]["contact_id"], 1003)
        _, tasks = await self.call("GET", API + "/tasks?limit=1000", me)
        made = [t for t in tasks["data"] if t.get("related_entity_type") == "call"]
        self.assertEqual((made[0]["title"], made[0]["priority"], made[0]["due_date"]), ("", "urgent", "2026-01-05"))
        for tail, body in (("/42/reprocess", {"steps": ["dance"]}), ("/42/link-contact", {"contact_id": 5}),
                           ("/42/link-contact", {"contact_id": "1003"})):
            status, _ = await self.call("POST", CALLS + tail, me, json=body)
            self.assertEqual(status, 400, body)
        status, _ = await self.call("DELETE", CALLS + "/42", me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", CALLS + "/42", me)
        self.assertEqual(status, 404)

    async def test_pbx_accounts(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/pbx-accounts", me)
        self.assertEqual(status, 200)
        self.assertEqual([a["provider"] for a in body["data"]], ["viva", "ucom", "generic", "cloudline"])
        for who in (VIEW_ONLY, ("viewer@orvo.example", "viewer1234")):
            status, _ = await self.call("GET", API + "/pbx-accounts", await self.sign_in(*who))
            self.assertEqual(status, 403)

    async def report(self, body, secret=MAIN_SECRET):
        return await self.call("POST", WEBHOOK + secret, {}, json=body)

    async def test_webhook_reports_a_call_through_to_its_end(self):
        me = await self.sign_in()
        status, body = await self.report({"call_id": "x1", "status": "ringing", "direction": "inbound",
                                          "from": "+37499111222"})
        self.assertEqual((status, body["data"]["event"]), (200, "call_new"))
        call_id = body["data"]["id"]
        for step in ("answered", "completed"):
            status, body = await self.report({"call_id": "x1", "status": step, "duration": 42})
            self.assertEqual((status, body["data"]), (200, {"id": call_id, "event": "call_updated"}))
        _, detail = await self.call("GET", CALLS + "/%d" % call_id, me)
        row = detail["data"]
        self.assertEqual((row["call_status"], row["call_duration_seconds"], row["phone_from"], row["phone_to"],
                          row["pbx_account_id"], row["contact_id"]),
                         ("completed", 42, "+37499111222", "+37410500500", 1, None))
        self.assertFalse(any(k.startswith("_") for k in row))
        # The same PBX id on another account is another call.
        _, other = await self.report({"call_id": "x1", "status": "ringing"}, "whk_support_9b81d0f4a2e6c713")
        self.assertEqual(other["data"]["event"], "call_new")
        self.assertNotEqual(other["data"]["id"], call_id)

    async def test_webhook_refusals(self):
        for secret in ("nope", MAIN_SECRET[:-1], MAIN_SECRET + "0"):
            status, body = await self.report({"call_id": "a", "status": "ringing"}, secret)
            self.assertEqual((status, body["code"]), (404, "NOT_FOUND"), secret)
        for body in ({"status": "ringing"}, {"call_id": "", "status": "ringing"}, {"call_id": True, "status": "ringing"},
                     {"call_id": "a", "status": "dancing"}, {"call_id": "a"}):
            status, _ = await self.report(body)
            self.assertEqual(status, 400, body)

    async def test_webhook_finds_a_known_caller(self):
        me = await self.sign_in()
        _, contacts = await self.call("GET", API + "/contacts?limit=1000", me)
        known = next(c for c in contacts["data"] if c.get("mobile"))
        _, body = await self.report({"call_id": 9, "status": "dialing", "direction": "outbound", "to": known["mobile"]})
        _, detail = await self.call("GET", CALLS + "/%d" % body["data"]["id"], me)
        self.assertEqual((detail["data"]["direction"], detail["data"]["contact_id"]), ("outbound", known["id"]))

    async def test_comment_files_it_and_makes_a_lead_of_an_unknown_caller(self):
        agent = await self.sign_in(*AGENT)
        _, body = await self.report({"call_id": "c1", "status": "ringing", "from": "+37455000111"})
        call_id = body["data"]["id"]
        status, answer = await self.call("POST", CALLS + "/%d/comment" % call_id, await self.sign_in(*VIEW_ONLY),
                                         json={"comment": "x"})
        self.assertEqual(status, 403)
        status, answer = await self.call("POST", CALLS + "/%d/comment" % call_id, agent, json={"comment": 5})
        self.assertEqual(status, 400)
        status, answer = await self.call("POST", CALLS + "/%d/comment" % call_id, agent,
                                         json={"comment": "Wants a quote"})
        self.assertEqual(status, 200)
        lead_id = answer["data"]["contact_id"]
        self.assertTrue(answer["data"]["contact_created"])
        me = await self.sign_in()
        _, lead = await self.call("GET", API + "/contacts/%d" % lead_id, me)
        self.assertEqual((lead["data"]["contact_type"], lead["data"]["mobile"]), ("lead", "+37455000111"))
        _, filed = await self.call("GET", API + "/customer-interactions/communications?contact_id=%d" % lead_id, me)
        self.assertEqual([(c["channel"], c["message_content"]) for c in filed["data"]], [("phone", "Wants a quote")])
        # Again, empty: the same contact, nothing more filed.
        status, answer = await self.call("POST", CALLS + "/%d/comment" % call_id, agent, json={"comment": ""})
        self.assertEqual((status, answer["data"]["contact_id"], answer["data"]["contact_created"]),
                         (200, lead_id, False))
        _, filed = await self.call("GET", API + "/customer-interactions/communications?contact_id=%d" % lead_id, me)
        self.assertEqual(len(filed["data"]), 1)
