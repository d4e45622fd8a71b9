"""Bootstrap and health."""
from .auth import public_user
from .core import API, ok


API_VERSION = "1.14.0"


def setup(app, state):
    async def bootstrap(request):
        user = state.require(request)
        if user.get("role") == "author":
            permissions = state.company["all_permissions"]
        else:
            permissions = user.get("permissions", [])
        data = {
            "user": public_user(user),
            "company": {k: state.company[k] for k in ("company_name", "logo_url")},
            "permissions": permissions,
            "contact_statuses": state.company["contact_statuses"],
            "users": [public_user(u) for u in state.users],
            "counters": {"unread_notifications": state.company.get("unread_notifications", 0)},
        }
        return ok(data)

    async def ping(request):
        return ok(api_version=API_VERSION)

    app.router.add_get(API + "/app/bootstrap", bootstrap)
    app.router.add_get(API + "/app/ping", ping)
