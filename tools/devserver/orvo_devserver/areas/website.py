"""The website builder: the company's pages (list, detail, create with the new id at the top level
of the answer, update, delete), the previous version of each page with its restore, the domain
record and the global style shared by all pages. Pages are stored as sent and never rendered or
run. Other areas reach the stored pages through `pages_of(state)`."""
import copy
import re
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, ApiError, current_user, ok, read_json, requires, requires_any
from ..seed import website as seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

PAGES = API + "/website/pages"
VIEW_ANY = ("pages.view", "pages.create", "pages.edit", "pages.delete")
PAGE_KEYS = ("title", "slug", "meta_description", "meta_keywords", "html_code", "css_code", "js_code",
             "is_home", "is_published", "product_settings", "ai_prompt", "ai_media_summary")
SLUG = re.compile(r"^[a-z0-9-]+$", re.IGNORECASE)
HOST = re.compile(r"^(?=.{1,253}$)([a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\.)+[a-z]{2,63}$", re.IGNORECASE)
CONTEXT = re.compile(r"^[a-z0-9][a-z0-9_-]{0,62}$", re.IGNORECASE)


def pages_of(state):
    """The stored pages, a list of records in the order the list answers them (shared with the
    template import and the AI page jobs, which add and change pages in place)."""
    return state.store("website_pages", seed.pages)


def history_of(state):
    """The previous version of each page by page id: {"saved_at", "saved_by_…", "page": record}."""
    return state.store("website_history", seed.history)


def _domain(state):
    return state.store("website_domain", lambda: [seed.domain()])


def _style(state):
    return state.store("website_style", seed.style)


def _now():
    return datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def _find(request):
    number = int(request.match_info["id"])
    row = next((p for p in pages_of(request.app["state"]) if p["id"] == number), None)
    if row is None:
        raise ApiError(404, "Page not found", "NOT_FOUND")
    return row


def _fields(body):
    """The page fields of a create or update body, checked as the service checks them."""
    title = str(body.get("title") or "").strip()
    slug = str(body.get("slug") or "").strip()
    if not title:
        raise ApiError(400, "Title is required", "VALIDATION_ERROR")
    if not slug or not SLUG.match(slug):
        raise ApiError(400, "Slug can only contain letters, numbers and hyphens", "VALIDATION_ERROR")
    settings = body.get("product_settings")
    if settings is not None and not isinstance(settings, (dict, str)):
        raise ApiError(400, "product_settings must be an object", "VALIDATION_ERROR")
    fields = {k: body[k] for k in PAGE_KEYS if k in body}
    fields.update(title=title, slug=slug.lower())
    for flag in ("is_home", "is_published"):
        fields[flag] = bool(fields.get(flag, False))
    return fields


def _check_slug_free(state, slug, own_id=None):
    if any(p["slug"] == slug and p["id"] != own_id for p in pages_of(state)):
        raise ApiError(409, "A page with this slug already exists", "DUPLICATE_SLUG")


def _one_home(state, row):
    if row.get("is_home"):
        for p in pages_of(state):
            if p is not row:
                p["is_home"] = False


def _listed(row):
    return {k: v for k, v in row.items() if k not in ("html_code", "css_code", "js_code")}


@routes.get(PAGES)
@requires_any(*VIEW_ANY)
async def list_pages(request):
    return ok([_listed(p) for p in pages_of(request.app["state"])])


@routes.get(PAGES + r"/{id:\d+}")
@requires_any(*VIEW_ANY)
async def get_page(request):
    return ok(_find(request))


@routes.post(PAGES)
@requires("pages.create")
async def create_page(request):
    state = request.app["state"]
    fields = _fields(await read_json(request))
    _check_slug_free(state, fields["slug"])
    rows = pages_of(state)
    now = _now()
    row = {"id": max((p["id"] for p in rows), default=0) + 1, "meta_description": "", "meta_keywords": "",
           "html_code": "", "css_code": "", "js_code": "", "product_settings": None}
    row.update(fields, created_at=now, updated_at=now)
    rows.append(row)
    _one_home(state, row)
    # The service answers the new id beside "data", at the top level.
    return ok(row, status=201, id=row["id"])


