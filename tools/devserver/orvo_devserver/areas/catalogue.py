"""The product catalogue: the product list with search and paging, and the products' pictures.

Later screens (product form, categories, tags, warehouse) extend this module; the rows live in
the "products" store so that every route sees the same list.
"""
import secrets
import struct
import zlib
from urllib.parse import unquote

from aiohttp import web

from ..core import API, ApiError, Listing, as_text, ok, read_json, requires, requires_any, search_rows
from ..seed import catalogue as seed
from ._reference import next_id, remove_row, required_name, row_of
from .files import file_parts, uploads_store

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

PRODUCTS = Listing(search=("product_name", "sku", "category_name"), equal=("category_id",),
                   flags=("is_active", "is_featured"), default_limit=25)

# A picture's colour by category.
_CATEGORY_TINTS = {1: (146, 92, 60), 2: (76, 140, 90), 3: (214, 150, 70), 4: (230, 120, 60),
                   5: (190, 70, 110), 6: (70, 110, 170)}


def products_store(state):
    return state.store("products", seed.catalogue_products)


def categories_store(state):
    return state.store("product_categories", seed.product_categories)


@routes.get(API + "/products")
@requires_any("products.view", "products.create", "products.edit", "products.delete")
async def list_products(request):
    # List rows leave out the files; the detail carries them.
    page, pagination = PRODUCTS.paginate(request, PRODUCTS.select(request, products_store(request.app["state"])))
    rows = [{k: v for k, v in r.items() if k != "media"} if isinstance(r, dict) else r for r in page]
    return ok(rows, pagination=pagination)


@routes.get(API + "/products/categories")
@requires_any("products.view", "products.create", "products.edit", "products.delete", "products.categories.manage")
async def list_categories(request):
    return ok(categories_store(request.app["state"]))


@routes.get(API + r"/products/{id:\d+}")
@requires_any("products.view", "products.create", "products.edit", "products.delete")
async def product_detail(request):
    """One product with its "media" (pictures and other files, as stored) and custom fields."""
    row = row_of(products_store(request.app["state"]), request.match_info["id"], "Product")
    return ok({**row, "media": row.get("media", [])})


@routes.delete(API + r"/products/{id:\d+}")
@requires("products.delete")
async def delete_product(request):
    rows = products_store(request.app["state"])
    remove_row(rows, row_of(rows, request.match_info["id"], "Product"))
    return ok(message="Product deleted")


# ----- product writes and their pictures -----

PRODUCT_FIELDS = ("product_name", "sku", "price", "sale_price", "currency", "stock_quantity", "stock_status",
                  "short_description", "full_description", "is_featured", "is_active", "custom_fields",
                  "category_id", "media")


def _product_fields(state, body):
    """The known keys as sent ("media" included, stored as it came); the name must not be blank."""
    row = {k: body[k] for k in PRODUCT_FIELDS if k in body}
    row["product_name"] = required_name(body, "product_name", "Product")
    if "category_id" in row:
        category = next((c for c in categories_store(state)
                         if isinstance(c, dict) and as_text(c.get("id")) == as_text(row["category_id"])), None)
        row["category_name"] = category.get("category_name") if category else None
    media = row.get("media")
    if media is not None and not isinstance(media, list):
        raise ApiError(400, "media must be a list", "VALIDATION_ERROR")
    if isinstance(media, list):
        pictures = [m for m in media if isinstance(m, dict) and m.get("media_type", "image") == "image"]
        primary = next((m for m in pictures if m.get("is_primary")), pictures[0] if pictures else None)
        row["primary_image"] = primary.get("media_url") if primary else None
    return row


@routes.post(API + "/products")
@requires("products.create")
async def create_product(request):
    state = request.app["state"]
    fields = _product_fields(state, await read_json(request))
    rows = products_store(state)
    row = {"id": next_id(rows), "sku": None, "category_id": None, "category_name": None, "price": 0,
           "sale_price": None, "currency": "AMD", "stock_quantity": 0, "stock_status": "in_stock",
           "short_description": "", "full_description": "", "is_featured": 0, "is_active": 1,
           "primary_image": None, "custom_fields": {}, "media": [], **fields}
    rows.append(row)
    return ok(row, status=201)


