"""The company profile, its about texts and the company-wide settings.

The profile carries the seeded company's name and logo (those of company.json), a time zone the
client's list lacks ("Asia/Yerevan"), and the plan and status of its subscription (those of
seed/billing.py). The about record sends its founding year as a number. The settings record holds
an items-per-page value outside the client's choices, a switch as the text "TRUE", a currency
outside the four the client lists, and custom keys in mixed case with a number, an object, a
list and a null among their values."""
from . import billing

# The seeded name and logo of company.json, which a saved profile replaces.
COMPANY_NAME = "Ararat Trading LLC"
LOGO_URL = "/uploads/company/logo.png"

# A logo address that answers with something other than an image (the preview's broken state).
NOT_AN_IMAGE_LOGO = "/uploads/company/logo.txt"


def profile(company):
    return {"company_name": company.get("company_name", ""), "website": "https://orvo.example",
            "industry": "Retail", "logo_url": company.get("logo_url", ""),
            "ai_knowledge_base": "We sell coffee machines and beans in Yerevan.\nDelivery takes two days.",
            "timezone": "Asia/Yerevan", "default_language": "hy", "company_slug": "ararat-trading",
            "subscription_plan": billing.PLAN_KEY, "subscription_status": billing.STATUS,
            "created_at": "2024-03-15T09:30:00Z"}


def about():
    return {"about_text": "Ararat Trading imports and services coffee equipment.",
            "mission_statement": "Good coffee in every office.", "vision_statement": "",
            "founding_year": 2015, "founder_names": "Aram Petrosyan, Lilit Sargsyan",
            "company_history": "Started as a single shop on Abovyan street.", "values_text": "Honesty. Care."}


def settings():
    return {"currency": "GBP", "items_per_page": 30, "email_notifications": "TRUE", "task_reminders": False,
            "marketing_alerts": 1, "compact_mode": "yes", "frequency_cap_days": 7,
            "date_format": "DD.MM.YYYY", "time_format": "24h",
            "Zeta_mode": "on", "alpha_limit": 12, "branding": {"primary": "#3355FF"},
            "allowed_ips": ["10.0.0.1", "10.0.0.2"], "welcome_text": "Barev!", "legacy_flag": None}
