"""Team chat: the company's conversations, who is in them and what was written there. The socket
server lets a client follow only the conversations it is a member of.

Everybody on the team (TEAM) is a seeded account: the demo author, the manager, the viewer and the
sales clerk of users.json, and the colleagues of users_team_chat.json. Times count back from the
moment the data is made, in the server's local time, so the conversations read as recent; the big
group ("All hands", 11) holds 130 messages over five days, with messages at 23:30 and 00:30 on
each side of three midnights, replies, edits, deletions, reactions, pictures, documents, a video
and shared contacts. The files the messages point at are served on "/uploads/<name>".
"""
import datetime

from .common import canary, iso
from .communications import _png as gradient_png

# Everybody who chats, in the order the people list shows them.
TEAM = (1, 2, 3, 4, 801, 802, 803, 804)

# What the people list shows under each name: the role as the company calls it.
TITLES = {1: "Owner", 2: "Manager", 3: "Viewer", 4: "Sales", 801: "Sales", 802: "Support",
          803: "Marketing", 804: "Warehouse"}

# Presence of those who are not connected at the start ("online" once a socket of theirs is).
PRESENCE = {1: "offline", 2: "away", 3: "offline", 4: "offline", 801: "online", 802: "away",
            803: "offline", 804: "online"}

BIG_GROUP = 11
BIG_GROUP_SIZE = 130

_PDF = (b"%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Count 0/Kids[]>>endobj\n"
        b"trailer<</Root 1 0 R>>\n%%EOF\n")


def files():
    """The files of the seeded messages, by the name in their public URL: {"bytes", "type"}."""
    return {
        "tc-showroom-shelves.png": {"bytes": gradient_png(440, 280, (14, 165, 233), (99, 102, 241)), "type": "image/png"},
        "tc-packaging.png": {"bytes": gradient_png(320, 320, (245, 158, 11), (236, 72, 153)), "type": "image/png"},
        "tc-price-list-q2.pdf": {"bytes": _PDF, "type": "application/pdf"},
        "tc-delivery-schedule.pdf": {"bytes": _PDF, "type": "application/pdf"},
        "tc-unpacking.mp4": {"bytes": b"\x00\x00\x00\x18ftypmp42" + bytes(256), "type": "video/mp4"},
        "tc-jingle.mp3": {"bytes": b"ID3\x03\x00\x00\x00\x00\x00\x00" + bytes(64), "type": "audio/mpeg"},
    }


def _attachment(kind, name, url_name, mime, size):
    return {"kind": kind, "url": "/uploads/" + url_name, "name": name, "mime_type": mime, "size": size}


IMAGE = _attachment("image", "showroom-shelves.png", "tc-showroom-shelves.png", "image/png", 18734)
PACKAGING = _attachment("image", "packaging.png", "tc-packaging.png", "image/png", 9211)
PRICE_LIST = _attachment("file", "price-list-q2.pdf", "tc-price-list-q2.pdf", "application/pdf", 182311)
SCHEDULE = _attachment("file", "delivery-schedule.pdf", "tc-delivery-schedule.pdf", "application/pdf", 64220)
VIDEO = _attachment("video", "unpacking.mp4", "tc-unpacking.mp4", "video/mp4", 4718022)
JINGLE = _attachment("audio", "jingle.mp3", "tc-jingle.mp3", "audio/mpeg", 310455)


def _share(contact_id, first, last, contact_type, company, phone, email):
    return {"contact_id": contact_id, "first_name": first, "last_name": last,
            "snapshot_name": (first + " " + last).strip(), "snapshot_contact_type": contact_type,
            "snapshot_company": company, "snapshot_phone": phone, "snapshot_email": email}


SHARE_CUSTOMER = _share(1003, "Анна", "Саакян", "customer", "Gyumri Textiles", "+374 93 418 220",
                        "anna.sahakyan@mail.ru")
SHARE_LEAD = _share(1011, "Tigran", "Hovhannisyan", "lead", "", "+374 77 120 334", "")

