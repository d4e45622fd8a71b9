"""The social inbox: four channel accounts (facebook, instagram, telegram, whatsapp) and twenty
conversations with customers writing in Armenian, Russian and English, some linked to contacts
(one to a contact without a name), one on a platform the client does not list, pictures and
videos by server path and by full address, a picture that cannot be had, and a reply that failed.
Dated back from now, so that the list reads as a live inbox."""
import datetime

from .common import canary
from .notifications import local_iso

ACCOUNTS = [
    {"id": 1, "platform": "facebook", "account_name": "ORVO Armenia", "is_active": True},
    {"id": 2, "platform": "instagram", "account_name": "orvo.am", "is_active": True},
    {"id": 3, "platform": "telegram", "account_name": "ORVO Support Bot", "is_active": True},
    {"id": 4, "platform": "whatsapp", "name": "ORVO WhatsApp Business +374 10 555 010", "is_active": True},
]
_ACCOUNT_NAMES = {a["id"]: a.get("account_name") or a.get("name") for a in ACCOUNTS}
_PLATFORMS = {a["id"]: a["platform"] for a in ACCOUNTS}

# The conversation the screenshots open: linked, with every delivery state, a picture and a video.
SHOWCASE_ID = "fb:t_10045"
# One unlinked conversation with an id that needs encoding in a path.
ODD_ID = "tg/chat 7781"


def _ago(minutes):
    return local_iso(datetime.datetime.now().replace(microsecond=0) - datetime.timedelta(minutes=minutes))


def _showcase_times(rows):
    """The showcase's messages fall on two days, yesterday and today, whatever the hour: those
    dated a day or more back are put at yesterday noon, five minutes apart as written, and today's,
    when the earliest of them would fall before midnight, are spread over the part of today gone
    by, in their order."""
    now = datetime.datetime.now().replace(microsecond=0)
    midnight = now.replace(hour=0, minute=0, second=0)
    older = [m for _, _, m, _ in rows if m >= 24 * 60]
    today = [m for _, _, m, _ in rows if m < 24 * 60]
    first_older = max(older, default=0)
    earliest = max(today, default=0)
    since = (now - midnight).total_seconds()
    times = []
    for _, _, minutes, _ in rows:
        if minutes >= 24 * 60:
            moment = midnight - datetime.timedelta(hours=12) + datetime.timedelta(minutes=first_older - minutes)
        elif earliest * 60 < since:
            moment = now - datetime.timedelta(minutes=minutes)
        else:
            moment = midnight + datetime.timedelta(seconds=int(since * (1 - minutes / (earliest + 1))))
        times.append(local_iso(moment))
    return times


def _contact(first, last, id_, email=None, mobile=None):
    return {"contact_id": id_, "contact_first_name": first, "contact_last_name": last,
            "contact_email": email, "contact_mobile": mobile}


_NO_CONTACT = {"contact_id": None, "contact_first_name": None, "contact_last_name": None,
               "contact_email": None, "contact_mobile": None}

