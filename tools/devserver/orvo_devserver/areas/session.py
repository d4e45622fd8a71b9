"""Sign-in, token refresh (rotating, one-use refresh tokens) and sign-out."""
from aiohttp import web

from ..core import API, bearer_token, fail, ok, public_user, read_json

routes = web.RouteTableDef()


@routes.post(API + "/auth/login")
async def login(request):
    state = request.app["state"]
    body = await read_json(request)
    email = str(body.get("email", "")).strip().lower()
    password = str(body.get("password", ""))
    for user in state.users:
        if user["email"].lower() == email and user["password"] == password:
            access, refresh = state.issue_tokens(user["id"])
            return ok(public_user(user), token=access, refreshToken=refresh)
    return fail(401, "Invalid email or password", "INVALID_CREDENTIALS")


@routes.post(API + "/auth/refresh-token")
async def refresh(request):
    state = request.app["state"]
    body = await read_json(request)
    token = body.get("refreshToken")
    user_id = state.refresh_tokens.pop(token, None) if isinstance(token, str) else None
    if user_id is None:
        return fail(401, "Invalid refresh token", "INVALID_REFRESH_TOKEN")
    access, new_refresh = state.issue_tokens(user_id)
    return ok(token=access, refreshToken=new_refresh)


@routes.post(API + "/auth/logout")
async def logout(request):
    request.app["state"].access_tokens.pop(bearer_token(request), None)
    return ok()


@routes.post(API + "/auth/forgot-password")
async def forgot_password(request):
    """A temporary password "sent by SMS": only when every detail matches a known account, so a
    stranger learns nothing about who has one from a refusal's wording."""
    state = request.app["state"]
    body = await read_json(request)
    wanted = {k: str(body.get(k, "")).strip() for k in ("email", "first_name", "last_name", "phone")}
    if not all(wanted.values()):
        return fail(400, "Please fill in every field", "VALIDATION_ERROR")
    for user in state.users:
        if (user["email"].lower() == wanted["email"].lower()
                and user.get("first_name", "") == wanted["first_name"]
                and user.get("last_name", "") == wanted["last_name"]
                and user.get("phone", "") == wanted["phone"]):
            return ok(message="Temporary password sent")
    return fail(404, "No account matches these details", "NOT_FOUND")
