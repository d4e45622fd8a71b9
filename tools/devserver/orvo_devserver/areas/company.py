"""The company's shared records: locations with their phones, and users, read by the forms that
choose them; the locations page creates, edits and deletes locations and their phones.
The company-administration screens extend this module."""
import secrets

from aiohttp import web

from ..core import API, ApiError, current_user, ok, read_json, requires, signed_in
from ..seed import company as seed
from ._reference import next_id, row_of
from .stores import permissions_of, role_keys_by_id, roles_store, users_store

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

LOCATIONS = API + "/locations"
# The keys of a location a write may set; "phones" only when it is created.
LOCATION_TEXTS = ("location_name", "location_type", "address_line1", "address_line2", "city", "state_province",
                  "postal_code", "country", "description")
LOCATION_COORDS = ("latitude", "longitude")
LOCATION_FLAGS = ("is_primary", "is_active")


def locations_store(state):
    return state.store("locations", seed.locations)


def _next_phone_id(state):
    counter = state.store("location_phone_ids", lambda: {"next": seed.FIRST_FREE_PHONE_ID})
    counter["next"] += 1
    return counter["next"] - 1


def _find(request):
    return row_of(locations_store(request.app["state"]), request.match_info["id"], "Location")


def _text(body, key):
    value = body.get(key)
    if value is not None and not isinstance(value, str):
        raise ApiError(400, key + " must be text", "VALIDATION_ERROR")
    return value


def _location_values(body, creating):
    """The fields of a location write, checked; keys the body does not name are left out, so an
    edit keeps their stored values."""
    values = {}
    for key in LOCATION_TEXTS:
        if key in body:
            values[key] = _text(body, key)
    for key in LOCATION_COORDS:
        if key in body:
            value = body[key]
            if value is not None and (isinstance(value, bool) or not isinstance(value, (int, float, str))):
                raise ApiError(400, key + " must be a number", "VALIDATION_ERROR")
            values[key] = value
    for key in LOCATION_FLAGS:
        if key in body:
            values[key] = bool(body[key])
    if (creating or "location_name" in values) and not (values.get("location_name") or "").strip():
        raise ApiError(400, "Location name is required", "VALIDATION_ERROR")
    return values


def _phone(state, body):
    if not isinstance(body, dict):
        raise ApiError(400, "A phone must be an object", "VALIDATION_ERROR")
    number = _text(body, "phone_number")
    if not (number or "").strip():
        raise ApiError(400, "Phone number is required", "VALIDATION_ERROR")
    return {"id": _next_phone_id(state), "phone_number": number, "phone_type": _text(body, "phone_type") or "main",
            "extension": _text(body, "extension") or None, "is_primary": bool(body.get("is_primary"))}


def _keep_one_primary(rows, row):
    # The company has one primary site: marking one takes the mark from the others.
    if row.get("is_primary"):
        for other in rows:
            if other is not row:
                other["is_primary"] = False


@routes.get(LOCATIONS)
@signed_in
async def list_locations(request):
    return ok(locations_store(request.app["state"]))


@routes.post(LOCATIONS)
@requires("locations.create")
async def create_location(request):
    body = await read_json(request)
    state = request.app["state"]
    values = _location_values(body, creating=True)
    phones = body.get("phones") or []
    if not isinstance(phones, list):
        raise ApiError(400, "phones must be a list", "VALIDATION_ERROR")
    rows = locations_store(state)
    row = {"id": next_id(rows), "location_type": "branch", "is_primary": False,
           "is_active": True, **values}
    row["phones"] = [_phone(state, p) for p in phones]
    rows.append(row)
    _keep_one_primary(rows, row)
    return ok(row, status=201)


@routes.put(LOCATIONS + "/{id}")
@requires("locations.edit")
async def update_location(request):
    row = _find(request)
    values = _location_values(await read_json(request), creating=False)
    row.update(values)
    _keep_one_primary(locations_store(request.app["state"]), row)
    return ok(row)


@routes.delete(LOCATIONS + "/{id}")
@requires("locations.delete")
async def delete_location(request):
    row = _find(request)
    locations_store(request.app["state"]).remove(row)
    return ok({"id": row["id"]})


@routes.post(LOCATIONS + "/{id}/phones")
@requires("locations.edit")
async def add_phone(request):
    row = _find(request)
    phone = _phone(request.app["state"], await read_json(request))
    row.setdefault("phones", []).append(phone)
    return ok(phone, status=201)


@routes.delete(LOCATIONS + "/{id}/phones/{phone_id}")
@requires("locations.edit")
async def delete_phone(request):
    phones = _find(request).get("phones") or []
    phone = row_of(phones, request.match_info["phone_id"], "Phone")
    phones.remove(phone)
    return ok({"id": phone["id"]})


USERS = API + "/users"
USER_TEXTS = ("first_name", "last_name", "phone", "pbx_extension")
AVATAR_LIMIT = 5 * 1024 * 1024


def _held(request):
    return permissions_of(request.app["state"], current_user(request))


def _check(request, permission):
    if permission not in _held(request):
        raise ApiError(403, "You do not have permission to do this", "FORBIDDEN")


def _member(request):
    return row_of(users_store(request.app["state"]), request.match_info["id"], "User")


def _listed(state, row):
    """A member as the list sends it: with their role's name, never a password."""
    out = {k: v for k, v in row.items() if k != "password"}
    role_id = row.get("company_role_id")
    if role_id and "company_role_name" not in row:
        role = next((r for r in roles_store(state) if r["id"] == role_id), None)
        if role is not None:
            out["company_role_name"] = role.get("role_name", role.get("name", ""))
    return out


