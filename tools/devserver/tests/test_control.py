"""The test-control switches every area shares: a wait before every request, a request held until
released."""
import asyncio
import time

from area_case import AreaTestCase


class DelayEveryTest(AreaTestCase):
    async def timed_get(self, headers):
        started = time.monotonic()
        status, _ = await self.call("GET", "/api/v1/customer-interactions/requests/stats", headers)
        self.assertEqual(status, 200)
        return time.monotonic() - started

    async def test_every_request_waits_until_switched_off(self):
        headers = await self.sign_in()
        answer = await self.client.post("/__control/delay-every", json={"ms": 300})
        self.assertEqual(answer.status, 200)
        for _ in range(2):
            self.assertGreaterEqual(await self.timed_get(headers), 0.3)
        await self.client.post("/__control/delay-every", json={"ms": 0})
        self.assertLess(await self.timed_get(headers), 0.3)


class HoldTest(AreaTestCase):
    async def queued(self, key):
        answer = await self.client.post("/__control/queued")
        return (await answer.json())["data"][key]

    async def test_a_held_request_waits_for_release_and_other_methods_pass(self):
        headers = await self.sign_in()
        path = "/api/v1/customer-interactions/requests/stats"
        await self.client.post("/__control/delay-next", json={"hold": True, "method": "GET", "path": "/stats"})
        held = asyncio.ensure_future(self.call("GET", path, headers))
        for _ in range(100):
            if await self.queued("held") == 1:
                break
            await asyncio.sleep(0.01)
        self.assertEqual(await self.queued("held"), 1)
        self.assertEqual(await self.queued("waiting"), 1)
        self.assertFalse(held.done())
        # Another method to the same path is not the one held: answered (refused) at once.
        answer = await asyncio.wait_for(self.client.post(path, headers=headers, json={}), timeout=5)
        self.assertEqual(answer.status, 405)
        self.assertFalse(held.done())
        answer = await self.client.post("/__control/release")
        self.assertEqual((await answer.json())["data"]["released"], 1)
        status, _ = await asyncio.wait_for(held, timeout=5)
        self.assertEqual(status, 200)
        self.assertEqual(await self.queued("held"), 0)
        self.assertEqual(await self.queued("waiting"), 0)

    async def test_a_write_hold_lets_reads_pass_and_release_can_drop_what_no_request_took(self):
        headers = await self.sign_in()
        path = "/api/v1/customer-interactions/requests/stats"
        await self.client.post("/__control/delay-next", json={"hold": True, "method": "write"})
        # A read is no write: answered at once, and the hold still waits for a write.
        status, _ = await asyncio.wait_for(self.call("GET", path, headers), timeout=5)
        self.assertEqual(status, 200)
        self.assertEqual(await self.queued("delays"), 1)
        held = asyncio.ensure_future(self.client.post(path, headers=headers, json={}))
        for _ in range(100):
            if await self.queued("held") == 1:
                break
            await asyncio.sleep(0.01)
        self.assertEqual(await self.queued("held"), 1)
        self.assertFalse(held.done())
        await self.client.post("/__control/release")
        self.assertEqual((await asyncio.wait_for(held, timeout=5)).status, 405)
        # A hold planted for a save that was never sent goes with drop_queued.
        await self.client.post("/__control/delay-next", json={"hold": True, "method": "write"})
        self.assertEqual(await self.queued("delays"), 1)
        await self.client.post("/__control/release", json={"drop_queued": True})
        self.assertEqual(await self.queued("delays"), 0)
        answer = await asyncio.wait_for(self.client.post(path, headers=headers, json={}), timeout=5)
        self.assertEqual(answer.status, 405)

class LateAnswerTest(AreaTestCase):
    async def test_a_late_answer_comes_after_its_change_was_made(self):
        headers = await self.sign_in()
        await self.client.post("/__control/delay-next", json={"late": True, "ms": 400, "method": "POST", "path": "/tasks"})
        started = time.monotonic()
        posting = asyncio.ensure_future(self.call("POST", "/api/v1/tasks", headers, json={"title": "Late one"}))
        # The task is there while its answer still waits.
        found = False
        for _ in range(30):
            status, body = await self.call("GET", "/api/v1/tasks", headers)
            if any(t.get("title") == "Late one" for t in body["data"]):
                found = True
                break
            await asyncio.sleep(0.01)
        self.assertTrue(found)
        self.assertFalse(posting.done())
        status, _ = await asyncio.wait_for(posting, timeout=5)
        self.assertIn(status, (200, 201))
        self.assertGreaterEqual(time.monotonic() - started, 0.4)
