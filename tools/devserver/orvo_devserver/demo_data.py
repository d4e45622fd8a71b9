"""Deterministic demo data for the stand-in's route modules and for benchmarks.

Each function returns a list of plain dicts shaped like the service's list rows (snake_case keys,
money as decimal texts the way the service's database sends it, timestamps in ISO 8601 UTC, a few
fields in the service's looser forms such as 0/1 flags). A seeded random generator makes every call
with the same arguments return the same rows, run after run.

This module is a library: it has no `setup` and registers no routes. It imports nothing from the
package, so tools outside the server can load it by path.
"""
import json
import os
import random
from datetime import datetime, timedelta, timezone

BASE_TIME = datetime(2025, 3, 3, 9, 0, 0, tzinfo=timezone.utc)

# (script form, Latin form for e-mail addresses)
_NAMES = {
    "hy": {
        "first": [("Անի", "ani"), ("Արամ", "aram"), ("Գոռ", "gor"), ("Լիլիթ", "lilit"), ("Նարեկ", "narek"),
                  ("Սոնա", "sona"), ("Տիգրան", "tigran"), ("Մարիամ", "mariam"), ("Հայկ", "hayk"),
                  ("Արմինե", "armine"), ("Դավիթ", "davit"), ("Նունե", "nune"), ("Վահե", "vahe"),
                  ("Էլեն", "elen"), ("Սամվել", "samvel"), ("Գայանե", "gayane")],
        "last": [("Պետրոսյան", "petrosyan"), ("Հակոբյան", "hakobyan"), ("Սարգսյան", "sargsyan"),
                 ("Ավագյան", "avagyan"), ("Գրիգորյան", "grigoryan"), ("Մկրտչյան", "mkrtchyan"),
                 ("Հովհաննիսյան", "hovhannisyan"), ("Կարապետյան", "karapetyan"), ("Խաչատրյան", "khachatryan"),
                 ("Մարտիրոսյան", "martirosyan")],
    },
    "en": {
        "first": [("Emily", "emily"), ("James", "james"), ("Olivia", "olivia"), ("Michael", "michael"),
                  ("Sophie", "sophie"), ("Daniel", "daniel"), ("Grace", "grace"), ("Thomas", "thomas")],
        "last": [("Walker", "walker"), ("Bennett", "bennett"), ("Hughes", "hughes"), ("Carter", "carter"),
                 ("Foster", "foster"), ("Morgan", "morgan"), ("Reid", "reid")],
    },
    "ru": {
        "first": [("Иван", "ivan"), ("Ольга", "olga"), ("Дмитрий", "dmitry"), ("Екатерина", "ekaterina"),
                  ("Сергей", "sergey"), ("Наталья", "natalya"), ("Алексей", "aleksey"), ("Мария", "maria")],
        "last": [("Иванов", "ivanov"), ("Смирнов", "smirnov"), ("Кузнецов", "kuznetsov"), ("Попов", "popov"),
                 ("Соколов", "sokolov"), ("Волков", "volkov"), ("Морозов", "morozov")],
    },
}
# Russian women's surnames take "-а"; close enough for demo rows.
_RU_FEMALE = {"Ольга", "Екатерина", "Наталья", "Мария"}

_COMPANIES = ["Ararat Trade", "Yerevan Soft", "Sevan Fish", "Gyumri Bakery", "Noyan Juice", "Lori Dairy",
              "Kapan Mining", "Dilijan Wood", "Masis Logistics", "Vardan Auto", "Nord Textile",
              "Baltic Foods", "Green Valley Farms", "Brightline Media"]
_JOBS = ["Director", "Purchasing manager", "Chief accountant", "Sales manager", "Owner", "Office manager",
         "Marketing lead", "Procurement officer", None]
# (city, country, streets), Yerevan weighted by repetition
_CITIES = [("Yerevan", "Armenia", ["Abovyan St", "Mashtots Ave", "Tumanyan St", "Baghramyan Ave"]),
           ("Yerevan", "Armenia", ["Northern Ave", "Komitas Ave", "Saryan St"]),
           ("Gyumri", "Armenia", ["Rijkov St", "Abovyan St"]), ("Vanadzor", "Armenia", ["Tigran Mets St"]),
           ("Dilijan", "Armenia", ["Myasnikyan St"]), ("Moscow", "Russia", ["Tverskaya St", "Arbat St"]),
           ("Saint Petersburg", "Russia", ["Nevsky Prospekt"]), ("London", "United Kingdom", ["Baker St"]),
           ("Los Angeles", "United States", ["Sunset Blvd"]), ("Tbilisi", "Georgia", ["Rustaveli Ave"])]
