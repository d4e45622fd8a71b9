"""The company database: a directory of companies with categories, cities, phones, links and
images, as the service offers it for import as leads."""
import random

CATEGORIES = [(1, "Retail"), (2, "Manufacturing"), (3, "IT and software"), (4, "Food and drink"),
              (5, "Logistics"), (6, "Construction")]
CITIES = ["Yerevan", "Gyumri", "Vanadzor", "Dilijan", "Kapan", "Abovyan"]

_NAMES = ["Ararat", "Masis", "Sevan", "Aragats", "Lori", "Shirak", "Zangezur", "Noyan", "Vardan", "Hayk",
          "Tatev", "Arpa", "Debed", "Hrazdan", "Garni"]
_KINDS = {1: ["Market", "Store", "Trade"], 2: ["Works", "Factory", "Textile"], 3: ["Soft", "Systems", "Labs"],
          4: ["Bakery", "Juice", "Dairy"], 5: ["Logistics", "Cargo", "Transit"], 6: ["Build", "Stone", "Concrete"]}
_EXECUTIVES = [("Aram Petrosyan", "Director"), ("Lilit Hakobyan", "Founder"), ("Gor Sargsyan", ""),
               ("Ani Avagyan", "Chief executive"), ("", "")]


def categories():
    """Category rows; two carry their label under "name" rather than "category_name"."""
    rows = [{"id": cid, "category_name": label} for cid, label in CATEGORIES]
    rows[4] = {"id": rows[4]["id"], "name": CATEGORIES[4][1]}
    return rows


def cities():
    """The cities as the service sends them: texts and {"city": …} objects mixed."""
    return [c if i % 2 == 0 else {"city": c} for i, c in enumerate(CITIES)]


def companies(count=120, seed=24):
    rnd = random.Random(seed)
    rows = []
    for i in range(count):
        cid = i + 1
        category = CATEGORIES[i % len(CATEGORIES)]
        name = "%s %s" % (_NAMES[i % len(_NAMES)], rnd.choice(_KINDS[category[0]]))
        city = CITIES[(i + i // len(CATEGORIES)) % len(CITIES)]
        mobile = "+3749%d%06d" % (1 + i % 9, rnd.randrange(1000000))
        landline = "010 %02d %02d %02d" % (rnd.randrange(100), rnd.randrange(100), rnd.randrange(100))
        # Numbers come as texts or as objects under "phone" or "phone_number"; some lists start
        # with the landline.
        phones = [mobile, {"phone": landline}] if i % 3 else [{"phone_number": landline}, mobile]
        executive, position = _EXECUTIVES[i % len(_EXECUTIVES)]
        row = {
            "id": cid,
            "name": name,
            "category_id": category[0],
            "category_name": category[1],
            "city": city,
            "address": "%d %s street" % (1 + rnd.randrange(80), rnd.choice(["Abovyan", "Tumanyan", "Mashtots"])),
            "country": "Armenia",
            "email": "info@%s.example.am" % name.lower().replace(" ", "-"),
            "description": "%s is a %s company based in %s." % (name, category[1].lower(), city),
            "executive_name": executive,
            "executive_position": position,
            "phones": phones,
            "social_media": ["https://%s.example.am" % name.lower().replace(" ", "-"),
                             {"platform": "facebook", "url": "https://facebook.com/%d" % cid}] if i % 4 else [],
            "images": ["/uploads/cdb-%d.png" % cid, {"url": "/uploads/cdb-%d-front.png" % cid}] if i % 2 == 0 else [],
        }
        rows.append(row)
    # Odd rows the screen must take as they come: no name, an empty name, no phones, images that
    # do not load or live on another host.
    rows[1]["name"] = None
    rows[3]["name"] = ""
    rows[5]["phones"] = []
    rows[0]["images"] = ["/uploads/cdb-1.png", {"image_url": "/uploads/cdb-missing.jpg"},
                         "https://images.cdb-demo.example/ararat.jpg", ""]
    rows[0]["phones"] = [{"phone": "+37491123456"}, "010 52 34 56", {"phone_number": ""}]
    return rows
