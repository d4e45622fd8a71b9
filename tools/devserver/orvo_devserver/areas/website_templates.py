"""The website template catalogue: its categories, the templates, one template's pages, and the
import of a template into the company's site (recorded with its "clear_existing", which needs the
right to delete pages when true). Public pictures outside the interface: each template's
screenshot ("/website-templates/<category>/<id>/preview.jpg") and the tile pictures its
"preview_image" names; the pictures of `seed.MISSING_PICTURES` answer 404. Category and template
keys arrive percent-decoded, so keys with blanks or "?" work."""
import functools
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, ApiError, can, current_user, ok, read_json, requires, requires_any
from ..seed import website_templates as seed
from .catalogue import _png
from .website import pages_of

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

TEMPLATES = API + "/website/templates"
VIEW_ANY = ("pages.view", "pages.create", "pages.edit", "pages.delete")
PUBLIC = "/website-templates/{category}/{id}"


def templates_store(state):
    return state.store("website_templates", seed.templates)


def imports_store(state):
    """Every import asked for: {"category", "id", "clear_existing", "user_id"}, oldest first."""
    return state.store("website_template_imports", list)


def _find(request):
    category, id_ = request.match_info["category"], request.match_info["id"]
    row = next((t for t in templates_store(request.app["state"]) if t["category"] == category and t["id"] == id_),
               None)
    if row is None:
        raise ApiError(404, "Template not found", "NOT_FOUND")
    return row


def _summary(row):
    return {k: v for k, v in row.items() if k != "pages"}


@routes.get(TEMPLATES + "/categories")
@requires_any(*VIEW_ANY)
async def list_categories(request):
    return ok(seed.categories())


@routes.get(TEMPLATES)
@requires_any(*VIEW_ANY)
async def list_templates(request):
    return ok([_summary(t) for t in templates_store(request.app["state"])])


@routes.get(TEMPLATES + "/{category}/{id}")
@requires_any(*VIEW_ANY)
async def template_detail(request):
    row = _find(request)
    detail = {k: v for k, v in row.items() if k.startswith("name_")}
    detail["pages"] = row["pages"]
    return ok(detail)


@routes.post(TEMPLATES + "/{category}/{id}/import")
@requires("pages.create")
async def import_template(request):
    row = _find(request)
    body = await read_json(request)
    clear = body.get("clear_existing")
    if not isinstance(clear, bool):
        raise ApiError(422, "clear_existing must be true or false", "VALIDATION_ERROR")
    user = current_user(request)
    if clear and not can(user, "pages.delete"):
        raise ApiError(403, "You may not delete pages", "FORBIDDEN")
    state = request.app["state"]
    imports_store(state).append(
        {"category": row["category"], "id": row["id"], "clear_existing": clear, "user_id": user["id"]})
    _add_pages(state, row, clear)
    return ok({"imported_pages": len(row["pages"])})


def _add_pages(state, template, clear):
    """The template's pages join the site's (in place of them with `clear`), unpublished, each
    under a slug of its own; the template's home page stays home only when the site has none."""
    pages = pages_of(state)
    if clear:
        pages.clear()
    now = datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    has_home = any(p.get("is_home") for p in pages)
    for page in template["pages"]:
        taken = {p["slug"] for p in pages}
        slug, n = page["slug"], 2
        while slug in taken:
            slug, n = "%s-%d" % (page["slug"], n), n + 1
        title = page.get("title_en") or slug
        home = bool(page.get("is_home")) and not has_home
        has_home = has_home or home
        pages.append({"id": max((p["id"] for p in pages), default=0) + 1, "title": title, "slug": slug,
                      "is_home": home, "is_published": False, "meta_description": "", "meta_keywords": "",
                      "html_code": "<section><h1>%s</h1></section>" % title, "css_code": "", "js_code": "",
                      "product_settings": None, "created_at": now, "updated_at": now})


def _tint(colour):
    text = colour.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


@functools.lru_cache(maxsize=32)
def _thumb_picture(colour):
    """A banner in the template's colour fading to white, with a lighter band: a stand-in tile."""
    r, g, b = _tint(colour)
    width, height = 240, 100

    def pixel(x, y):
        t = x / width * 0.5
        base = [int(c + (255 - c) * t) for c in (r, g, b)]
        if 38 <= y <= 52 and 24 <= x <= 150:
            base = [255, 255, 255]
        return base
    return _png(width, height, pixel)


@functools.lru_cache(maxsize=32)
def _screenshot(colour):
    """A tall page: a coloured header, a hero block, then grey rows of content on white."""
    r, g, b = _tint(colour)
    width, height = 320, 560

    def pixel(x, y):
        if y < 36:
            return [r, g, b]
        if 56 <= y < 176 and 16 <= x < width - 16:
            return [int(c + (255 - c) * 0.6) for c in (r, g, b)]
        if y >= 196 and (y - 196) % 40 < 14 and 16 <= x < width - 16 - ((y // 40) % 3) * 40:
            return [222, 226, 232]
        return [255, 255, 255]
    return _png(width, height, pixel)


def _picture(request, make):
    """The picture `make(colour)` draws for the template of the address; 404 for an unknown one
    and for those whose pictures are missing."""
    try:
        row = _find(request)
    except ApiError:
        raise web.HTTPNotFound()
    if (row["category"], row["id"]) in seed.MISSING_PICTURES:
        raise web.HTTPNotFound()
    return web.Response(body=make(row["preview_color"]), content_type="image/png")


@routes.get(PUBLIC + "/preview.jpg")
async def screenshot(request):
    return _picture(request, _screenshot)


@routes.get(PUBLIC + "/thumb.png")
async def thumb(request):
    return _picture(request, _thumb_picture)


@control_routes.post("/__control/website-templates-imports")
async def imports(request):
    """The imports asked for since the last reset, oldest first."""
    return ok(imports_store(request.app["state"]))


@control_routes.post("/__control/website-templates-reset")
async def reset(request):
    state = request.app["state"]
    state.stores["website_templates"] = seed.templates()
    state.stores["website_template_imports"] = []
    return ok()
