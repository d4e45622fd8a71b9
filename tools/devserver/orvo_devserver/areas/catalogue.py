"""The product catalogue: the product list with search and paging, and the products' pictures.

Later screens (product form, categories, tags, warehouse) extend this module; the rows live in
the "products" store so that every route sees the same list.
"""
import struct
import zlib

from aiohttp import web

from ..core import API, Listing, ok, requires_any
from ..seed import catalogue as seed

routes = web.RouteTableDef()

PRODUCTS = Listing(search=("product_name", "sku", "category_name"), default_limit=25)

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
    return PRODUCTS.answer(request, products_store(request.app["state"]))


@routes.get(API + "/products/categories")
@requires_any("products.view", "products.create", "products.edit", "products.delete", "products.categories.manage")
async def list_categories(request):
    return ok(categories_store(request.app["state"]))


@routes.get("/uploads/products/{name}")
async def picture(request):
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
