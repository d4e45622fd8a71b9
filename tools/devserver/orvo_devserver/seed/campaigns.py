"""Ad campaigns: every type and status, budgets as the service has sent them over the years
(numbers, numeric text, 0, text that is no number), start and end dates with and without a zone,
and audiences and goals as objects, as text holding an object, as text that is not JSON, and with
keys the client does not edit."""
import json
from datetime import timedelta

from .common import BASE_TIME, canary, iso, varied_time_text

TYPES = ["email", "social", "sms", "multi-channel"]
STATUSES = ["draft", "scheduled", "active", "paused", "completed", "cancelled"]

NAMES = [
    "Spring sale 2025", "Loyalty members", "Black Friday", "New Year greetings", "Գարնանային զեղչեր",
    "Summer launch", "Back to school", "Webinar: smart stock", "Новогодняя распродажа", "Referral month",
    "Flash weekend", "Customer win-back", "Brand week in Yerevan", "Partner fair", "Holiday gift cards",
    "Mobile app launch", "Feedback survey", "Autumn collection", "VIP evening", "Clearance",
    "Newsletter relaunch", "Valentine's offers", "Women's day", "Easter baskets", "Anniversary 10 years",
    "Cashback March", "Wine festival", "Student discounts",
]

# (audience, goals) in the forms the service has stored them, cycled over the campaigns.
AUDIENCES = [
    {"age": "25-40", "location": "Yerevan", "interests": ["sport", "music"], "gender": "all", "language": "hy"},
    json.dumps({"age": "18-30", "interests": ["fashion", "travel"], "segment": "students"}),
    "everyone in Gyumri",
    {"segment": "vip", "age": "30+", "language": "ru", "interests": "wine"},
    None,
    "",
]
GOALS = [
    {"reach": 15000, "conversions": 1500, "clicks": 4200, "engagement_rate": 3.5, "roi": 120},
    json.dumps({"reach": 8000, "impressions": 25000.5, "roi": "85", "budget_split": {"email": 60, "social": 40}}),
    "not decided yet",
    {"conversions": "many", "kpi_owner": "Ani"},
    None,
    {},
]
BUDGETS = [250000, "120000.50", 0, "n/a", 1234567.5, -500, "75000", None]


def campaigns():
    rows = []
    for i, name in enumerate(NAMES):
        created = BASE_TIME - timedelta(days=60 - i * 2, hours=i)
        row = {
            "id": i + 1,
            "campaign_name": canary(name) if i == 6 else name,
            "description": ("Campaign for %s.\nPlanned with the sales team." % name) if i % 4 != 3 else None,
            "campaign_type": TYPES[i % len(TYPES)],
            "status": STATUSES[i % len(STATUSES)],
            "budget": BUDGETS[i % len(BUDGETS)],
            "start_date": varied_time_text(i, i - 10) if i % 5 != 4 else None,
            "end_date": varied_time_text(i + 1, i + 20) if i % 3 != 2 else None,
            "target_audience": AUDIENCES[i % len(AUDIENCES)],
            "goals": GOALS[i % len(GOALS)],
            "created_at": iso(created),
            "created_by": 1,
        }
        rows.append(row)
    # One row as an old version of the service sent it: no status, no type.
    rows[-1].pop("status")
    rows[-1].pop("campaign_type")
    return rows