_STATUSES = [(1, "New", "lead", "#3B82F6"), (2, "Contacted", "lead", "#F59E0B"),
             (3, "Qualified", "lead", "#8B5CF6"), (4, "Active", "customer", "#10B981"),
             (5, "VIP", "customer", "#EC4899")]
_SOURCES = [(1, "Website"), (2, "Facebook"), (3, "Instagram"), (4, "Referral"), (5, "Cold call"),
            (6, "Exhibition")]
_TAGS = ["wholesale", "retail", "b2b", "returning", "price-sensitive", "newsletter"]

_CATEGORIES = [(1, "Coffee"), (2, "Tea"), (3, "Sweets"), (4, "Dried fruit"), (5, "Gift sets"), (6, "Equipment")]
_PRODUCTS = [
    (1, "Armenian coffee 250 g", 2400), (1, "Espresso beans 1 kg", 9800), (1, "Ground coffee Arabica 500 g", 5200),
    (2, "Thyme herbal tea", 1900), (2, "Black tea Ceylon 100 g", 1500), (2, "Green tea Sencha", 2700),
    (3, "Gata sweet bread", 1800), (3, "Sujukh walnut sweet", 3500), (3, "Baklava box 500 g", 6500),
    (4, "Dried apricots 1 kg", 5600), (4, "Dried plums 500 g", 3200), (4, "Fruit lavash mix", 2900),
    (5, "New Year gift box", 18500), (5, "Corporate gift set", 32000), (5, "Tea ceremony set", 14500),
    (6, "Coffee grinder manual", 12500), (6, "Jazve copper pot", 7800), (6, "Espresso machine compact", 189000),
]
_UNITS = ["pcs", "kg", "box", "pack"]
_PRIORITIES = ["low", "medium", "medium", "high", "urgent"]
_TASK_TITLES = ["Prepare the quarterly price list", "Call back about the delivery delay", "Send the contract draft",
                "Check stock of gift boxes", "Update the supplier's bank details", "Plan the exhibition stand",
                "Reconcile March payments", "Confirm the order with the warehouse", "Review the new lead list",
                "Подготовить коммерческое предложение", "Պատրաստել հաշիվ-ապրանքագիրը"]
_REQUEST_SUBJECTS = ["Corporate gifts for 40 employees", "Weekly coffee supply for the office",
                     "Price for 200 kg of dried apricots", "Оптовая поставка чая", "Նվերների տուփեր ամանորին",
                     "Espresso machine for a new café", "Custom baklava boxes with logo"]
_NOTES = ["Prefers contact by e-mail.", "Pays by bank transfer only.", "Call after 14:00.",
          "Ask about the loyalty discount.", "Звонить после обеда.", "Նախընտրում է հեռախոսազանգ։", None, None]


def _iso(moment):
    return moment.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")


def _local_text(moment):
    """The service's zone-less form for dates that users set ("2025-03-05 18:00:00")."""
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def _money(amount):
    return "%.2f" % amount


def _seed_users():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seed", "users.json")
    with open(path, encoding="utf-8") as f:
        return [{"id": u["id"], "first_name": u["first_name"], "last_name": u["last_name"]} for u in json.load(f)]


def _person(rnd):
    lang = rnd.choices(["hy", "en", "ru"], weights=[6, 2, 2])[0]
    first, first_latin = rnd.choice(_NAMES[lang]["first"])
    last, last_latin = rnd.choice(_NAMES[lang]["last"])
    if lang == "ru" and first in _RU_FEMALE:
        last += "а"
        last_latin += "a"
    return lang, first, last, first_latin, last_latin


def _phone(rnd, mobile):
    if mobile:
        return "+374" + rnd.choice(["91", "93", "94", "95", "96", "98", "99", "77", "55"]) + "%06d" % rnd.randrange(10**6)
    area = rnd.choice(["10", "11", "60", "312", "322"])
    return "0" + area + "".join(str(rnd.randrange(10)) for _ in range(8 - len(area)))


