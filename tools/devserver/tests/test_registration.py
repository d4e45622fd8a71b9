"""Registration by one-time code and the temporary password: only the newest code request of an
address with exactly its details is accepted, and the new account can sign in.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from aiohttp.test_utils import AioHTTPTestCase  # noqa: E402

from orvo_devserver.application import build_app  # noqa: E402
from orvo_devserver.areas.registration import REGISTRATION_CODE  # noqa: E402

DETAILS = {"first_name": "Lilit", "last_name": "Avetisyan", "email": "lilit@flowers.example",
           "company_name": "Lilit Flowers", "password": "petals7", "phone": "+37477000000"}


class RegistrationTest(AioHTTPTestCase):
    async def get_application(self):
        return build_app(test_control=True)

    async def post(self, path, body):
        answer = await self.client.post("/api/v1" + path, json=body)
        return answer.status, await answer.json()

    async def test_newest_code_with_the_same_details_registers(self):
        _, first = await self.post("/register/send-otp", {**DETAILS, "channel": "sms"})
        _, second = await self.post("/register/send-otp", {**DETAILS, "channel": "email"})
        self.assertNotEqual(first["verificationId"], second["verificationId"])
        cases = [
            ("older verification", {**DETAILS, "verificationId": first["verificationId"], "otp": REGISTRATION_CODE}),
            ("wrong code", {**DETAILS, "verificationId": second["verificationId"], "otp": "000000"}),
            ("other details", {**DETAILS, "phone": "+1", "verificationId": second["verificationId"],
                               "otp": REGISTRATION_CODE}),
        ]
        for name, body in cases:
            with self.subTest(name):
                status, answer = await self.post("/register/verify", body)
                self.assertEqual(status, 400)
                self.assertFalse(answer["success"])
        status, _ = await self.post("/register/verify", {**DETAILS, "verificationId": second["verificationId"],
                                                         "otp": REGISTRATION_CODE})
        self.assertEqual(status, 200)
        status, answer = await self.post("/auth/login", {"email": DETAILS["email"], "password": DETAILS["password"]})
        self.assertEqual(status, 200)
        self.assertEqual(answer["data"]["email"], DETAILS["email"])
        status, _ = await self.post("/register/send-otp", {**DETAILS, "channel": "sms"})
        self.assertEqual(status, 409)

    async def test_refusals_before_a_code(self):
        cases = [
            ("missing field", {**DETAILS, "company_name": " ", "channel": "sms"}),
            ("short password", {**DETAILS, "password": "12345", "channel": "sms"}),
            ("no @", {**DETAILS, "email": "lilit.flowers", "channel": "sms"}),
            ("unknown channel", {**DETAILS, "channel": "pigeon"}),
            ("not text", {**DETAILS, "phone": 374, "channel": "sms"}),
        ]
        for name, body in cases:
            with self.subTest(name):
                status, _ = await self.post("/register/send-otp", body)
                self.assertEqual(status, 400)

    async def test_temporary_password_needs_every_detail_to_match(self):
        demo = {"email": "demo@orvo.example", "first_name": "Anna", "last_name": "Petrosyan", "phone": "+37491000001"}
        status, _ = await self.post("/auth/forgot-password", demo)
        self.assertEqual(status, 200)
        status, _ = await self.post("/auth/forgot-password", {**demo, "phone": "+37400000000"})
        self.assertEqual(status, 404)
        status, _ = await self.post("/auth/forgot-password", {**demo, "last_name": ""})
        self.assertEqual(status, 400)


if __name__ == "__main__":
    unittest.main()