# What the team writes about, in the three languages the company speaks. One of them looks like
# markup: it is shown as typed.
_TEXTS = [
    "Բարի լույս, թիմ։ Այսօրվա պլանը կցում եմ ավելի ուշ։",
    "Good morning! The showroom opens at ten today.",
    "Доброе утро! Поставка из Гюмри ожидается к обеду.",
    "Who takes the call with the Vanadzor client at 14:00?",
    "Ես կվերցնեմ, ուղարկեք համարը։",
    "Напоминаю: отчёт по продажам до пятницы.",
    "The new price list is almost ready, waiting for the last two suppliers.",
    "Պատվերների համակարգում նոր կարգավիճակ ավելացրի՝ «Սպասում է վճարման»։",
    "Коллеги, кто может подменить меня в субботу?",
    "I can cover Saturday morning.",
    "Հաճախորդը խնդրում է առաքումը տեղափոխել հաջորդ շաբաթ։",
    "Понял, перенесу в графике.",
    "Please keep the <b>bold</b> & <i>italic</i> tags out of the product names, they show as typed.",
    "Լավ նորություն՝ Երևանի մասնաճյուղը գերազանցեց ամսական պլանը։",
    "Отличная работа! 🎉",
    "Remember to log every call in the contact's history.",
    "Պահեստում մնացել է ընդամենը 12 տուփ։",
    "Закажу ещё 40 коробок у поставщика.",
    "Lunch is on me today, the quarter closed well.",
    "Շնորհակալություն բոլորին։",
]


def _local_midnight(days_back):
    today = datetime.datetime.now().astimezone().replace(hour=0, minute=0, second=0, microsecond=0)
    return today - datetime.timedelta(days=days_back)


def _at(days_back, hour, minute):
    return _local_midnight(days_back) + datetime.timedelta(hours=hour, minutes=minute)


class _Writer:
    """Hands out message ids and keeps the messages in the order they were written."""

    def __init__(self):
        self.next_id = 1
        self.messages = []

    def add(self, conversation_id, sender_id, body, moment, **extra):
        message = {"id": self.next_id, "conversation_id": conversation_id, "sender_id": sender_id,
                   "body": body, "created_at": iso(moment), "is_edited": False, "is_deleted": False,
                   "reply_to_id": None, "attachments": [], "shares": [], "reactions": []}
        message.update(extra)
        if message["is_deleted"]:
            message.update(body="", attachments=[], shares=[], reactions=[])
        self.next_id += 1
        self.messages.append(message)
        return message


def _reactions(*pairs):
    return [{"emoji": emoji, "user_id": user_id} for emoji, user_id in pairs]