@routes.put(PAGES + r"/{id:\d+}")
@requires("pages.edit")
async def update_page(request):
    state = request.app["state"]
    row = _find(request)
    fields = _fields(await read_json(request))
    _check_slug_free(state, fields["slug"], row["id"])
    user = current_user(request)
    history_of(state)[row["id"]] = {"saved_at": _now(), "saved_by_first_name": user.get("first_name", ""),
                                    "saved_by_last_name": user.get("last_name", ""),
                                    "page": {k: copy.deepcopy(v) for k, v in row.items()
                                             if k not in ("id", "created_at", "updated_at")}}
    row.update(fields, updated_at=_now())
    _one_home(state, row)
    return ok(row)


@routes.delete(PAGES + r"/{id:\d+}")
@requires("pages.delete")
async def delete_page(request):
    state = request.app["state"]
    row = _find(request)
    pages_of(state).remove(row)
    history_of(state).pop(row["id"], None)
    return ok()


@routes.get(PAGES + r"/{id:\d+}/history")
@requires_any(*VIEW_ANY)
async def page_history(request):
    row = _find(request)
    kept = history_of(request.app["state"]).get(row["id"])
    if kept is None:
        return ok()
    return ok({k: v for k, v in kept.items() if k != "page"})


@routes.post(PAGES + r"/{id:\d+}/history/restore")
@requires("pages.edit")
async def restore_page(request):
    state = request.app["state"]
    row = _find(request)
    kept = history_of(state).get(row["id"])
    if kept is None:
        raise ApiError(404, "No previous version", "NOT_FOUND")
    previous = copy.deepcopy(kept["page"])
    # The version replaced by the restore becomes the previous one, so a restore can be undone.
    user = current_user(request)
    history_of(state)[row["id"]] = {"saved_at": _now(), "saved_by_first_name": user.get("first_name", ""),
                                    "saved_by_last_name": user.get("last_name", ""),
                                    "page": {k: copy.deepcopy(v) for k, v in row.items()
                                             if k not in ("id", "created_at", "updated_at")}}
    for key in PAGE_KEYS:
        row.pop(key, None)
    row.update(previous, updated_at=_now())
    _one_home(state, row)
    return ok(row)


@routes.get(API + "/website/domain")
@requires_any(*VIEW_ANY)
async def get_domain(request):
    kept = _domain(request.app["state"])
    return ok(kept[0] if kept else None)


@routes.put(API + "/website/domain")
@requires("pages.edit")
async def put_domain(request):
    body = await read_json(request)
    name = str(body.get("domain_name") or "").strip()
    context = str(body.get("context_name") or "").strip()
    if name and not HOST.match(name):
        raise ApiError(400, "Invalid domain name", "VALIDATION_ERROR")
    if context and not CONTEXT.match(context):
        raise ApiError(400, "Context name can only contain letters, numbers, hyphens and underscores",
                       "VALIDATION_ERROR")
    record = {"domain_name": name, "context_name": context, "is_active": bool(body.get("is_active"))}
    kept = _domain(request.app["state"])
    kept[:] = [record]
    return ok(record)


@routes.get(API + "/website/style")
@requires_any(*VIEW_ANY)
async def get_style(request):
    return ok(_style(request.app["state"]))


@routes.put(API + "/website/style")
@requires("pages.edit")
async def put_style(request):
    body = await read_json(request)
    style = _style(request.app["state"])
    for key in ("fonts_import", "variables", "css_code"):
        style[key] = str(body.get(key) or "")
    return ok(style)


@control_routes.post("/__control/website-reset")
async def website_reset(request):
    """The seeded pages, history, domain and style again."""
    state = request.app["state"]
    for name in ("website_pages", "website_history", "website_domain", "website_style"):
        state.stores.pop(name, None)
    return ok()


@control_routes.post("/__control/website-no-domain")
async def website_no_domain(request):
    """The company has no domain record: GET "/website/domain" answers without "data"."""
    _domain(request.app["state"]).clear()
    return ok()
