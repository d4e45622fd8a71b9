"""What the seed modules share: the moment the demo data is dated from, the service's text forms
of times and money, and a few word lists more than one area draws from."""
from datetime import datetime, timezone

BASE_TIME = datetime(2025, 3, 3, 9, 0, 0, tzinfo=timezone.utc)

PRIORITIES = ["low", "medium", "medium", "high", "urgent"]
NOTES = ["Prefers contact by e-mail.", "Pays by bank transfer only.", "Call after 14:00.",
         "Ask about the loyalty discount.", "Звонить после обеда.", "Նախընտրում է հեռախոսազանգ։", None, None]


def iso(moment):
    return moment.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")


def local_text(moment):
    """The service's zone-less form for dates that users set ("2025-03-05 18:00:00")."""
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def money(amount):
    return "%.2f" % amount
