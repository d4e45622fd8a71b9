"""Bulk messaging: the accounts a company may send from, campaigns, a few finished
e-mail send jobs, and the recipients the carriers and mail servers turn away."""
from datetime import timedelta

from . import send_jobs
from .common import BASE_TIME, iso

# Sendable e-mail accounts in all three owner groups, in the order the service lists them.
EMAIL_ACCOUNTS = [
    {"id": 12, "account_label": "Sales", "email_address": "sales@ararat-trade.am", "owner_type": "company",
     "owner_user_name": None},
    {"id": 3, "account_label": "ORVO mailer", "email_address": "noreply@mail.orvo.example", "owner_type": "system",
     "owner_user_name": None},
    {"id": 14, "account_label": "", "email_address": "lilit.avetisyan@ararat-trade.am", "owner_type": "user",
     "owner_user_name": "Lilit Avetisyan"},
    {"id": 15, "account_label": "Support desk", "email_address": "support@ararat-trade.am", "owner_type": "company",
     "owner_user_name": None},
    {"id": 18, "account_label": "Davit (Gmail)", "email_address": "davit.sargsyan@gmail.com", "owner_type": "user",
     "owner_user_name": "Davit Sargsyan"},
]

# Viber accounts: the id is sent back as text.
VIBER_ACCOUNTS = [
    {"id": "vb-ararat", "account_label": "Ararat Trade", "sender_id": "AraratTrade", "owner_type": "company",
     "owner_user_name": None},
    {"id": 7, "account_label": "ORVO notifications", "sender_id": "ORVO", "owner_type": "system",
     "owner_user_name": None},
    {"id": 21, "account_label": "", "sender_id": "Lilit.Sales", "owner_type": "user",
     "owner_user_name": "Lilit Avetisyan"},
]

CAMPAIGN_NAMES = ["Spring sale 2025", "Loyalty members", "Black Friday", "New Year greetings"]

# Contacts whose number or address the far end refuses (by contact id), with the reason given.
UNDELIVERABLE_MOBILES = {1003: "Number is not in service", 1008: "Blocked by the carrier"}
UNDELIVERABLE_EMAILS = {1005: "Mailbox does not exist", 1017: "Mailbox is full"}

DEFAULT_MAX_RECIPIENTS = 500


def email_accounts():
    return [dict(a) for a in EMAIL_ACCOUNTS]


def viber_accounts():
    return [dict(a) for a in VIBER_ACCOUNTS]


def campaigns():
    return [{"id": i + 1, "campaign_name": name} for i, name in enumerate(CAMPAIGN_NAMES)]


def email_jobs():
    """Finished e-mail send jobs of the past weeks and the job history's running one
    (seed/send_jobs.py); new sends are added after them."""
    jobs = []
    shapes = [("Welcome to Ararat Trade", "Loyalty members", "completed", 120, 120, 0),
              ("What is new in February", "", "partial", 342, 331, 11),
              ("Black Friday: -30% on everything", "Black Friday", "completed", 488, 488, 0),
              ("Price list 2025", "", "failed", 60, 0, 60)]
    for i, (subject, campaign, status, total, sent, failed) in enumerate(shapes):
        created = BASE_TIME - timedelta(days=40 - 9 * i, hours=3 * i)
        jobs.append({
            "id": 301 + i, "status": status, "subject": subject, "campaign_name": campaign,
            "sender_name": "Sales", "sender_email": "sales@ararat-trade.am", "account_label": "Sales",
            "use_system_email": False, "total_recipients": total, "sent_count": sent, "failed_count": failed,
            "created_at": iso(created), "user_name": "Davit Sargsyan",
            "error_message": "SMTP authentication failed" if status == "failed" else None,
            "subject_template": subject, "body_html_template": "<p>%s</p>" % subject,
            "body_text_template": subject,
        })
    jobs.append(send_jobs.running_email_job())
    return jobs


def email_job_recipients():
    """The recipients of each job, by job id (those of the seeded jobs from seed/send_jobs.py)."""
    return send_jobs.email_job_recipients(email_jobs())
