"""The product catalogue: categories and products."""
import random
from datetime import timedelta

from .common import BASE_TIME, iso, money

_CATEGORIES = [(1, "Coffee"), (2, "Tea"), (3, "Sweets"), (4, "Dried fruit"), (5, "Gift sets"), (6, "Equipment")]
_PRODUCTS = [
    (1, "Armenian coffee 250 g", 2400), (1, "Espresso beans 1 kg", 9800), (1, "Ground coffee Arabica 500 g", 5200),
    (2, "Thyme herbal tea", 1900), (2, "Black tea Ceylon 100 g", 1500), (2, "Green tea Sencha", 2700),
    (3, "Gata sweet bread", 1800), (3, "Sujukh walnut sweet", 3500), (3, "Baklava box 500 g", 6500),
    (4, "Dried apricots 1 kg", 5600), (4, "Dried plums 500 g", 3200), (4, "Fruit lavash mix", 2900),
    (5, "New Year gift box", 18500), (5, "Corporate gift set", 32000), (5, "Tea ceremony set", 14500),
    (6, "Coffee grinder manual", 12500), (6, "Jazve copper pot", 7800), (6, "Espresso machine compact", 189000),
]


# Sub-categories (id, name, parent id): a tree three levels deep under Coffee, none with products.
_SUBCATEGORIES = [(7, "Beans", 1), (8, "Single origin", 7), (9, "Ethiopia", 8), (10, "Herbal blends", 2)]
_CATEGORY_NOTES = {1: "Beans, ground coffee and capsules", 3: "Armenian sweets from local bakeries",
                   5: "Boxed sets for holidays and companies"}


def product_categories():
    """The categories as the service sends them: the products' six with their counts, then a tree
    of sub-categories; one picture on the stand-in, one on another host, one inactive row and one
    id sent as text."""
    rows = [{"id": cid, "category_name": name, "parent_id": None, "description": _CATEGORY_NOTES.get(cid, ""),
             "image_url": None, "sort_order": cid, "is_active": True,
             "products_count": sum(1 for p in _PRODUCTS if p[0] == cid)}
            for cid, name in _CATEGORIES]
    rows[0]["image_url"] = "/uploads/products/1.jpg"
    rows[4]["image_url"] = "https://images.orvo-demo.example/categories/gift-sets.jpg"
    rows[5]["is_active"] = False
    for cid, name, parent in _SUBCATEGORIES:
        rows.append({"id": cid, "category_name": name, "parent_id": parent, "description": "", "image_url": None,
                     "sort_order": 0, "is_active": True, "products_count": 0})
    rows[-1]["id"] = "10"
    rows[-1]["parent_id"] = "2"
    return rows


_TAGS = [("Bestseller", "#EF4444", 14, "Top sellers of the season"), ("New", "#22c55e", 6, ""),
         ("Organic", "#22C55E", 9, "Certified organic produce"), ("Gift idea", "#ec4899", 5, ""),
         ("Seasonal", "autumn", 3, "Only in autumn and winter"), ("Discontinued", "#6B7280", 0, "")]


def slug_of(name):
    """The tag's address name: lower-case letters and digits joined by single hyphens."""
    out, dash = [], False
    for ch in name.lower():
        if ch.isalnum():
            out.append(ch)
            dash = False
        elif out and not dash:
            out.append("-")
            dash = True
    return "".join(out).strip("-")


def tags():
    """Product tags: lower-case and invalid colours, one without colour, one inactive."""
    rows = [{"id": i + 1, "tag_name": name, "tag_slug": slug_of(name), "description": note, "color": color,
             "usage_count": used, "is_active": True} for i, (name, color, used, note) in enumerate(_TAGS)]
    rows[5]["is_active"] = False
    rows[5]["tag_slug"] = ""
    del rows[2]["color"]
    return rows


# The products of the served catalogue: more than one page of 200, the most a choice list asks for
# at once, so that the later pages are loaded too.
CATALOGUE_COUNT = 230


