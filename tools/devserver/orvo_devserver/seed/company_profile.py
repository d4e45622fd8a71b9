"""The company profile: the seeded company's name with a website and an industry, and the plan
and status of its subscription (those of seed/billing.py)."""
from . import billing


def profile(company):
    return {"company_name": company.get("company_name", ""), "website": "https://orvo.example",
            "industry": "Retail", "subscription_plan": billing.PLAN_KEY, "subscription_status": billing.STATUS}
