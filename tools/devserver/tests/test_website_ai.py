"""The website's AI page jobs: the job id at the top level, the running answers and each way a job
ends, the rights, and the picker's file list by type, category and limit.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"
PAGES = API + "/website/pages"
VIEWER = ("websiteviewer@orvo.example", "websiteviewer1234")
START = {"user_prompt": "A bakery <b>page</b>", "media_summary": "Media files:\n- /uploads/a.png (a.png)",
         "mode": "generate", "current_code": {"html": "", "css": "", "js": ""}}


class WebsiteAiAreaTest(AreaTestCase):
    async def start(self, me, end=None, page=1):
        if end:
            status, _ = await self.call("POST", "/__control/website-ai-next", {}, json={"end": end})
            self.assertEqual(status, 200)
        status, body = await self.call("POST", PAGES + "/%d/ai-generate" % page, me, json=START)
        self.assertEqual(status, 202)
        return body["job_id"]

    async def poll(self, me, job, page=1):
        return await self.call("GET", PAGES + "/%d/ai-generate/%s" % (page, job), me)

    async def test_running_answers_then_each_end(self):
        me = await self.sign_in()
        for end, final in [("styled", "done"), ("done", "done"), ("error", "error"), ("error-bare", "error")]:
            job = await self.start(me, end)
            seen = []
            for _ in range(3):
                status, body = await self.poll(me, job)
                self.assertEqual((status, body["success"], body["status"]), (200, True, "running"))
                seen.append(body.get("elapsed_seconds", "absent"))
            self.assertEqual(seen, ["7", 7.9, "absent"])
            status, body = await self.poll(me, job)
            self.assertEqual(body["status"], final, end)
            if end == "styled":
                self.assertEqual(sorted(body["data"]["global_style"]), ["css_code", "fonts_import", "variables"])
                self.assertIn("A bakery &lt;b&gt;page&lt;/b&gt;", body["data"]["html"])
            if end == "done":
                self.assertNotIn("global_style", body["data"])
            if end == "error":
                self.assertTrue(body["error"])
            if end == "error-bare":
                self.assertIsNone(body["error"])

    async def test_a_job_that_never_ends_and_the_stored_body(self):
        me = await self.sign_in()
        job = await self.start(me, "never")
        for _ in range(8):
            _, body = await self.poll(me, job)
            self.assertEqual(body["status"], "running")
        _, body = await self.call("POST", "/__control/website-ai-jobs", {})
        self.assertEqual(body["data"][-1]["body"], START)

    async def test_refusals(self):
        me = await self.sign_in()
        status, _ = await self.call("POST", PAGES + "/999/ai-generate", me, json=START)
        self.assertEqual(status, 404)
        status, _ = await self.call("POST", PAGES + "/1/ai-generate", me, json=dict(START, mode="rewrite"))
        self.assertEqual(status, 400)
        job = await self.start(me)
        status, _ = await self.poll(me, job, page=2)
        self.assertEqual(status, 404)
        viewer = await self.sign_in(*VIEWER)
        status, _ = await self.call("POST", PAGES + "/1/ai-generate", viewer, json=START)
        self.assertEqual(status, 403)
        status, _ = await self.poll(viewer, job)
        self.assertEqual(status, 403)

    async def test_picker_files_by_type_category_and_limit(self):
        me = await self.sign_in()
        status, body = await self.call("GET", API + "/media/files", me,
                                       params={"media_type": "image", "category_id": "1", "limit": "100"})
        self.assertEqual(status, 200)
        self.assertTrue(body["data"])
        self.assertTrue(all(f["media_type"] == "image" and f["category_id"] == 1 for f in body["data"]))
        _, body = await self.call("GET", API + "/media/files", me, params={"media_type": "image", "limit": "3"})
        self.assertEqual(len(body["data"]), 3)
        status, _ = await self.call("GET", API + "/media/files", me, params={"category_id": "x"})
        self.assertEqual(status, 400)
