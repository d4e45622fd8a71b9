"""Message templates of the three channels. The first rows are the ones the bulk message sheet
offers (some without "is_active", some without a category); the rows after them are inactive, so
the sheet never offers them, and carry what the templates page must cope with: categories that
differ only by blanks or letter case, variables as an object, as text holding JSON, as text that
is no JSON and as "", an empty "body_text", creation dates inside and outside the last week, and
an SMS one character longer than a single segment."""
import json
from datetime import datetime, timedelta, timezone

from .common import canary, iso

LONG_SMS = ("Dear {first_name}, your order #20417 has been packed and leaves our Yerevan warehouse today. "
            "Expect the courier between 10:00 and 18:00. Questions? Call us!")[:161].ljust(161, ".")


def _recent(days):
    """A creation date `days` before the moment the stand-in started (the page counts the last week)."""
    return iso(datetime.now(timezone.utc) - timedelta(days=days))


def sms_templates():
    return [
        {"id": 1, "template_name": "Order ready", "category": "Orders", "is_active": True,
         "content": "Hello {first_name}, your order is ready for pickup at Ararat Trade.", "created_at": _recent(2)},
        {"id": 2, "template_name": "Spring discount", "category": "Promotions", "is_active": True,
         "content": "{first_name}, -15% on everything until 31 March. Show this SMS at the till.",
         "variables": {"discount": "15%"}, "created_at": _recent(30)},
        {"id": 3, "template_name": "Old winter sale", "category": "Promotions", "is_active": False,
         "content": "Winter sale is over."},
        {"id": 4, "template_name": "Payment reminder", "category": "", "content":
         "Dear {full_name}, a friendly reminder that your invoice is due tomorrow."},
        {"id": 5, "template_name": "Ծննդյան շնորհավորանք", "category": "greetings", "is_active": "1",
         "content": "Շնորհավորում ենք, {first_name}։ Ձեզ սպասում է նվեր մեր խանութում։"},
        {"id": 6, "template_name": "Delivery window", "category": "  ", "is_active": 1,
         "body_text": "Your delivery arrives tomorrow between 10:00 and 14:00."},
        {"id": 7, "template_name": "Promo weekend", "category": "Promo", "is_active": False,
         "content": "Weekend promo: two for one on all coffee, {first_name}.",
         "variables": json.dumps({"first_name": "Anna"}), "created_at": _recent(6)},
        {"id": 8, "template_name": "Promo with blanks", "category": " Promo ", "is_active": "false",
         "content": "Promo stored with blanks around its category.", "variables": "not json at all",
         "created_at": _recent(8)},
        {"id": 9, "template_name": "Lower-case promo", "category": "promo", "is_active": 0,
         "content": LONG_SMS, "variables": ""},
    ]


def viber_templates():
    return [
        {"id": 31, "template_name": "New collection", "category": "Promotions", "is_active": True,
         "content": "Hi {first_name}! Our new collection has arrived — come and see it first.",
         "created_at": _recent(1)},
        {"id": 32, "template_name": "Feedback request", "is_active": True,
         "message": "How was your last purchase, {first_name}? Reply with a number from 1 to 5."},
        {"id": 33, "template_name": "Paused offer", "category": "Promotions", "is_active": False,
         "content": "This offer is paused."},
    ]


def email_templates():
    return [
        {"id": 51, "template_name": "Welcome", "category": "Onboarding", "is_active": True,
         "subject": "Welcome to Ararat Trade, {first_name}",
         "body_html": "<p>Dear {first_name},</p><p>Thank you for choosing <b>Ararat Trade</b>. "
                      "Your personal manager will contact you shortly.</p>",
         "body_text": "", "variables": {"first_name": "Customer"}, "created_at": _recent(3)},
        {"id": 52, "template_name": "Monthly newsletter", "category": "Newsletters", "is_active": True,
         "subject": "What is new in March",
         "body_html": "<h2>March news</h2><ul><li>New warehouse in Gyumri"
                      "</li><li>Free delivery over 50,000 AMD</li></ul>",
         "body_text": "March news\n- New warehouse in Gyumri\n- Free delivery over 50,000 AMD",
         "created_at": _recent(12)},
        {"id": 53, "template_name": canary("Invoice overdue"), "category": "", "subject": "Your invoice is overdue",
         "body_html": "", "body_text": "Dear {full_name}, our records show an unpaid invoice. Please contact us."},
        {"id": 54, "template_name": "Retired promo", "category": "Newsletters", "is_active": False,
         "subject": "Old promo", "body_html": "<p>Old</p>"},
        {"id": 55, "template_name": "Loyalty card", "category": "Promo", "is_active": False, "subject": "",
         "body_html": "<p>Your loyalty card is <b>ready</b>.</p>", "body_text": "Your loyalty card is ready.",
         "created_at": _recent(5)},
    ]
