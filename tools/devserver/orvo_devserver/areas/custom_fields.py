"""Custom-field definitions: the active ones a form reads, every one for the settings screens,
and their creation, change and deletion (these need "company.edit")."""
from aiohttp import web

from ..core import API, ApiError, ok, read_json, requires, signed_in
from ..seed import custom_fields as seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

# What a client may set; the id and the entity type of a stored definition never change.
_FIELDS = ("field_name", "field_label", "field_type", "options", "default_value", "placeholder",
           "is_required", "is_unique", "is_searchable", "show_in_list", "is_readonly", "sort_order",
           "is_active")
_ENTITY_TYPES = ("customer", "lead", "product")


def custom_fields_store(state):
    return state.store("custom_fields", seed.definitions)


def _is_active(row):
    value = row.get("is_active", True)
    if value is None:
        return True
    if isinstance(value, str):
        return value.strip().lower() not in ("", "0", "false", "no")
    return bool(value)


def _of_type(request):
    entity_type = request.query.get("entity_type", "")
    if entity_type not in _ENTITY_TYPES:
        raise ApiError(400, "Unknown entity type", "BAD_REQUEST")
    return [r for r in custom_fields_store(request.app["state"]) if r.get("entity_type") == entity_type]


def _find(request):
    ident = request.match_info["id"]
    if not ident.isdigit():
        raise ApiError(404, "Field not found", "NOT_FOUND")
    row = next((r for r in custom_fields_store(request.app["state"]) if r["id"] == int(ident)), None)
    if row is None:
        raise ApiError(404, "Field not found", "NOT_FOUND")
    return row


def _check_name_free(rows, entity_type, name, ident=None):
    if any(r.get("entity_type") == entity_type and r.get("field_name") == name and r["id"] != ident
           for r in rows):
        raise ApiError(409, "A field with this name already exists", "DUPLICATE")


@routes.get(API + "/custom-fields")
@signed_in
async def list_active(request):
    return ok([r for r in _of_type(request) if _is_active(r)])


@routes.get(API + "/custom-fields/all")
@signed_in
async def list_all(request):
    return ok(_of_type(request))


@routes.post(API + "/custom-fields")
@requires("company.edit")
async def create(request):
    body = await read_json(request)
    entity_type = body.get("entity_type")
    name = body.get("field_name")
    if entity_type not in _ENTITY_TYPES:
        raise ApiError(400, "Unknown entity type", "BAD_REQUEST")
    if not isinstance(name, str) or not name.strip() or not str(body.get("field_label") or "").strip():
        raise ApiError(400, "Field name and label are required", "VALIDATION_ERROR")
    rows = custom_fields_store(request.app["state"])
    _check_name_free(rows, entity_type, name)
    row = {k: body[k] for k in _FIELDS if k in body}
    row.setdefault("is_active", True)
    row.update({"id": max([r["id"] for r in rows] + [0]) + 1, "entity_type": entity_type})
    rows.append(row)
    return ok(row, status=201)


@routes.put(API + "/custom-fields/{id}")
@requires("company.edit")
async def update(request):
    body = await read_json(request)
    row = _find(request)
    if "field_name" in body:
        _check_name_free(custom_fields_store(request.app["state"]), row.get("entity_type"),
                         body["field_name"], row["id"])
    row.update({k: body[k] for k in _FIELDS if k in body})
    return ok(row)


@routes.delete(API + "/custom-fields/{id}")
@requires("company.edit")
async def delete(request):
    row = _find(request)
    custom_fields_store(request.app["state"]).remove(row)
    return ok({"id": row["id"]})


@control_routes.post("/__control/custom-fields-reset")
async def reset_definitions(request):
    """The seeded definitions again, as on a fresh start."""
    request.app["state"].stores.pop("custom_fields", None)
    return ok()
