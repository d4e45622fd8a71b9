"""Roles: the company's roles, the templates they can start from, and the permission catalogue.

Members hold a role by "company_role_id" in the users store (areas/company.py). A non-author
who holds a role has that role's permissions: here, and in the bootstrap record, so a saved role
changes what the app allows at the next start. An account without a role keeps its own list.
"""
import re

from aiohttp import web

from ..core import API, ApiError, current_user, ok, read_json, signed_in
from ..seed import roles as seed
from .stores import held_role, permissions_of, role_keys_by_id, roles_store, users_store

routes = web.RouteTableDef()

_KEY = re.compile(r"^[a-z0-9_]+$")


def _role(state, role_id):
    for row in roles_store(state):
        if row["id"] == role_id:
            return row
    raise ApiError(404, "Role not found", "NOT_FOUND")


def _check(request, *permissions):
    user = current_user(request)
    held = permissions_of(request.app["state"], user)
    if not any(p in held for p in permissions):
        raise ApiError(403, "You do not have permission to do this", "FORBIDDEN")
    return user, held


def _holders(state, role_id):
    return sum(1 for m in users_store(state) if m.get("company_role_id") == role_id)


def _row(state, role):
    """A role as the list sends it; the old-shape role under its older keys."""
    names = ("name", "user_count", "permission_count") if role.get("old_shape") else \
        ("role_name", "users_count", "permissions_count")
    row = {"id": role["id"], names[0]: role.get("role_name", role.get("name", "")), "role_key": role["role_key"]}
    if "template_name" in role:
        row["template_name"] = role["template_name"]
    row[names[1]] = _holders(state, role["id"])
    row[names[2]] = len(role["permission_ids"])
    row["created_at"] = role.get("created_at")
    row["created_by_name"] = role.get("created_by_name", "")
    return row


@routes.get(API + "/roles")
@signed_in
async def list_roles(request):
    _check(request, "roles.view", "users.view", "users.create", "users.edit")
    state = request.app["state"]
    return ok([_row(state, r) for r in roles_store(state)])


def _permission_entries(ids):
    names = seed.permission_names()
    return [{"id": i, "permission_name": names[i][0], "permission_name_hy": names[i][1]} for i in ids if i in names]


@routes.get(API + "/roles/permissions")
@signed_in
async def permission_catalogue(request):
    _check(request, "roles.view")
    return ok(seed.catalogue())


@routes.get(API + "/roles/templates")
@signed_in
async def list_templates(request):
    _check(request, "roles.view")
    return ok([{k: v for k, v in t.items() if k != "permission_ids"} for t in seed.templates()])


@routes.get(API + r"/roles/templates/{id:\d+}/permissions")
@signed_in
async def template_permissions(request):
    _check(request, "roles.view")
    for template in seed.templates():
        if template["id"] == int(request.match_info["id"]):
            return ok(_permission_entries(template["permission_ids"]))
    raise ApiError(404, "Template not found", "NOT_FOUND")


@routes.get(API + r"/roles/{id:\d+}")
@signed_in
async def role_detail(request):
    _check(request, "roles.view")
    state = request.app["state"]
    role = _role(state, int(request.match_info["id"]))
    if role.get("broken_detail"):
        raise ApiError(500, "The role could not be read", "SERVER_ERROR")
    detail = _row(state, role)
    detail["description"] = role.get("description", "")
    detail["permissions"] = _permission_entries(role["permission_ids"])
    return ok(detail)


def _fields(body, creating):
    name = str(body.get("role_name") or "").strip()
    if not name:
        raise ApiError(400, "The role name is required", "VALIDATION_ERROR")
    fields = {"role_name": name, "description": str(body.get("description") or "").strip()}
    ids = body.get("permission_ids", [])
    if not isinstance(ids, list) or not all(isinstance(i, int) and not isinstance(i, bool) for i in ids):
        raise ApiError(400, "permission_ids must be a list of ids", "VALIDATION_ERROR")
    known = role_keys_by_id()
    fields["permission_ids"] = [i for i in dict.fromkeys(ids) if i in known]
    if creating:
        key = str(body.get("role_key") or "")
        if not _KEY.match(key):
            raise ApiError(400, "The role key may hold only Latin letters, digits and underscores", "VALIDATION_ERROR")
        fields["role_key"] = key
    return fields


def _check_grants(user, held, before, after):
    """A non-author may not give a role a permission they do not hold themselves."""
    if user.get("role") == "author":
        return
    keys = role_keys_by_id()
    for permission_id in after:
        if permission_id not in before and keys[permission_id] not in held:
            raise ApiError(403, "You cannot grant a permission you do not hold: %s" % keys[permission_id], "FORBIDDEN")


def _check_not_own(state, user, role):
    if user.get("role") != "author" and held_role(state, user) is role:
        raise ApiError(403, "You cannot change the role you hold", "FORBIDDEN")


@routes.post(API + "/roles")
@signed_in
async def create_role(request):
    user, held = _check(request, "roles.create")
    state = request.app["state"]
    body = await read_json(request)
    fields = _fields(body, creating=True)
    rows = roles_store(state)
    if any(r["role_key"] == fields["role_key"] for r in rows):
        raise ApiError(409, "A role with this key already exists", "CONFLICT")
    _check_grants(user, held, [], fields["permission_ids"])
    template = next((t for t in seed.templates() if t.get("template_key") == body.get("template_key")), None)
    role = {"id": max([r["id"] for r in rows] + [0]) + 1, **fields,
            "created_at": "2026-12-19T09:00:00Z",
            "created_by_name": " ".join(p for p in (user.get("first_name"), user.get("last_name")) if p)}
    if template:
        role["template_name"] = template.get("role_name", "")
        role["template_key"] = template["template_key"]
    rows.append(role)
    return ok(_row(state, role), status=201)


@routes.put(API + r"/roles/{id:\d+}")
@signed_in
async def update_role(request):
    user, held = _check(request, "roles.edit")
    state = request.app["state"]
    role = _role(state, int(request.match_info["id"]))
    _check_not_own(state, user, role)
    fields = _fields(await read_json(request), creating=False)
    _check_grants(user, held, role["permission_ids"], fields["permission_ids"])
    if role.get("old_shape"):
        role["name"] = fields.pop("role_name")
    role.update(fields)
    return ok(_row(state, role))


@routes.delete(API + r"/roles/{id:\d+}")
@signed_in
async def delete_role(request):
    user, _ = _check(request, "roles.delete")
    state = request.app["state"]
    role = _role(state, int(request.match_info["id"]))
    _check_not_own(state, user, role)
    if role.get("is_system"):
        raise ApiError(409, "The system role cannot be deleted", "CONFLICT")
    holders = _holders(state, role["id"])
    if holders:
        raise ApiError(409, "Users still hold this role; give them another role first", "CONFLICT")
    roles_store(state).remove(role)
    return ok()
