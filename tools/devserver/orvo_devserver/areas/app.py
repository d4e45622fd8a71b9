"""Bootstrap (who is signed in, the company, their permissions, the team) and health."""
from aiohttp import web

from ..core import API, current_user, ok, public_user, signed_in
from .contacts import statuses_store
from .stores import permissions_of

API_VERSION = "1.14.0"

routes = web.RouteTableDef()


@routes.get(API + "/app/bootstrap")
@signed_in
async def bootstrap(request):
    state = request.app["state"]
    user = current_user(request)
    permissions = permissions_of(state, user)
    return ok({
        "user": public_user(user),
        "company": {k: state.company[k] for k in ("company_name", "logo_url")},
        "permissions": permissions,
        "contact_statuses": statuses_store(state),
        "users": [public_user(u) for u in state.users],
        "counters": {"unread_notifications": state.company.get("unread_notifications", 0)},
    })


@routes.get(API + "/app/ping")
async def ping(request):
    return ok(api_version=API_VERSION)