def _big_group(w):
    """130 messages of "All hands": three days of daily talk with a message on each side of every
    midnight, then the last two days written out one by one."""
    members = (2, 4, 801, 802, 803, 804, 1, 3)
    written = []
    n = 0
    for days_back, count in ((4, 39), (3, 38), (2, 39)):
        # The day's messages from 09:00 on, then one at 23:30; the next day opens at 00:30.
        if days_back < 4:
            written.append(w.add(BIG_GROUP, members[n % 7], _TEXTS[n % len(_TEXTS)], _at(days_back, 0, 30)))
            n += 1
        for k in range(count):
            extra = {}
            if n % 7 == 3 and len(written) > 3:
                extra["reply_to_id"] = written[-3]["id"]
            if n % 11 == 5:
                extra["is_edited"] = True
            if n % 17 == 9:
                extra["is_deleted"] = True
            if n % 5 == 2:
                extra["reactions"] = _reactions(("👍", members[(n + 1) % 7]), ("❤️", 1), ("👍", members[(n + 3) % 7]))
            if n % 29 == 13:
                extra["attachments"] = [PACKAGING]
            if n % 31 == 20:
                extra["attachments"] = [SCHEDULE, JINGLE]
            minutes = 9 * 60 + k * 15 + (n * 7) % 11
            written.append(w.add(BIG_GROUP, members[n % 7], _TEXTS[n % len(_TEXTS)],
                                 _at(days_back, minutes // 60, minutes % 60), **extra))
            n += 1
        if days_back > 2:  # the last evening's 23:30 message is written out below
            written.append(w.add(BIG_GROUP, members[n % 7], _TEXTS[n % len(_TEXTS)], _at(days_back, 23, 30)))
            n += 1

    # Yesterday and today, written out: what the conversation shows when it opens.
    late = w.add(BIG_GROUP, 2, "Late update: the Gyumri shipment has left the warehouse.", _at(2, 23, 30))
    w.add(BIG_GROUP, 801, "Отлично, утром проверю накладные.", _at(1, 0, 30), reply_to_id=late["id"],
          reactions=_reactions(("👍", 1), ("🔥", 803), ("👍", 804)))
    w.add(BIG_GROUP, 802, "Вот контакт клиентки из Гюмри, она ждёт звонка.", _at(1, 9, 20), shares=[SHARE_CUSTOMER])
    w.add(BIG_GROUP, 804, "Unpacking the new stock, short video.", _at(1, 9, 31), attachments=[VIDEO], is_edited=True)
    w.add(BIG_GROUP, 2, "", _at(1, 9, 40), is_deleted=True)
    w.add(BIG_GROUP, 803, "New shelf layout for the showroom, what do you think?", _at(1, 10, 15), attachments=[IMAGE])
    w.add(BIG_GROUP, 1, "Looks great! Here is the price list for the second quarter.", _at(1, 10, 20),
          attachments=[PRICE_LIST], reactions=_reactions(("🙏", 803)))
    w.add(BIG_GROUP, 4, "Վաղը հանդիպում ենք ժամը 11-ին, խնդրում եմ չուշանալ։", _at(1, 10, 42),
          reactions=_reactions(("✅", 1), ("✅", 801), ("👍", 2)))
    now = datetime.datetime.now().astimezone()
    lead = w.add(BIG_GROUP, 803, "A new lead from the website, passing it on.", now - datetime.timedelta(minutes=24),
                 shares=[SHARE_LEAD])
    w.add(BIG_GROUP, 801, "Беру, позвоню сегодня.", now - datetime.timedelta(minutes=6), reply_to_id=lead["id"])


def _small_conversations(w):
    now = datetime.datetime.now().astimezone()

    def ago(minutes):
        return now - datetime.timedelta(minutes=minutes)
    w.add(7, 2, "Anna, can you look at the Ararat order before noon?", ago(60 * 26))
    w.add(7, 1, "Sure, I will check it after the morning call.", ago(60 * 25))
    w.add(7, 2, "Thanks. The customer asked about a discount too.", ago(60 * 25 - 10))
    w.add(7, 1, "Let's offer 5 % for orders over 300,000 AMD.", ago(60 * 3))
    w.add(7, 2, "Agreed, I will tell them.", ago(95))
    w.add(7, 2, "They accepted! Sending the contract today.", ago(40))

    w.add(8, 1, "Mariam, the access for the reports is on its way.", ago(60 * 50))
    w.add(8, 3, "Thank you!", ago(60 * 49))
    w.add(8, 3, "It works now.", ago(60 * 30))
    w.add(8, 1, canary("The new folder is called"), ago(60 * 29))

    w.add(9, 4, "Պահեստում ստուգեցի, ամեն ինչ տեղում է։", ago(60 * 8))
    w.add(9, 2, "Good, thanks Narek.", ago(60 * 7))
    w.add(9, 3, "Քանի՞ տուփ է մնացել։", ago(60 * 6))
    w.add(9, 4, "Քսանչորս։", ago(60 * 5))

    w.add(10, 2, "This week's target: 40 new leads.", ago(60 * 30))
    w.add(10, 4, "Ընդունված է։", ago(60 * 29))
    w.add(10, 801, "Уже 12 есть!", ago(60 * 20))
    w.add(10, 1, "Great start, keep it up.", ago(60 * 19))
    w.add(10, 2, "The call script is in the shared folder.", ago(60 * 12), attachments=[SCHEDULE])
    w.add(10, 801, "Спасибо, посмотрю.", ago(60 * 2))

    w.add(12, 801, "Анна, добрый день! Можно перенести созвон на 16:00?", ago(60 * 4))
    w.add(12, 1, "Да, конечно.", ago(60 * 4 - 5))
    w.add(12, 801, "Спасибо! Пришлю повестку.", ago(60 * 3))
    w.add(12, 801, "Повестка: итоги месяца, новые поставщики, отпуск в июле.", ago(15))

    w.add(13, 803, "Hi Anna, the newsletter draft is ready for review.", ago(60 * 28))
    w.add(13, 1, "I will read it tonight.", ago(60 * 27))
    w.add(13, 1, "Done, two small comments in the file.", ago(60 * 20))

    w.add(14, 802, "Запуск витрины в Ереване — в следующий понедельник.", ago(60 * 70))
    w.add(14, 804, "Shelves arrive on Thursday.", ago(60 * 69))
    w.add(14, 803, "I'll prepare the posters.", ago(60 * 68), attachments=[PACKAGING])
    w.add(14, 1, "Thank you all, let's meet on Friday to check.", ago(60 * 48))
    w.add(14, 802, "Договорились.", ago(60 * 47))


def conversations():
    """Direct ("dm") and group conversations; roles by user id for the groups (the creator owns
    one), and who pinned or muted which."""
    created = iso(_local_midnight(30))

    def conversation(id_, type_, name, member_ids, owner=None, admins=(), pinned=(), muted=()):
        roles = {uid: "member" for uid in member_ids}
        for uid in admins:
            roles[uid] = "admin"
        if owner is not None:
            roles[owner] = "owner"
        return {"id": id_, "type": type_, "name": name, "member_ids": list(member_ids), "roles": roles,
                "pinned_by": list(pinned), "muted_by": list(muted), "created_at": created}
    return [
        conversation(7, "dm", None, [1, 2]),
        conversation(8, "dm", None, [1, 3]),
        conversation(9, "group", "Warehouse", [2, 3, 4], owner=2),
        conversation(10, "group", "Sales team", [1, 2, 4, 801], owner=2, muted=[1]),
        conversation(11, "group", "All hands", [1, 2, 3, 4, 801, 802, 803, 804], owner=1, admins=[2], pinned=[1]),
        conversation(12, "dm", None, [1, 801]),
        conversation(13, "dm", None, [1, 803]),
        conversation(14, "group", "Showroom launch — Yerevan", [1, 802, 803, 804], owner=802, pinned=[1]),
        conversation(15, "group", "Design review", [1, 803], owner=803),
    ]


def messages():
    w = _Writer()
    _big_group(w)
    _small_conversations(w)
    return w.messages


# How many of the newest messages of others the demo author has not read, by conversation.
_DEMO_UNREAD = {7: 2, 10: 1, 11: 3, 12: 1}


def _read_marks(rows):
    """How far each member has read each conversation (a message id): everything, except the last
    messages of others in a few of the demo author's conversations."""
    last = {}
    for m in rows:
        last[m["conversation_id"]] = m["id"]
    marks = {}
    for c in conversations():
        marks[c["id"]] = {uid: last.get(c["id"], 0) for uid in c["member_ids"]}
        unread_for_demo = _DEMO_UNREAD.get(c["id"])
        if unread_for_demo:
            others = [m["id"] for m in rows if m["conversation_id"] == c["id"] and m["sender_id"] != 1]
            marks[c["id"]][1] = others[-unread_for_demo - 1] if len(others) > unread_for_demo else 0
    return marks


def store():
    """What the server keeps under "team_chat": {"conversations", "messages", "read_marks"
    (conversation id -> user id -> the newest message id read), "presence", "next_message_id",
    "next_conversation_id"}."""
    rows = messages()
    return {
        "conversations": conversations(),
        "messages": rows,
        "read_marks": _read_marks(rows),
        "presence": dict(PRESENCE),
        "next_message_id": max(m["id"] for m in rows) + 1,
        "next_conversation_id": max(c["id"] for c in conversations()) + 1,
    }
