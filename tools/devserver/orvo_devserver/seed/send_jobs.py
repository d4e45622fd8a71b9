"""The bulk-send job history: SMS and Viber send jobs of the past weeks (a page and more of them, in
every status, one still running), an e-mail job that is still being sent, and the recipients of
every seeded job of the three channels, their statuses adding up to the job's counts.

The e-mail jobs themselves live with the bulk sheet's (seed/bulk.py asks for the running one and
for the recipients here)."""
from datetime import datetime, timedelta

from .common import BASE_TIME, iso

FIRST_NAMES = ["Anna", "Davit", "Mariam", "Tigran", "Lilit", "Aram", "Nare", "Gor", "Ани", "Сергей",
               "Armine", "Hayk", "Ելենա", "Karen", "Sona", "Vardan"]
LAST_NAMES = ["Petrosyan", "Hakobyan", "Sargsyan", "Grigoryan", "Avetisyan", "Karapetyan", "Мартиросян",
              "Vardanyan", "Ghazaryan", "Harutyunyan", "Մկրտչյան", "Khachatryan"]
COMPANIES = ["Ararat Trade", "", "Yerevan Motors", "", "Garni Foods", "", "", "Sevan Tours"]

SMS_ERRORS = ["Number is not in service", "Blocked by the carrier", "Delivery report: expired"]
VIBER_ERRORS = ["User is not on Viber", "Message blocked by the recipient", "Account suspended"]
EMAIL_ERRORS = ["Mailbox does not exist", "Mailbox is full", "Rejected as spam by the receiving server"]

USERS = ["Davit Sargsyan", "Lilit Avetisyan", "Anna Petrosyan"]

# (message, campaign, status, total, sent, failed, days ago)
SMS_SHAPES = [
    ("Ararat Trade: -20% on winter tyres until Sunday. Show this SMS at the till.", "Spring sale 2025",
     "processing", 180, 74, 6, 0),
    ("Your order is ready for pickup at Ararat Trade, Tumanyan 12.", "", "pending", 40, 0, 0, 0),
    ("{first_name}, thank you for being with us! A gift awaits you in store.", "Loyalty members",
     "completed", 64, 60, 4, 2),
    ("Շնորհավորում ենք, {first_name}։ Ձեզ սպասում է նվեր մեր խանութում։", "New Year greetings",
     "completed", 120, 120, 0, 5),
    ("Black Friday: -30% on everything, today only!", "Black Friday", "partial", 210, 188, 22, 8),
    ("Напоминаем: ваш счёт нужно оплатить до пятницы.", "", "completed", 35, 35, 0, 10),
    ("Delivery window tomorrow 10:00-14:00. Reply STOP to opt out.", "", "failed", 12, 0, 12, 12),
    ("New collection has arrived - come and see it first.", "Spring sale 2025", "cancelled", 90, 30, 0, 13),
]

VIBER_SHAPES = [
    ("Hi {first_name}! Our new collection has arrived - come and see it first.", "Spring sale 2025",
     "Ararat Trade", "AraratTrade", "processing", 96, 40, 2, 0),
    ("How was your last purchase, {first_name}? Reply with a number from 1 to 5.", "",
     "ORVO notifications", "ORVO", "completed", 48, 45, 3, 3),
    ("Սիրելի {first_name}, մեր խանութը բացվել է Գյումրիում։", "Loyalty members",
     "Ararat Trade", "AraratTrade", "completed", 150, 150, 0, 9),
    ("Скидка 15% для постоянных клиентов до конца месяца.", "Loyalty members",
     "", "Lilit.Sales", "partial", 70, 52, 18, 16),
    ("Paused offer: see you next season.", "", "Ararat Trade", "AraratTrade", "cancelled", 30, 0, 0, 21),
]

# The e-mail job still being sent: (subject, campaign, total, sent, failed).
RUNNING_EMAIL = ("Spring sale: new arrivals for {first_name}", "Spring sale 2025", 250, 96, 4)


def _text(n):
    """Counts as the service sends them from its database: numeric text."""
    return str(n)