def _role_id(request, body, actor_held):
    """The company role a write names, checked: it must exist, and nobody hands out a permission
    they do not hold themselves."""
    value = body.get("company_role_id")
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, int):
        raise ApiError(400, "company_role_id must be a number", "VALIDATION_ERROR")
    role = next((r for r in roles_store(request.app["state"]) if r["id"] == value), None)
    if role is None:
        raise ApiError(400, "Role not found", "VALIDATION_ERROR")
    keys = role_keys_by_id()
    if any(keys.get(i) not in actor_held for i in role["permission_ids"] if i in keys):
        raise ApiError(403, "You cannot give a role with permissions you do not hold", "FORBIDDEN")
    return value


def _password(body, required):
    value = body.get("password")
    if value is None and not required:
        return None
    if not isinstance(value, str) or len(value) < 6:
        raise ApiError(400, "Password must be at least 6 characters", "VALIDATION_ERROR")
    return value


@routes.get(USERS)
@signed_in
async def list_users(request):
    state = request.app["state"]
    return ok([_listed(state, row) for row in users_store(state)])


@routes.post(USERS)
@signed_in
async def create_user(request):
    _check(request, "users.create")
    body = await read_json(request)
    rows = users_store(request.app["state"])
    email = (body.get("email") or "").strip() if isinstance(body.get("email"), str) else ""
    if "@" not in email:
        raise ApiError(400, "A valid e-mail is required", "VALIDATION_ERROR")
    if any((r.get("email") or "").lower() == email.lower() for r in rows):
        raise ApiError(409, "A user with this e-mail already exists", "CONFLICT")
    password = _password(body, required=True)
    taken = [r["id"] for r in rows if seed.FIRST_MEMBER_ID <= r["id"] < seed.LAST_MEMBER_ID]
    row = {"id": max([seed.FIRST_MEMBER_ID - 1] + taken) + 1,
           "email": email, "role": "operator", "is_active": bool(body.get("is_active", True)),
           "last_login": None, "avatar_url": None, "password": password}
    for key in USER_TEXTS:
        row[key] = _text(body, key)
    row["company_role_id"] = _role_id(request, body, _held(request))
    rows.append(row)
    return ok(_listed(request.app["state"], row), status=201)


@routes.put(USERS + "/{id}")
@signed_in
async def update_user(request):
    _check(request, "users.edit")
    row = _member(request)
    actor = current_user(request)
    body = await read_json(request)
    is_self = row["id"] == actor.get("id")
    if row.get("role") == "author" and not is_self:
        raise ApiError(403, "Only the owner edits the owner's account", "FORBIDDEN")
    values = {key: _text(body, key) for key in USER_TEXTS if key in body}
    if "company_role_id" in body:
        wanted = body["company_role_id"]
        if is_self and wanted != row.get("company_role_id"):
            raise ApiError(403, "You cannot change your own role", "FORBIDDEN")
        if wanted != row.get("company_role_id"):
            values["company_role_id"] = _role_id(request, body, _held(request))
    if "is_active" in body:
        if is_self and not body["is_active"]:
            raise ApiError(403, "You cannot deactivate your own account", "FORBIDDEN")
        values["is_active"] = bool(body["is_active"])
    if "password" in body:
        values["password"] = _password(body, required=True)
    if body.get("avatar_url") == "":
        values["avatar_url"] = None
    if "author_visible" in body and row.get("role") == "author":
        values["author_visible"] = bool(body["author_visible"])
    row.update(values)
    return ok(_listed(request.app["state"], row))


@routes.post(USERS + "/{id}/avatar")
@signed_in
async def upload_avatar(request):
    _check(request, "users.edit")
    row = _member(request)
    actor = current_user(request)
    if row.get("role") == "author" and row["id"] != actor.get("id"):
        raise ApiError(403, "Only the owner edits the owner's account", "FORBIDDEN")
    from .files import file_parts, uploads_store
    parts = await file_parts(request, field="avatar")
    if not parts:
        raise ApiError(400, "No picture", "NO_FILE")
    filename, kind, data = parts[0]
    if not (kind or "").startswith("image/"):
        raise ApiError(400, "The picture must be an image", "VALIDATION_ERROR")
    if len(data) > AVATAR_LIMIT:
        raise ApiError(400, "The picture must be at most 5 MB", "VALIDATION_ERROR")
    key = "avatar-" + secrets.token_hex(6) + "." + (kind.split("/", 1)[1] or "img")
    uploads_store(request.app["state"])[key] = {"bytes": data, "type": kind}
    row["avatar_url"] = "/uploads/" + key
    return ok({"avatar_url": row["avatar_url"]})


@routes.delete(USERS + "/{id}")
@signed_in
async def delete_user(request):
    _check(request, "users.delete")
    row = _member(request)
    if row.get("role") == "author":
        raise ApiError(403, "The owner's account cannot be deleted", "FORBIDDEN")
    if row["id"] == current_user(request).get("id"):
        raise ApiError(403, "You cannot delete your own account", "FORBIDDEN")
    users_store(request.app["state"]).remove(row)
    return ok({"id": row["id"]})


@control_routes.post("/__control/locations-reset")
async def reset_locations(request):
    """The seeded locations and phones again, as on a fresh start."""
    for name in ("locations", "location_phone_ids"):
        request.app["state"].stores.pop(name, None)
    return ok()


@control_routes.post("/__control/users-reset")
async def reset_users(request):
    """The seeded members again, as on a fresh start."""
    request.app["state"].stores.pop("company_users", None)
    return ok()
