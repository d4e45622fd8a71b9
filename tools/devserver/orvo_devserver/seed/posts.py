"""Social posts: every type and status, "target_platforms" in the forms the service has stored
them (a list, JSON text holding a list, a plain word, a number, absent, more than five names,
capitalised names), hashtags as a list, as JSON text and written with "#", titles a spreadsheet
would read as formulas, schedules with and without a zone, and one id listed twice across the
end of the first page."""
import json
from datetime import timedelta

from .common import BASE_TIME, canary, iso, varied_time_text

TYPES = ["text", "image", "video", "carousel", "story", "reel", "link"]
STATUSES = ["draft", "scheduled", "published", "failed", "cancelled"]

TITLES = [
    "Spring collection is here", "Weekend sale: 20% off", "=1+1 formula test", "-50% off everything",
    "+37491000000 call us", "Behind the scenes at the shop", "Գարնանային նոր տեսականի", "Новая коллекция уже здесь",
    "Customer story: \"Best service\"", "How to choose a gift", "Our team, 10 years on", "Live Q&A on Friday",
    "New store in Gyumri", "Summer hours", "Meet the designers", "Flash sale, 24 hours only",
    "Tips for your first order", "Ամառային զեղչեր", "Отзывы наших клиентов", "Black Friday preview",
    "Holiday gift guide", "Thank you, 5000 followers", "Back to school", "Autumn lookbook",
    "A very long title that goes on and on about the newest arrivals in our shop this season",
    "Webinar: smart stock", "Women's day offers", "Easter baskets", "Valentine's offers",
    "Yerevan wine festival", "Cashback March", "Student discounts", "Clearance",
    "Newsletter relaunch", "VIP evening", "Partner fair",
]

PLATFORMS = [
    ["facebook", "instagram"],
    json.dumps(["linkedin", "twitter"]),
    "facebook",
    None,
    ["facebook", "instagram", "twitter", "linkedin", "youtube", "tiktok", "pinterest"],
    ["Instagram", "TikTok"],
    42,
    "",
    ["telegram"],
]

HASHTAGS = [
    ["spring", "new"],
    json.dumps(["sale", "#weekend"]),
    [],
    ["#orvo", "shop"],
    None,
    "not json",
]


def posts():
    rows = []
    for i, title in enumerate(TITLES):
        status = STATUSES[i % len(STATUSES)]
        created = BASE_TIME - timedelta(days=40 - i, hours=i)
        row = {
            "id": i + 1,
            "title": canary(title) if i == 7 else title,
            "content": ("%s\n\nVisit us this week." % title) if i % 4 != 3 else None,
            "post_type": TYPES[i % len(TYPES)],
            "status": status,
            "scheduled_at": varied_time_text(i, i + 2) if status in ("scheduled", "draft") and i % 2 == 0 else None,
            "published_at": iso(created + timedelta(days=1)) if status == "published" else None,
            "created_at": iso(created),
            "total_reach": (i * 731) % 9000 if status == "published" else 0,
            "total_engagement": (i * 97) % 800 if status == "published" else 0,
            "total_clicks": (i * 41) % 300 if status == "published" else 0,
            "publications_count": 2 if status == "published" else 0,
            "hashtags": HASHTAGS[i % len(HASHTAGS)],
            "creator_first_name": ["Ani", "Armen", "Olga", None][i % 4],
            "creator_last_name": ["Petrosyan", "Sargsyan", "Ivanova", None][i % 4],
            "link_url": "https://shop.example/p/%d" % (i + 1) if i % 3 == 0 else None,
            "link_title": "Open the offer" if i % 3 == 0 else None,
            "link_description": "Details on our site" if i % 3 == 0 else None,
        }
        platforms = PLATFORMS[i % len(PLATFORMS)]
        if platforms is not None:
            row["target_platforms"] = platforms
        rows.append(row)
    # The service has listed one post twice, at the end of one page and the start of the next;
    # the later copy carries other platforms.
    twin = dict(rows[24], target_platforms=["youtube"])
    rows.insert(25, twin)
    return rows
