"""The base of the area tests: a stand-in with its test switches, a signed-in user's headers and a
call that answers (status, body)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from aiohttp.test_utils import AioHTTPTestCase  # noqa: E402

from orvo_devserver.application import build_app  # noqa: E402


class AreaTestCase(AioHTTPTestCase):
    async def get_application(self):
        return build_app(test_control=True)

    async def sign_in(self, email="demo@orvo.example", password="demo1234"):
        answer = await self.client.post("/api/v1/auth/login", json={"email": email, "password": password})
        return {"Authorization": "Bearer " + (await answer.json())["token"]}

    async def call(self, method, path, headers, **kwargs):
        answer = await self.client.request(method, path, headers=headers, **kwargs)
        return answer.status, await answer.json()
