"""Sign-in, token refresh (rotating, one-use refresh tokens) and sign-out."""
from aiohttp import web

from .core import API, ApiError, fail, ok, read_json


def public_user(user):
    return {k: user.get(k) for k in ("id", "email", "first_name", "last_name", "role")}


def setup(app, state):
    async def login(request):
        body = await read_json(request)
        email = str(body.get("email", "")).strip().lower()
        password = str(body.get("password", ""))
        for user in state.users:
            if user["email"].lower() == email and user["password"] == password:
                access, refresh = state.issue_tokens(user["id"])
                return ok(public_user(user), token=access, refreshToken=refresh)
        return fail(401, "Invalid email or password", "INVALID_CREDENTIALS")

    async def refresh(request):
        body = await read_json(request)
        token = body.get("refreshToken")
        user_id = state.refresh_tokens.pop(token, None) if isinstance(token, str) else None
        if user_id is None:
            return fail(401, "Invalid refresh token", "INVALID_REFRESH_TOKEN")
        access, new_refresh = state.issue_tokens(user_id)
        return ok(token=access, refreshToken=new_refresh)

    async def logout(request):
        header = request.headers.get("Authorization", "")
        token = header[7:] if header.startswith("Bearer ") else None
        state.access_tokens.pop(token, None)
        return ok()

    app.router.add_post(API + "/auth/login", login)
    app.router.add_post(API + "/auth/refresh-token", refresh)
    app.router.add_post(API + "/auth/logout", logout)
