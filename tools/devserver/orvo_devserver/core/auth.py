"""Who is asking and what they may do: the bearer token of a request, the permission check as a
decorator, and the public form of a user.

    @routes.get(API + "/contacts")
    @requires_any("contacts.view", "leads.view", "customers.view")
    async def list_contacts(request):
        user = current_user(request)
        ...

An author holds every permission. A request without a valid token gets the service's 401, a
signed-in user without the permission its 403.
"""
import functools

from .envelope import ApiError

# Where a route takes the access token from.
TOKEN_IN_HEADER = "header"   # "Authorization: Bearer <token>"
TOKEN_IN_QUERY = "query"     # "?token=<token>": event streams, which cannot set headers
TOKEN_IN_EITHER = "either"   # the query's when it has one, else the header's: downloads

_USER_KEY = "orvo.user"


def bearer_token(request):
    header = request.headers.get("Authorization", "")
    return header[7:] if header.startswith("Bearer ") else None


def signed_in_user(request, token_from=TOKEN_IN_HEADER):
    """The user whose valid access token the request carries, or raises the 401."""
    if token_from == TOKEN_IN_QUERY or (token_from == TOKEN_IN_EITHER and request.query.get("token")):
        token = request.query.get("token")
    else:
        token = bearer_token(request)
    return request.app["state"].user_for_token(token)


def can(user, permission):
    return user.get("role") == "author" or permission in user.get("permissions", [])


def check_any(user, permissions):
    """Raises the 403 unless `user` holds one of `permissions` (none given: anyone signed in)."""
    if permissions and not any(can(user, p) for p in permissions):
        raise ApiError(403, "You do not have permission to do this", "FORBIDDEN")


def requires_any(*permissions, token_from=TOKEN_IN_HEADER):
    """Decorates a handler: it runs only for a signed-in user holding one of `permissions`, who
    is then `current_user(request)`."""
    def decorate(handler):
        @functools.wraps(handler)
        async def checked(request):
            user = signed_in_user(request, token_from)
            check_any(user, permissions)
            request[_USER_KEY] = user
            return await handler(request)
        return checked
    return decorate


def requires(permission, token_from=TOKEN_IN_HEADER):
    """Decorates a handler: it runs only for a signed-in user holding `permission`."""
    return requires_any(permission, token_from=token_from)


# Decorates a handler: it runs for any signed-in user.
signed_in = requires_any()


def current_user(request):
    """The user a `requires…` / `signed_in` decorator let through."""
    return request[_USER_KEY]


def public_user(user):
    """A user as the service shows one: never the password or the permission list."""
    return {k: user.get(k) for k in ("id", "email", "first_name", "last_name", "role")}