def contacts(count=200, seed=1):
    """Leads and customers as the contact list returns them."""
    rnd = random.Random(seed)
    workers = _seed_users()
    rows = []
    for i in range(count):
        contact_id = 1000 + i
        lang, first, last, first_latin, last_latin = _person(rnd)
        status_id, status_name, status_type, color = rnd.choice(_STATUSES)
        contact_type = "customer" if status_type == "customer" else "lead"
        source_id, source_name = rnd.choice(_SOURCES)
        city, country, streets = rnd.choice(_CITIES)
        worker = rnd.choice(workers + [None])
        created = BASE_TIME - timedelta(days=rnd.randrange(1, 720), minutes=rnd.randrange(1440))
        has_company = rnd.random() < 0.6
        row = {
            "id": contact_id,
            "contact_type": contact_type,
            "first_name": first,
            "last_name": last if rnd.random() > 0.05 else "",
            "email": "%s.%s%d@%s" % (first_latin, last_latin, rnd.randrange(100),
                                     rnd.choice(["gmail.com", "mail.ru", "yandex.ru", "outlook.com", "yahoo.com"]))
            if rnd.random() > 0.15 else None,
            "phone": _phone(rnd, False) if rnd.random() < 0.4 else None,
            "mobile": _phone(rnd, True) if rnd.random() > 0.1 else "",
            "contact_company_name": rnd.choice(_COMPANIES) if has_company else None,
            "job_title": rnd.choice(_JOBS) if has_company else None,
            "address_line1": "%d %s" % (rnd.randrange(1, 120), rnd.choice(streets)),
            "address_line2": rnd.choice([None, "", "Apt. %d" % rnd.randrange(1, 90)]),
            "city": city,
            "state_province": None,
            "postal_code": "%04d" % rnd.randrange(1, 4000) if country == "Armenia" else None,
            "country": country,
            "notes": rnd.choice(_NOTES),
            "status_id": status_id,
            "status_name": status_name,
            "status_color": color,
            "lead_source_id": source_id,
            "source_name": source_name,
            "assigned_to": worker["id"] if worker else None,
            "assigned_first_name": worker["first_name"] if worker else None,
            "assigned_last_name": worker["last_name"] if worker else None,
            "lead_score": rnd.randrange(0, 101) if contact_type == "lead" else None,
            "avatar_url": None,
            "tags": json.dumps(rnd.sample(_TAGS, rnd.randrange(0, 3))),
            "custom_fields": {
                "preferred_language": {"hy": "Armenian", "en": "English", "ru": "Russian"}[lang],
                "vip_level": rnd.choice(["Gold", "Silver", "Bronze", None]),
                "newsletter": rnd.random() < 0.5,
            },
            "last_contacted_at": _iso(created + timedelta(days=rnd.randrange(0, 60))) if rnd.random() < 0.7 else None,
            "created_at": _iso(created),
            "updated_at": _iso(created + timedelta(days=rnd.randrange(0, 30))),
        }
        rows.append(row)
    return rows


def product_categories():
    return [{"id": cid, "category_name": name, "products_count": sum(1 for p in _PRODUCTS if p[0] == cid)}
            for cid, name in _CATEGORIES]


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
            "price": _money(price),
            "sale_price": _money(price * 0.9) if on_sale else None,
            "currency": "AMD",
            "stock_quantity": stock,
            "stock_status": "out_of_stock" if stock == 0 else ("low_stock" if stock < 10 else "in_stock"),
            "is_featured": 1 if rnd.random() < 0.2 else 0,
            "is_active": 1 if rnd.random() < 0.9 else 0,
            "primary_image": "/uploads/products/%d.jpg" % (i + 1) if rnd.random() < 0.8 else None,
            "custom_fields": {"origin": rnd.choice(["Armenia", "Brazil", "Sri Lanka", "Iran"])},
            "created_at": _iso(BASE_TIME - timedelta(days=rnd.randrange(30, 900))),
        })
    return rows


def _references(contact_rows, product_rows):
    """The contacts and products that orders and requests point at: the given rows or the defaults."""
    return (contact_rows if contact_rows is not None else contacts(),
            product_rows if product_rows is not None else products())


def _contact_ref(rnd, contact_rows):
    c = rnd.choice(contact_rows)
    return {"contact_id": c["id"], "first_name": c["first_name"], "last_name": c["last_name"]}


