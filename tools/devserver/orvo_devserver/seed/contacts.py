"""Leads and customers, with the word lists their rows are drawn from."""
import json
import random
from datetime import timedelta

from .common import BASE_TIME, NOTES, canary, iso
from .session import workers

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
    staff = workers()
    rows = []
    for i in range(count):
        contact_id = 1000 + i
        lang, first, last, first_latin, last_latin = _person(rnd)
        status_id, status_name, status_type, color = rnd.choice(_STATUSES)
        contact_type = "customer" if status_type == "customer" else "lead"
        source_id, source_name = rnd.choice(_SOURCES)
        city, country, streets = rnd.choice(_CITIES)
        worker = rnd.choice(staff + [None])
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
            "notes": rnd.choice(NOTES),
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
                # Not drawn from `rnd`, so that the rows drawn after this one stay as they were.
                "first_order": (created + timedelta(days=contact_id * 7 % 90 + 1)).strftime("%Y-%m-%d")
                if contact_type == "customer" else None,
            },
            "last_contacted_at": iso(created + timedelta(days=rnd.randrange(0, 60))) if rnd.random() < 0.7 else None,
            "created_at": iso(created),
            "updated_at": iso(created + timedelta(days=rnd.randrange(0, 30))),
        }
        # The counts behind the list's Communications badge; not drawn from `rnd` either. Some
        # rows have none, some lack the keys altogether.
        if i % 5 != 4:
            row["communications_count"] = contact_id * 3 % 7 if i % 3 else 0
            row["social_messages_count"] = contact_id % 4 if i % 2 else 0
        if i % 7 == 3:
            # Some servers send the custom fields as JSON text rather than as an object.
            row["custom_fields"] = json.dumps(row["custom_fields"])
        rows.append(row)
    # Avatars: one served by the stand-in itself, one on another host (fetched without
    # credentials, unreachable here), and one that is not there at all.
    rows[1]["avatar_url"] = "/uploads/avatar-%d.png" % rows[1]["id"]
    rows[2]["avatar_url"] = "https://avatars.orvo-demo.example/%d.png" % rows[2]["id"]
    rows[4]["avatar_url"] = "/uploads/avatar-missing.jpg"
    # "tags" as the service may send them: a real list on one row, broken JSON text on another.
    rows[5]["tags"] = ["wholesale", "vip"]
    rows[6]["tags"] = '["retail", "b2b"'
    # Outside text as it is: a company and a name with markup and an "&".
    rows[9]["contact_company_name"] = canary("Masis Logistics")
    rows[12]["last_name"] = canary(rows[12]["last_name"] or "Avagyan")
    _engagement(rows)
    return rows


def _engagement(rows):
    """The lifetime value of customers (a number, a decimal text, or 0) and the consents in the
    loose forms the service sends (booleans, 0/1, texts; on some rows one key alone, on others
    none). Drawn from the id, not from the row generator, so the other fields stay as they were."""
    for row in rows:
        key = row["id"] % 5
        if row["contact_type"] == "customer":
            value = (row["id"] * 7919) % 900000 + 1234.5
            row["lifetime_value"] = [value, "%.2f" % value, 0, value, "%.2f" % value][key]
        if key == 0:
            row.update({"email_consent": 1, "sms_consent": "true", "phone_consent": 0})
        elif key in (1, 3):
            row["sms_consent"] = True
        elif key == 2:
            row.update({"email_consent": True, "sms_consent": None, "phone_consent": "1"})


_INTERACTIONS = [("call", "phone", "inbound", "Asked about delivery times", None, "Wants delivery to Gyumri by Friday."),
                 ("email", "email", "outbound", "Price list sent", "Sent the spring price list.", None),
                 ("meeting", None, "outbound", None, "Met at the office; discussed a bulk order.", None),
                 (None, "viber", "inbound", "", None, None),
                 (None, None, "outbound", None, None, None)]


def interactions(contact_id):
    """A contact's recent interactions, newest first; some without subject, type or channel."""
    count = contact_id % 4
    rows = []
    for i in range(count):
        type_name, channel, direction, subject, content, summary = _INTERACTIONS[(contact_id + i) % len(_INTERACTIONS)]
        rows.append({"id": contact_id * 10 + i, "contact_id": contact_id, "type_name": type_name, "channel": channel,
                     "direction": direction, "subject": subject, "content": content, "summary": summary,
                     "created_at": iso(BASE_TIME - timedelta(days=3 * i + contact_id % 5, hours=i))})
    return rows


def archive(staff, count=30, seed=31):
    """Deleted contacts as the archive lists them, with who created, last edited and deleted them."""
    rnd = random.Random(seed)
    rows = []
    for i, row in enumerate(contacts(count, seed=seed)):
        row = dict(row, id=9000 + i)
        creator, deleter = rnd.choice(staff), rnd.choice(staff)
        editor = rnd.choice(staff + [None])
        row.update({"creator_first_name": creator["first_name"], "creator_last_name": creator["last_name"],
                    "updater_first_name": editor["first_name"] if editor else None,
                    "updater_last_name": editor["last_name"] if editor else None,
                    "deleter_first_name": deleter["first_name"], "deleter_last_name": deleter["last_name"],
                    "deleted_at": iso(BASE_TIME - timedelta(days=rnd.randrange(0, 90), minutes=rnd.randrange(1440)))})
        rows.append(row)
    # Rows without names (the e-mail or the mobile stands in), and one without a deletion date.
    rows[2].update(first_name="", last_name="")
    rows[3].update(first_name=None, last_name=None, email=None, mobile="+37499112233")
    rows[4]["deleted_at"] = None
    return rows


def status_names():
    """Contact status id to name, as the rows carry them."""
    return {status_id: name for status_id, name, _, _ in _STATUSES}


_SOURCE_NOTES = {1: "Forms and chat on the company website", 4: "Recommended by an existing customer",
                 6: "Trade fairs in Yerevan and Tbilisi"}


def lead_sources():
    return [{"id": source_id, "source_name": name, "description": _SOURCE_NOTES.get(source_id, "")}
            for source_id, name in _SOURCES]


def contact_statuses():
    """The contact statuses as the service sends them, loosely typed: the contacts' statuses
    first, then one with its id as text and no type, one in lower case, one with a colour that
    is no colour and one of a type the forms do not offer."""
    rows = [{"id": sid, "status_name": name, "status_type": kind, "color": color, "sort_order": i + 1,
             "is_default": sid == 1} for i, (sid, name, kind, color) in enumerate(_STATUSES)]
    rows[4]["color"] = rows[4]["color"].lower()
    rows.append({"id": "6", "status_name": "On hold", "color": "#6B7280", "sort_order": "6"})
    rows.append({"id": 7, "status_name": "Lost", "status_type": "lead", "color": "grey", "sort_order": 7,
                 "is_default": False})
    rows.append({"id": 8, "status_name": "Partner", "status_type": "partner", "color": "#06B6D4",
                 "sort_order": 8, "is_default": False})
    return rows


def campaign_sends(contact_rows, seed=21):
    """Which contact got which campaign, over which channel and when (the campaign filter)."""
    rnd = random.Random(seed)
    sends = []
    for row in contact_rows:
        for campaign_id in range(1, 5):
            if rnd.random() < 0.3:
                sends.append({"contact_id": row["id"], "campaign_id": campaign_id,
                              "channel": rnd.choice(["sms", "viber", "email"]),
                              "sent_at": BASE_TIME - timedelta(days=rnd.randrange(0, 120))})
    return sends