@routes.put(API + r"/products/{id:\d+}")
@requires("products.edit")
async def update_product(request):
    state = request.app["state"]
    fields = _product_fields(state, await read_json(request))
    row = row_of(products_store(state), request.match_info["id"], "Product")
    row.update(fields)
    return ok(row)


def _upload_name(filename):
    """A stored picture's name: a random stem and the sent name's safe letters (no folders)."""
    base = unquote(filename or "image").replace("\\", "/").rsplit("/", 1)[-1]
    safe = "".join(ch for ch in base if ch.isalnum() or ch in "._-")
    while ".." in safe:
        safe = safe.replace("..", ".")
    safe = safe.lstrip(".") or "image"
    return "up-%s-%s" % (secrets.token_hex(6), safe[-60:])


@routes.post(API + "/products/upload-media")
@requires_any("products.create", "products.edit")
async def upload_product_media(request):
    """Keeps every "files" part that is an image and answers where each is served; anything else
    is refused."""
    uploads = uploads_store(request.app["state"])
    parts = await file_parts(request)
    if any(not (kind or "").startswith("image/") for _, kind, _ in parts):
        raise ApiError(400, "Only images can be uploaded", "INVALID_FILE_TYPE")
    stored = []
    for filename, kind, data in parts:
        name = _upload_name(filename)
        uploads["products/" + name] = {"bytes": data, "type": kind}
        stored.append({"url": "/uploads/products/" + name, "name": filename, "size": len(data)})
    if not stored:
        raise ApiError(400, "No files", "NO_FILES")
    return ok(stored)


# ----- category writes and tags (the reference tables) -----

CATEGORY_FIELDS = ("category_name", "parent_id", "description", "image_url", "sort_order", "is_active")
TAG_FIELDS = ("tag_name", "color", "description", "is_active")


def tags_store(state):
    return state.store("product_tags", seed.tags)


def _category_fields(body):
    row = {k: body[k] for k in CATEGORY_FIELDS if k in body}
    row["category_name"] = required_name(body, "category_name", "Category")
    return row


def _check_parent(rows, row_id, parent):
    """A parent must exist and must not be the category itself or one of its descendants."""
    if parent is None:
        return
    by_id = {as_text(r.get("id")): r for r in rows if isinstance(r, dict)}
    seen = set()
    at = as_text(parent)
    while at and at not in seen:
        if row_id is not None and at == row_id:
            raise ApiError(400, "A category cannot be its own parent or sit under its own sub-category",
                           "INVALID_PARENT")
        seen.add(at)
        above = by_id.get(at)
        if above is None:
            if at == as_text(parent):
                raise ApiError(400, "Parent category not found", "INVALID_PARENT")
            return
        at = as_text(above.get("parent_id"))


@routes.post(API + "/products/categories")
@requires("products.categories.manage")
async def create_category(request):
    fields = _category_fields(await read_json(request))
    rows = categories_store(request.app["state"])
    _check_parent(rows, None, fields.get("parent_id"))
    row = {"id": next_id(rows), "parent_id": None, "description": "", "image_url": None, "sort_order": 0,
           "is_active": True, **fields, "products_count": 0}
    rows.append(row)
    return ok(row, status=201)


@routes.put(API + "/products/categories/{id}")
@requires("products.categories.manage")
async def update_category(request):
    fields = _category_fields(await read_json(request))
    rows = categories_store(request.app["state"])
    row = row_of(rows, request.match_info["id"], "Category")
    _check_parent(rows, as_text(row.get("id")), fields.get("parent_id"))
    row.update(fields)
    return ok(row)


