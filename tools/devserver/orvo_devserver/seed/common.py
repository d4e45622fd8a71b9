"""What the seed modules share: the moment the demo data is dated from, the service's text forms
of times and money, and a few word lists more than one area draws from."""
from datetime import datetime, timedelta, timezone

BASE_TIME = datetime(2025, 3, 3, 9, 0, 0, tzinfo=timezone.utc)

PRIORITIES = ["low", "medium", "medium", "high", "urgent"]
NOTES = ["Prefers contact by e-mail.", "Pays by bank transfer only.", "Call after 14:00.",
         "Ask about the loyalty discount.", "Звонить после обеда.", "Նախընտրում է հեռախոսազանգ։", None, None]


# Outside text that looks like markup and holds an "&": a few records of every area carry it, so
# that a page which interprets text (a label, a tool tip) or takes "&" for a shortcut shows it.
CANARY = 'R&D <b>bold</b> <img src="file:///etc/hostname"> &amp;'


def canary(text):
    """`text` followed by the canary: long enough to be cut in narrow places, and sorted as `text`."""
    return "%s %s" % (text, CANARY)


def iso(moment):
    return moment.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")


def local_text(moment):
    """The service's zone-less form for dates that users set ("2025-03-05 18:00:00")."""
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def varied_time_text(index, days):
    """BASE_TIME moved by `days`, in the three forms the service sends times in, by `index` in
    turn: zoned UTC, zone-less, and zoned with an offset."""
    moment = BASE_TIME + timedelta(days=days)
    form = index % 3
    if form == 0:
        return iso(moment)
    if form == 1:
        return local_text(moment)
    return moment.strftime("%Y-%m-%dT%H:%M:%S+04:00")


def money(amount):
    return "%.2f" % amount