def products(count=None, seed=2):
    """The catalogue; `count` beyond the base list repeats it in new sizes."""
    rnd = random.Random(seed)
    count = len(_PRODUCTS) if count is None else count
    categories = dict(_CATEGORIES)
    rows = []
    for i in range(count):
        category_id, name, price = _PRODUCTS[i % len(_PRODUCTS)]
        if i >= len(_PRODUCTS):
            name = "%s (batch %d)" % (name, i // len(_PRODUCTS) + 1)
        on_sale = rnd.random() < 0.25
        stock = rnd.choice([0, 3, 12, 40, 150, 600])
        rows.append({
            "id": i + 1,
            "product_name": name,
            "sku": "ORV-%03d-%04d" % (category_id, i + 1),
            "category_id": category_id,
            "category_name": categories[category_id],
            "short_description": "%s, packed in Yerevan." % name,
            "full_description": None if rnd.random() < 0.3 else
            "<p>%s.</p><p>Shelf life 12 months. Store in a dry place.</p>" % name,
            "price": money(price),
            "sale_price": money(price * 0.9) if on_sale else None,
            "currency": "AMD",
            "stock_quantity": stock,
            "stock_status": "out_of_stock" if stock == 0 else ("low_stock" if stock < 10 else "in_stock"),
            "is_featured": 1 if rnd.random() < 0.2 else 0,
            "is_active": 1 if rnd.random() < 0.9 else 0,
            "primary_image": "/uploads/products/%d.jpg" % (i + 1) if rnd.random() < 0.8 else None,
            "custom_fields": {"origin": rnd.choice(["Armenia", "Brazil", "Sri Lanka", "Iran"])},
            "created_at": iso(BASE_TIME - timedelta(days=rnd.randrange(30, 900))),
        })
    return rows


# Names a spreadsheet export must keep whole: quotes, commas, a leading "=" (read as a formula).
_AWKWARD_NAMES = ['Hamper "Morning", coffee and sweets', "=Equal parts blend 1 kg", 'Mug "Yerevan 2800"',
                  "Spices, dried herbs, salt"]


def _media_of(row):
    """The product's stored files: its picture first (primary), a second picture, one on another
    host on every fifth product, and a PDF leaflet on every third; the list shows none of them."""
    if not row["primary_image"]:
        return []
    product_id = row["id"]
    media = [{"id": product_id * 10 + 1, "media_type": "image", "media_url": row["primary_image"],
              "thumbnail_url": row["primary_image"], "is_primary": True, "sort_order": 0},
             {"id": product_id * 10 + 2, "media_type": "image",
              "media_url": "/uploads/products/%d.jpg" % (product_id % len(_PRODUCTS) + len(_PRODUCTS) + 1),
              "is_primary": False, "sort_order": 1}]
    if product_id % 5 == 1:
        media.append({"id": product_id * 10 + 3, "media_url": "https://images.orvo-demo.example/products/%d.jpg"
                      % product_id, "is_primary": False, "sort_order": 2})
    if product_id % 3 == 1:
        media.append({"id": product_id * 10 + 4, "media_type": "document",
                      "media_url": "/uploads/products/%d-leaflet.pdf" % product_id, "is_primary": False,
                      "sort_order": len(media)})
    return media


def catalogue_products(count=CATALOGUE_COUNT):
    """The served catalogue: the base list, then wholesale lots named apart from it, so that a
    search for a base product still finds that product alone; a few lots carry awkward names."""
    rows = products(count)
    for row in rows[len(_PRODUCTS):]:
        row["product_name"] = "Wholesale lot %03d" % row["id"]
        row["short_description"] = "%s, packed in Yerevan." % row["product_name"]
        if row["full_description"]:
            row["full_description"] = "<p>%s.</p>" % row["product_name"]
    for row, name in zip(rows[len(_PRODUCTS):], _AWKWARD_NAMES):
        row["product_name"] = name
    for row in rows:
        row["media"] = _media_of(row)
    return rows