@routes.delete(API + "/products/categories/{id}")
@requires("products.categories.manage")
async def delete_category(request):
    rows = categories_store(request.app["state"])
    row = row_of(rows, request.match_info["id"], "Category")
    remove_row(rows, row)
    # Its products and sub-categories lose it, as the service does.
    for other in rows:
        if isinstance(other, dict) and as_text(other.get("parent_id")) == as_text(row.get("id")):
            other["parent_id"] = None
    for product in products_store(request.app["state"]):
        if isinstance(product, dict) and as_text(product.get("category_id")) == as_text(row.get("id")):
            product["category_id"] = None
            product["category_name"] = None
    return ok(message="Category deleted")


def _tag_fields(rows, body, row_id=None):
    row = {k: body[k] for k in TAG_FIELDS if k in body}
    name = required_name(body, "tag_name", "Tag")
    for other in rows:
        if (isinstance(other, dict) and as_text(other.get("id")) != row_id
                and as_text(other.get("tag_name")).strip().lower() == name.lower()):
            raise ApiError(409, "A tag with this name already exists", "DUPLICATE")
    row["tag_name"] = name
    row["tag_slug"] = seed.slug_of(name)
    return row


@routes.get(API + "/tags")
@requires("products.tags.manage")
async def list_tags(request):
    rows = search_rows(tags_store(request.app["state"]), request, ("tag_name", "tag_slug", "description"))
    return ok(rows)


@routes.post(API + "/tags")
@requires("products.tags.manage")
async def create_tag(request):
    rows = tags_store(request.app["state"])
    fields = _tag_fields(rows, await read_json(request))
    row = {"id": next_id(rows), "color": "#3B82F6", "description": "", "is_active": True, **fields, "usage_count": 0}
    rows.append(row)
    return ok(row, status=201)


@routes.put(API + "/tags/{id}")
@requires("products.tags.manage")
async def update_tag(request):
    rows = tags_store(request.app["state"])
    row = row_of(rows, request.match_info["id"], "Tag")
    row.update(_tag_fields(rows, await read_json(request), as_text(row.get("id"))))
    return ok(row)


@routes.delete(API + "/tags/{id}")
@requires("products.tags.manage")
async def delete_tag(request):
    rows = tags_store(request.app["state"])
    remove_row(rows, row_of(rows, request.match_info["id"], "Tag"))
    return ok(message="Tag deleted")


@control_routes.post("/__control/reference-reset")
async def reset_reference_tables(request):
    """The seeded contact statuses, lead sources, categories and tags again, as on a fresh start."""
    for name in ("contact_statuses", "lead_sources", "product_categories", "product_tags"):
        request.app["state"].stores.pop(name, None)
    return ok()


@control_routes.post("/__control/products-reset")
async def reset_products(request):
    """The seeded products again, as on a fresh start."""
    request.app["state"].stores.pop("products", None)
    return ok()


@routes.get("/uploads/products/{name}")
async def picture(request):
    uploaded = uploads_store(request.app["state"]).get("products/" + request.match_info["name"])
    if uploaded is not None:
        return web.Response(body=uploaded["bytes"], content_type=uploaded["type"])
    stem = request.match_info["name"].rsplit(".", 1)[0]
    if not stem.isdigit():
        raise web.HTTPNotFound()
    product_id = int(stem)
    row = next((r for r in products_store(request.app["state"]) if r["id"] == product_id), None)
    if row is None:
        raise web.HTTPNotFound()
    return web.Response(body=product_picture(product_id, row.get("category_id")), content_type="image/png")


def _png(width, height, pixel):
    """A small RGB PNG whose colour at (x, y) is pixel(x, y)."""
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def product_picture(product_id, category_id, size=96):
    """A soft diagonal gradient in the category's colour with a lighter disc: a stand-in photo."""
    r, g, b = _CATEGORY_TINTS.get(category_id, (120, 120, 120))
    shade = (product_id * 37) % 40
    cx, cy, radius = size * 0.62, size * 0.42, size * 0.24

    def pixel(x, y):
        t = (x + y) / (2.0 * size)
        base = [int(c * (0.75 + 0.45 * t)) + shade for c in (r, g, b)]
        if (x - cx) ** 2 + (y - cy) ** 2 < radius ** 2:
            base = [c + 70 for c in base]
        return [max(0, min(255, c)) for c in base]
    return _png(size, size, pixel)