def orders(count=150, seed=3, contact_rows=None, product_rows=None):
    """Customer orders with their lines, as the order list and the order detail return them."""
    rnd = random.Random(seed)
    contact_rows, product_rows = _references(contact_rows, product_rows)
    rows = []
    for i in range(count):
        lines = []
        subtotal = 0.0
        for _ in range(rnd.randrange(1, 6)):
            p = rnd.choice(product_rows)
            quantity = rnd.choice([1, 1, 2, 3, 5, 10, 0.5, 2.5])
            unit_price = float(p["sale_price"] or p["price"])
            discount = rnd.choice([0, 0, 0, round(unit_price * quantity * 0.05, 2)])
            tax = round((unit_price * quantity - discount) * 0.2, 2) if rnd.random() < 0.3 else 0
            subtotal += unit_price * quantity - discount + tax
            lines.append({
                "id": len(lines) + 1 + i * 10,
                "product_id": p["id"],
                "item_name": p["product_name"] if rnd.random() < 0.8 else None,
                "product_name": p["product_name"],
                "quantity": _money(quantity),
                "unit_price": _money(unit_price),
                "discount_amount": _money(discount),
                "tax_amount": _money(tax),
            })
        shipping = rnd.choice([0, 0, 1500, 3000])
        discount = rnd.choice([0, 0, 0, 1000])
        total = subtotal + shipping - discount
        status = rnd.choice(["pending", "processing", "completed", "completed", "cancelled", "delivered"])
        paid = total if status in ("completed", "delivered") else rnd.choice([0, round(total / 2, 2)])
        created = BASE_TIME - timedelta(days=rnd.randrange(0, 365), minutes=rnd.randrange(1440))
        row = {
            "id": 5000 + i,
            "order_number": "ORD-2025-%05d" % (i + 1),
            **_contact_ref(rnd, contact_rows),
            "order_type": rnd.choice(["standard", "standard", "wholesale", "preorder"]),
            "status": status,
            "requires_delivery": rnd.choice([0, 1]),
            "discount_amount": _money(discount),
            "shipping_amount": _money(shipping),
            "total_amount": _money(total),
            "amount_paid": _money(paid),
            "currency": "AMD",
            "notes": rnd.choice(_NOTES),
            "items": lines,
            "created_at": _iso(created),
        }
        rows.append(row)
    return rows


def requests(count=80, seed=4, contact_rows=None, product_rows=None):
    """Customer requests with their lines."""
    rnd = random.Random(seed)
    contact_rows, product_rows = _references(contact_rows, product_rows)
    rows = []
    for i in range(count):
        lines = []
        for _ in range(rnd.randrange(0, 4)):
            p = rnd.choice(product_rows)
            lines.append({
                "product_id": p["id"] if rnd.random() < 0.8 else None,
                "item_name": p["product_name"],
                "quantity": rnd.choice([1, 2, 5, 20, 40, 200]),
                "unit": rnd.choice(_UNITS),
                "special_requirements": rnd.choice([None, "Logo on the box", "Deliver before noon", "Без сахара"]),
            })
        created = BASE_TIME - timedelta(days=rnd.randrange(0, 200))
        rows.append({
            "id": 7000 + i,
            "request_number": "REQ-2025-%05d" % (i + 1),
            **_contact_ref(rnd, contact_rows),
            "request_type": rnd.choice(["product", "product", "service", "quote"]),
            "priority": rnd.choice(_PRIORITIES),
            "subject": rnd.choice(_REQUEST_SUBJECTS),
            "description": rnd.choice([None, "Please send the price list and delivery terms.",
                                       "Նշեք առաքման ժամկետները։", "Нужен счёт на предоплату."]),
            "status": rnd.choice(["pending", "approved", "processing", "rejected", "completed"]),
            "estimated_value": _money(rnd.randrange(20, 2000) * 1000),
            "desired_date": (created + timedelta(days=rnd.randrange(3, 40))).strftime("%Y-%m-%d"),
            "items": lines,
            "created_at": _iso(created),
        })
    return rows


def tasks(count=60, seed=5):
    """Internal team tasks."""
    rnd = random.Random(seed)
    workers = _seed_users()
    rows = []
    for i in range(count):
        assignee = rnd.choice(workers + [None])
        creator = rnd.choice(workers)
        due = BASE_TIME + timedelta(days=rnd.randrange(-10, 21), hours=rnd.randrange(0, 9))
        has_reminder = rnd.random() < 0.4
        rows.append({
            "id": 300 + i,
            "title": rnd.choice(_TASK_TITLES),
            "description": rnd.choice([None, "", "See the attached list.", "Coordinate with accounting."]),
            "priority": rnd.choice(_PRIORITIES),
            "status": rnd.choice(["pending", "pending", "in_progress", "completed", "cancelled"]),
            "due_date": _local_text(due) if rnd.random() < 0.85 else None,
            "assigned_to": assignee["id"] if assignee else None,
            "assigned_first_name": assignee["first_name"] if assignee else None,
            "assigned_last_name": assignee["last_name"] if assignee else None,
            "created_by": creator["id"],
            "created_first_name": creator["first_name"],
            "created_last_name": creator["last_name"],
            "related_entity_type": rnd.choice([None, "contact", "order"]),
            "reminder_at": _local_text(due - timedelta(hours=2)) if has_reminder else None,
            "notify_bell": 1 if has_reminder else 0,
            "notify_sms": rnd.choice([0, 1]) if has_reminder else 0,
            "notify_email": rnd.choice([0, 1]) if has_reminder else 0,
            "created_at": _iso(due - timedelta(days=rnd.randrange(1, 30))),
        })
    return rows
