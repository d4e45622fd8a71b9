"""The company's account with the service: its subscription, saved cards, the plans it may move
to, its invoices and its support tickets.

The plan and status here are the ones the company profile shows (`PLAN_KEY`, `STATUS`). The
cards carry what the service sends: an expiry month as two-digit text, a year as text, a card
without brand. One invoice has only a start date, one neither number nor status; one ticket
has no message count, one only its creation date."""

PLAN_KEY = "business"
STATUS = "active"


def plans():
    return [
        {"plan_key": "starter", "display_name": "Starter", "plan_name": "starter", "price_amount": 9900,
         "currency": "AMD", "billing_cycle": "month"},
        {"plan_key": "business", "display_name": "Business", "plan_name": "business", "price_amount": 29000,
         "currency": "AMD", "billing_cycle": "month"},
        {"plan_key": "enterprise", "plan_name": "Enterprise", "price_amount": "790000", "currency": "AMD",
         "billing_cycle": "year"},
    ]


def subscription():
    return {"id": 7, "plan_key": PLAN_KEY, "display_name": "Business", "status": STATUS, "price_amount": 29000,
            "currency": "AMD", "billing_cycle": "month", "current_period_start": "2026-12-01T00:00:00Z",
            "current_period_end": "2027-01-01T00:00:00Z", "trial_ends_at": None, "cancel_at_period_end": False}


def payment_methods():
    return [
        {"id": 1, "card_brand": "Visa", "card_last4": "4242", "cardholder_name": "Anna Petrosyan",
         "card_exp_month": "07", "card_exp_year": 2027, "is_default": True},
        {"id": 2, "card_brand": None, "card_last4": "1234", "cardholder_name": "Ararat Trading LLC",
         "card_exp_month": 3, "card_exp_year": "2026", "is_default": False},
    ]


def account():
    """What the account routes keep and change: the subscription (None: the company has none),
    the cards, the trial end the company record carries, and the shape of the plans answer."""
    return {"subscription": subscription(), "payment_methods": payment_methods(), "company_trial_ends_at": None,
            "company_status": None, "bare": False, "plans_under": "data"}


# The account records test control switches to (see areas/billing.py).
VARIANTS = {
    "default": {},
    # No subscription: the page falls back to the company record's status.
    "no-subscription": {"subscription": None, "company_status": "past_due"},
    # A trial whose end only the company record names; the plan without a display name.
    "company-trial": {"subscription": {"id": 8, "plan_key": "starter", "status": "trial", "price_amount": 9900,
                                       "currency": "AMD", "billing_cycle": "month"},
                      "company_status": "trial", "company_trial_ends_at": "2027-01-15T00:00:00Z"},
    # Nothing but the envelope.
    "bare": {"bare": True},
}


def invoices():
    return [
        {"id": 14, "invoice_number": "INV-2027-0001", "period_start": "2027-01-01T00:00:00Z",
         "description": "Business plan, January 2027", "total_amount": 29000, "currency": "AMD",
         "status": "pending"},
        {"id": 13, "invoice_number": "INV-2026-0012", "period_start": "2026-12-01T00:00:00Z",
         "period_end": "2026-12-31T23:59:59Z", "description": "Business plan, December 2026",
         "total_amount": 29000, "currency": "AMD", "status": "paid"},
        {"id": 12, "invoice_number": "INV-2026-0011", "period_start": "2026-11-01T00:00:00Z",
         "period_end": "2026-11-30T23:59:59Z", "description": "Business plan, November 2026",
         "total_amount": "29000.00", "currency": "AMD", "status": "failed"},
        {"id": 11, "period_start": "2026-10-15T00:00:00Z", "period_end": "2026-10-15T00:00:00Z",
         "description": "SMS package, 5,000 messages", "total_amount": 12500.5, "currency": None},
        {"id": 10, "invoice_number": "INV-2026-0009", "period_start": "2026-09-01T00:00:00Z",
         "period_end": "2026-09-30T23:59:59Z", "description": "Starter plan, September 2026",
         "total_amount": 9900, "currency": "AMD", "status": "paid"},
    ]


def tickets():
    return [
        {"id": 31, "subject": "The November invoice shows our old address", "category": "billing",
         "message_count": 3, "last_message_at": "2026-12-14T09:20:00Z", "created_at": "2026-12-12T15:05:00Z",
         "status": "open"},
        {"id": 30, "subject": "Calls from the PBX account do not reach the call log", "category": "technical",
         "last_message_at": "2026-12-10T17:45:00Z", "created_at": "2026-12-09T11:00:00Z", "status": "in_progress"},
        {"id": 29, "subject": "Please add an export of custom fields", "category": "feature", "message_count": 1,
         "last_message_at": None, "created_at": "2026-11-02T10:00:00Z", "status": "closed"},
    ]
