"""The test-control switches every area shares: a wait before every request."""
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
