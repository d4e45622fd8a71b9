"""Registration of a new company account, confirmed by a one-time code.

The stand-in sends nothing: every code it "sends" is REGISTRATION_CODE, so a person trying the
program (and the tests) can finish a registration. Each send starts a new verification; only the
newest one of an e-mail address is accepted, and only with exactly the details it was sent for.
"""
from aiohttp import web

from ..core import API, fail, ok, read_json

routes = web.RouteTableDef()

REGISTRATION_CODE = "123456"
DETAILS = ("first_name", "last_name", "email", "company_name", "password", "phone")
MIN_PASSWORD = 6


def pending(state):
    """Verifications by id: {"details": {...}, "superseded": bool}."""
    return state.store("registrations", dict)


def read_details(body):
    details = {k: body.get(k, "") for k in DETAILS}
    if not all(isinstance(v, str) for v in details.values()):
        return None, fail(400, "Invalid registration details", "VALIDATION_ERROR")
    if not all(details[k].strip() for k in DETAILS if k != "password") or not details["password"]:
        return None, fail(400, "Please fill in every field", "VALIDATION_ERROR")
    if "@" not in details["email"]:
        return None, fail(400, "Enter a valid email", "VALIDATION_ERROR")
    if len(details["password"]) < MIN_PASSWORD:
        return None, fail(400, "The password must be at least 6 characters", "VALIDATION_ERROR")
    return details, None


async def read_request(request):
    """The stand-in's state, the request body and its details, or a refusal."""
    state = request.app["state"]
    body = await read_json(request)
    details, refusal = read_details(body)
    return state, body, details, refusal


def email_taken(state, email):
    return any(u["email"].lower() == email.strip().lower() for u in state.users)


@routes.post(API + "/register/send-otp")
async def send_otp(request):
    state, body, details, refusal = await read_request(request)
    # A response is falsy (it has no body yet): test it against None.
    if refusal is not None:
        return refusal
    channel = body.get("channel", "sms")
    if channel not in ("sms", "email"):
        return fail(400, "Unknown channel", "VALIDATION_ERROR")
    if email_taken(state, details["email"]):
        return fail(409, "An account with this email already exists", "EMAIL_TAKEN")
    rows = pending(state)
    for row in rows.values():
        if row["details"]["email"].lower() == details["email"].lower():
            row["superseded"] = True
    verification_id = max(rows.keys(), default=100) + 1
    rows[verification_id] = {"details": details, "superseded": False}
    message = ("We sent a 6-digit code to " + details["email"].strip() if channel == "email"
               else "We sent a 6-digit code to " + details["phone"].strip())
    return ok(verificationId=verification_id, message=message)


@routes.post(API + "/register/verify")
async def verify(request):
    state, body, details, refusal = await read_request(request)
    if refusal is not None:
        return refusal
    row = pending(state).get(body.get("verificationId"))
    if (row is None or row["superseded"] or row["details"] != details
            or str(body.get("otp", "")) != REGISTRATION_CODE):
        return fail(400, "Invalid or expired code", "INVALID_OTP")
    if email_taken(state, details["email"]):
        return fail(409, "An account with this email already exists", "EMAIL_TAKEN")
    row["superseded"] = True
    user = {
        "id": max(u["id"] for u in state.users) + 1,
        "email": details["email"].strip(),
        "password": details["password"],
        "first_name": details["first_name"].strip(),
        "last_name": details["last_name"].strip(),
        "phone": details["phone"].strip(),
        "role": "author",
        "permissions": [],
        "in_demo_rows": False,
    }
    state.users.append(user)
    return ok(message="Account created")