# (conversation id, account id, sender id, sender name, avatar, contact, messages)
# messages: (direction, content, minutes ago, extra fields)
_CONVERSATIONS = [
    (SHOWCASE_ID, 1, "fb_881203", "Anna Petrosyan", "/uploads/social/photo.png",
     _contact("Աննա", "Պետրոսյան", 1178, "anna.petrosyan@example.com", "+37491123456"), [
         ("inbound", "Բարև Ձեզ, 20 կգ-անոց տուփը նորից կա՞։", 60 * 26, {}),
         ("outbound", "Այո, այսօր առավոտյան ստացանք։", 60 * 26 - 5, {"status": "read"}),
         ("inbound", "Ահա դարակի նկարը", 60 * 3, {"message_type": "image", "media_url": "/uploads/social/photo.png"}),
         ("inbound", "Եվ տեսանյութը՝ ինչպես է փաթեթավորված", 60 * 3 - 2,
          {"message_type": "video", "media_url": "https://cdn.example.com/social/unpacking.mp4"}),
         ("outbound", "Շնորհակալություն, կփոխանցենք պահեստին։", 60 * 2, {"status": "delivered"}),
         ("outbound", "Առաքումը վաղը՝ 10:00-14:00", 50, {"status": "sent"}),
         ("outbound", "Հաշիվը կուղարկենք էլ. փոստով", 45, {"status": "failed"}),
         ("inbound", "Լավ, սպասում եմ", 12, {"is_read": False}),
     ]),
    (ODD_ID, 3, "778100221", "Дмитрий Волков", "", _NO_CONTACT, [
        ("inbound", "Здравствуйте! Есть ли доставка в Гюмри?", 30, {"is_read": False}),
        ("inbound", "И сколько она стоит?", 28, {"is_read": False}),
    ]),
    ("ig:3391", 2, "ig_emily.clarke", "Emily Clarke", "https://cdn.example.com/avatars/emily.jpg", _NO_CONTACT, [
        ("inbound", "Hi! Do you ship to Tbilisi?", 90, {"is_read": False}),
    ]),
    ("wa:37477001122", 4, "37477001122", "Գոռ Գրիգորյան", "", _contact("Գոռ", "Գրիգորյան", 1000, None, "+37491729633"), [
        ("inbound", "Պատվերս ե՞րբ կհասնի", 60 * 5, {}),
        ("outbound", "Վաղը կեսօրին", 60 * 5 - 10, {"status": "read"}),
    ]),
    ("fb:t_10046", 1, "fb_550021", "Алексей Соколов", "", _contact("Алексей", "Соколов", 1002, "a.sokolov@example.com"), [
        ("inbound", "Спасибо за быструю доставку!", 60 * 8, {}),
    ]),
    ("tg:5521", 3, "552100", canary("Grace Morgan"), "", _NO_CONTACT, [
        ("inbound", "Can I change the delivery address?", 60 * 9, {}),
        ("inbound", canary("The new address is the office of"), 60 * 9 - 1, {}),
        ("outbound", "Sure, send us the new one.", 60 * 9 - 3, {"status": "delivered"}),
    ]),
    ("ig:3392", 2, "ig_hayk.kh", "hayk.kh", "", _NO_CONTACT, [
        ("inbound", "Գեղեցիկ նոր փաթեթավորում 😍", 60 * 12, {"message_type": "photo",
                                                          "media_url": "/uploads/social/missing.png"}),
    ]),
    ("wa:37455887766", 4, "37455887766", None, "", _contact(None, None, 1004), [
        ("inbound", "Բարև, գնացուցակը կուղարկե՞ք", 60 * 20, {}),
    ]),
    ("fb:t_10047", 1, "fb_661002", "Մարիամ Սարգսյան", "", _NO_CONTACT, [
        ("inbound", "Աշխատու՞մ եք կիրակի օրերին", 60 * 26, {}),
    ]),
    ("tg:5522", 3, "552200", "Ольга Морозова", "", _NO_CONTACT, [
        ("inbound", "Пришлите, пожалуйста, счёт", 60 * 30, {}),
        ("outbound", "Отправили на почту", 60 * 29, {"status": "read"}),
    ]),
    ("vk:9001", 1, "vk_9001", "Иван Петров", "", _NO_CONTACT, [
        ("inbound", "Добрый день, есть ли скидки оптовикам?", 60 * 32, {}),
    ]),
    ("ig:3393", 2, "ig_mark.w", "Mark Wilson", "", _contact("Mark", "Wilson", 1001, "mark.wilson@example.com"), [
        ("inbound", "Is the spring collection out yet?", 60 * 40, {}),
    ]),
    ("wa:37499112233", 4, "37499112233", "Լիլիթ Ավետիսյան", "", _NO_CONTACT, [
        ("inbound", "Շնորհակալություն", 60 * 48, {}),
    ]),
    ("fb:t_10048", 1, "fb_770033", "Sarah Johnson", "", _NO_CONTACT, [
        ("inbound", None, 60 * 50, {"message_type": "file", "media_url": "/uploads/social/order-list.pdf"}),
    ]),
    ("tg:5523", 3, "552300", "Արամ Հովհաննիսյան", "", _contact("Արամ", "Հովհաննիսյան", 1003), [
        ("inbound", "Վաղը կանցնեմ խանութ", 60 * 60, {}),
    ]),
    ("ig:3394", 2, "ig_nina.k", "Нина Кузнецова", "", _NO_CONTACT, [
        ("inbound", "Какие у вас размеры?", 60 * 70, {}),
    ]),
    ("wa:37493445566", 4, "37493445566", "David Brown", "", _NO_CONTACT, [
        ("inbound", "Please call me back", 60 * 80, {}),
    ]),
    ("fb:t_10049", 1, "fb_880044", "Նարե Մկրտչյան", "", _NO_CONTACT, [
        ("inbound", "Ուղարկեցի վճարման անդորրագիրը", 60 * 90, {"message_type": "image",
                                                           "media_url": "https://cdn.example.com/social/receipt.jpg"}),
    ]),
    ("tg:5524", 3, "552400", "Сергей Лебедев", "", _NO_CONTACT, [
        ("inbound", "Спасибо, всё получил", 60 * 100, {}),
    ]),
    ("ig:3395", 2, "ig_olivia.b", "Olivia Brown", "", _NO_CONTACT, [
        ("inbound", "Love it!", 60 * 120, {}),
    ]),
]

# The platform of the conversation on a network the client does not list.
_OTHER_PLATFORM = {"vk:9001": "vk"}


def store():
    """{"conversations": [...], "messages": {conversation id: [...]}, "next_message_id"}."""
    conversations = []
    messages = {}
    next_id = 1
    for cid, account, sender_id, sender, avatar, contact, rows in _CONVERSATIONS:
        conversation = {"conversation_id": cid, "social_account_id": account,
                        "platform": _OTHER_PLATFORM.get(cid, _PLATFORMS[account]),
                        "account_name": _ACCOUNT_NAMES[account], "sender_id": sender_id, "sender_name": sender,
                        "sender_avatar_url": avatar or None, "contact_avatar_url": None}
        conversation.update(contact)
        conversations.append(conversation)
        kept = []
        times = _showcase_times(rows) if cid == SHOWCASE_ID else [_ago(m) for _, _, m, _ in rows]
        for (direction, content, minutes, extra), created in zip(rows, times):
            message = {"id": next_id, "conversation_id": cid, "direction": direction, "content": content,
                       "message_type": "text", "media_url": None, "created_at": created,
                       "is_read": direction == "outbound" or extra.get("is_read", True)}
            if direction == "outbound":
                message["status"] = "sent"
            message.update({k: v for k, v in extra.items() if k != "is_read"})
            kept.append(message)
            next_id += 1
        messages[cid] = kept
    return {"conversations": conversations, "messages": messages, "next_message_id": next_id}

