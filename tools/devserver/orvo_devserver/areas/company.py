"""The company's shared records: locations with their phones, and users, read by the forms that
choose them; the locations page creates, edits and deletes locations and their phones.
The company-administration screens extend this module."""
from aiohttp import web

from ..core import API, ApiError, ok, read_json, requires, signed_in
from ..seed import company as seed
from ._reference import next_id, row_of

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


def users_store(state):
    return state.store("company_users", lambda: seed.users(state.users))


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


@routes.get(API + "/users")
@signed_in
async def list_users(request):
    return ok(users_store(request.app["state"]))


@control_routes.post("/__control/locations-reset")
async def reset_locations(request):
    """The seeded locations and phones again, as on a fresh start."""
    for name in ("locations", "location_phone_ids"):
        request.app["state"].stores.pop(name, None)
    return ok()
