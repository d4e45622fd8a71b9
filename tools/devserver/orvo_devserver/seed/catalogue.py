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


def product_categories():
    return [{"id": cid, "category_name": name, "products_count": sum(1 for p in _PRODUCTS if p[0] == cid)}
            for cid, name in _CATEGORIES]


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


def catalogue_products(count=CATALOGUE_COUNT):
    """The served catalogue: the base list, then wholesale lots named apart from it, so that a
    search for a base product still finds that product alone."""
    rows = products(count)
    for row in rows[len(_PRODUCTS):]:
        row["product_name"] = "Wholesale lot %03d" % row["id"]
        row["short_description"] = "%s, packed in Yerevan." % row["product_name"]
        if row["full_description"]:
            row["full_description"] = "<p>%s.</p>" % row["product_name"]
    return rows