def _person(i):
    return (FIRST_NAMES[(i * 7) % len(FIRST_NAMES)], LAST_NAMES[(i * 5 + i // 3) % len(LAST_NAMES)],
            COMPANIES[i % len(COMPANIES)])


def _mobile(i):
    return "+374 %02d %03d %03d" % ((91, 93, 94, 77, 98, 55)[i % 6], (i * 37) % 1000, (i * 91 + 13) % 1000)


def _email(first, last, i):
    """Addresses are Latin whatever script the name is written in."""
    def part(name, fallback):
        return name.lower() if name.isascii() else fallback
    return "%s.%s%d@example.am" % (part(first, "client"), part(last, "am"), i)


def _statuses(total, sent, failed, job_status):
    """The recipients' statuses in list order: sent, then failed, then what is left (sending and
    pending while the job runs, cancelled when it was cancelled)."""
    left = total - sent - failed
    if job_status == "cancelled":
        rest = ["cancelled"] * left
    else:
        sending = min(left, 10) if job_status == "processing" else 0
        rest = ["sending"] * sending + ["pending"] * (left - sending)
    return ["sent"] * sent + ["failed"] * failed + rest


def _recipients(job, channel, created, errors):
    total, sent, failed = (int(job[k]) for k in ("total_recipients", "sent_count", "failed_count"))
    people = []
    for n, status in enumerate(_statuses(total, sent, failed, job["status"])):
        i = job["id"] * 31 + n
        first, last, company = _person(i)
        done = status in ("sent", "failed")
        person = {"id": n + 1, "recipient_first_name": first, "recipient_last_name": last,
                  "recipient_company_name": company, "status": status,
                  "attempt_count": (3 if status == "failed" else 1) if done else (1 if status == "sending" else 0),
                  "sent_at": iso(created + timedelta(minutes=2 + n // 20)) if status == "sent" else None,
                  "last_error": errors[n % len(errors)] if status == "failed" else None}
        if channel == "email":
            person["recipient_email"] = _email(first, last, i)
        else:
            person["recipient_mobile"] = _mobile(i)
        people.append(person)
    return people


def _created(days_ago, i):
    return BASE_TIME - timedelta(days=days_ago, hours=2 * i, minutes=17 * i)


def sms_jobs():
    jobs = []
    for i, (message, campaign, status, total, sent, failed, days) in enumerate(SMS_SHAPES):
        jobs.append({"id": 701 + i, "status": status, "message": message, "campaign_name": campaign,
                     "total_recipients": _text(total), "sent_count": _text(sent), "failed_count": _text(failed),
                     "created_at": iso(_created(days, i)), "created_by_name": USERS[i % len(USERS)],
                     "error_message": "The SMS gateway rejected the sender name" if status == "failed" else None})
    # Older finished sends, so that the history runs to a second page.
    for i in range(16):
        total = 20 + 7 * i
        failed = i % 3
        jobs.append({"id": 720 + i, "status": "completed", "message": "Weekly reminder #%d: your bonus points are waiting."
                     % (i + 1), "campaign_name": "Loyalty members" if i % 2 else "", "total_recipients": _text(total),
                     "sent_count": _text(total - failed), "failed_count": _text(failed),
                     "created_at": iso(_created(22 + 3 * i, i)), "created_by_name": USERS[(i + 1) % len(USERS)],
                     "error_message": None})
    return jobs


def viber_jobs():
    jobs = []
    for i, (message, campaign, label, sender, status, total, sent, failed, days) in enumerate(VIBER_SHAPES):
        jobs.append({"id": 801 + i, "status": status, "message": message, "campaign_name": campaign,
                     "account_label": label, "sender": sender,
                     "total_recipients": _text(total), "sent_count": _text(sent), "failed_count": _text(failed),
                     "created_at": iso(_created(days, i)), "created_by_name": USERS[(i + 2) % len(USERS)],
                     "error_message": None})
    return jobs


def running_email_job():
    """The e-mail job of the history that is still being sent."""
    subject, campaign, total, sent, failed = RUNNING_EMAIL
    return {"id": 305, "status": "processing", "subject": subject, "campaign_name": campaign,
            "sender_name": "ORVO mailer", "sender_email": "noreply@mail.orvo.example", "account_label": "",
            "use_system_email": True, "total_recipients": total, "sent_count": sent, "failed_count": failed,
            "created_at": iso(BASE_TIME - timedelta(hours=1)), "user_name": "Lilit Avetisyan", "error_message": None,
            "subject_template": subject,
            "body_html_template": "<p>Dear {first_name},</p><p>Our spring collection is in the shops now.</p>",
            "body_text_template": "Dear {first_name}, our spring collection is in the shops now."}


def _by_job(jobs, channel, errors):
    out = {}
    for job in jobs:
        out[job["id"]] = _recipients(job, channel, _parse(job["created_at"]), errors)
    return out


def _parse(text):
    return datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.000Z").replace(tzinfo=BASE_TIME.tzinfo)


def email_job_recipients(jobs):
    """The recipients of the seeded e-mail jobs, by job id."""
    return _by_job(jobs, "email", EMAIL_ERRORS)


def sms_job_recipients():
    return _by_job(sms_jobs(), "sms", SMS_ERRORS)


def viber_job_recipients():
    return _by_job(viber_jobs(), "viber", VIBER_ERRORS)
