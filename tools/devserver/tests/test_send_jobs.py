"""The send-jobs area: the job lists of the three channels in both answer shapes, the SMS and Viber
job and recipients, the e-mail job the bulk sheet also reads, the actions and their refusals.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"


class SendJobsAreaTest(AreaTestCase):
    async def control(self, body):
        answer = await self.client.post("/__control/send-jobs", json=body)
        self.assertEqual(answer.status, 200)

    async def test_lists_come_in_both_shapes_and_filter_by_status(self):
        me = await self.sign_in()
        status, flat = await self.call("GET", API + "/email-jobs?page=1&limit=20", me)
        self.assertEqual(status, 200)
        self.assertIsInstance(flat["data"], list)
        self.assertEqual(flat["pagination"]["total"], len(flat["data"]))
        status, nested = await self.call("GET", API + "/sms-jobs?page=2&limit=20", me)
        self.assertEqual(status, 200)
        self.assertEqual(set(nested["data"]), {"jobs", "pagination"})
        self.assertEqual(nested["data"]["pagination"]["page"], 2)
        self.assertGreater(nested["data"]["pagination"]["pages"], 1)
        self.assertIsInstance(nested["data"]["jobs"][0]["sent_count"], str)
        _, failed = await self.call("GET", API + "/viber-jobs?status=partial&limit=1", me)
        self.assertEqual([j["status"] for j in failed["data"]], ["partial"])
        await self.control({"list_shape": {"email": "nested"}})
        _, nested = await self.call("GET", API + "/email-jobs?limit=1", me)
        self.assertIn("jobs", nested["data"])
        await self.control({"reset": True})

    async def test_detail_and_recipients_count_alike(self):
        me = await self.sign_in()
        _, sms = await self.call("GET", API + "/sms-jobs/703", me)
        self.assertEqual(set(sms["data"]), {"job", "breakdown"})
        breakdown = sms["data"]["breakdown"]
        self.assertEqual((breakdown["sent"], breakdown["failed"]), ("60", "4"))
        _, failed = await self.call("GET", API + "/sms-jobs/703/recipients?status=failed&limit=50", me)
        self.assertEqual(len(failed["data"]), 4)
        self.assertTrue(all(r["last_error"] for r in failed["data"]))
        _, viber = await self.call("GET", API + "/viber-jobs/801", me)
        self.assertIn("breakdown", viber["data"])
        self.assertEqual(viber["data"]["status"], "processing")
        _, people = await self.call("GET", API + "/viber-jobs/801/recipients?page=2&limit=50", me)
        self.assertEqual(set(people["data"]), {"recipients", "pagination"})
        self.assertEqual(people["data"]["pagination"]["total"], 96)
        _, email = await self.call("GET", API + "/email-jobs/305", me)
        self.assertEqual((email["data"]["status"], email["data"]["breakdown"]["sending"]), ("processing", "10"))
        await self.control({"detail_shape": {"email": "nested"}})
        _, email = await self.call("GET", API + "/email-jobs/302", me)
        self.assertEqual(set(email["data"]), {"job", "breakdown"})
        self.assertEqual(email["data"]["job"]["id"], 302)
        await self.control({"reset": True})

    async def test_resend_makes_a_new_job_and_tells_the_quota(self):
        me = await self.sign_in()
        status, body = await self.call("POST", API + "/sms-jobs/703/resend-failed", me, json={"message": "Again"})
        self.assertEqual(status, 200)
        self.assertEqual(body["data"]["total_recipients"], 4)
        self.assertNotIn("quota_message", body["data"])
        _, listed = await self.call("GET", API + "/sms-jobs?limit=1", me)
        self.assertEqual((listed["data"]["jobs"][0]["id"], listed["data"]["jobs"][0]["message"]),
                         (body["data"]["job_id"], "Again"))
        await self.control({"quota_message": "Only 2 of 4 fit today's quota"})
        _, body = await self.call("POST", API + "/email-jobs/302/resend", me,
                                  json={"subject": "Hello", "body_html": "<p>Hi</p>"})
        self.assertEqual(body["data"]["quota_message"], "Only 2 of 4 fit today's quota")
        status, body = await self.call("POST", API + "/email-jobs/302/resend", me, json={"subject": " ", "body_html": "x"})
        self.assertEqual(status, 400)
        await self.control({"reset": True})

    async def test_actions_follow_the_job_status(self):
        me = await self.sign_in()
        status, _ = await self.call("DELETE", API + "/sms-jobs/701", me)
        self.assertEqual(status, 400)  # still running
        status, _ = await self.call("POST", API + "/sms-jobs/701/cancel", me)
        self.assertEqual(status, 200)
        _, job = await self.call("GET", API + "/sms-jobs/701", me)
        self.assertEqual(job["data"]["job"]["status"], "cancelled")
        status, _ = await self.call("DELETE", API + "/sms-jobs/701", me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/sms-jobs/701", me)
        self.assertEqual(status, 404)
        status, body = await self.call("POST", API + "/email-jobs/302/retry", me)
        self.assertEqual(status, 200)
        self.assertIn("11", body["message"])
        _, job = await self.call("GET", API + "/email-jobs/302", me)
        self.assertEqual((job["data"]["status"], job["data"]["failed_count"]), ("completed", 0))
        await self.control({"reset": True})

    async def test_rights(self):
        viewer = await self.sign_in("jobsview@orvo.example", "jobsview1234")
        for path in ("/email-jobs", "/sms-jobs", "/viber-jobs", "/sms-jobs/703", "/email-jobs/301/recipients"):
            status, _ = await self.call("GET", API + path, viewer)
            self.assertEqual(status, 200, path)
        for method, path in (("POST", "/sms-jobs/703/resend"), ("POST", "/email-jobs/305/cancel"),
                             ("POST", "/email-jobs/302/retry"), ("DELETE", "/viber-jobs/802")):
            status, body = await self.call(method, API + path, viewer, json={"message": "x"})
            self.assertEqual((status, body["code"]), (403, "FORBIDDEN"), path)
        nobody = await self.sign_in("viewer@orvo.example", "viewer1234")
        status, _ = await self.call("GET", API + "/viber-jobs", nobody)
        self.assertEqual(status, 403)
        manager = await self.sign_in("jobsmanage@orvo.example", "jobsmanage1234")
        status, _ = await self.call("DELETE", API + "/viber-jobs/805", manager)
        self.assertEqual(status, 200)
        await self.control({"reset": True})
