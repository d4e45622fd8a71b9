"""One customer's exchanges: logged communications (calls with a recording ready or still being
prepared, an e-mail with a picture and a PDF, an internal comment, scheduled actions whose notify
list comes as a list and as JSON text, one undated), social-network messages from three platforms
(one without a direction, one with a picture), and the attachment files they point at. Dated from
today's midnight, like the scheduled actions of the notifications area."""
import datetime
import struct
import zlib

from .notifications import local_iso

# A customer with orders and payments in the sales rows, whose page the screenshots show.
TIMELINE_CONTACT_ID = 1178
# A customer with one entry only, so that a filter by contact can be seen to work.
OTHER_CONTACT_ID = 1008


def _at(days, hours, minutes=0):
    today = datetime.datetime.combine(datetime.date.today(), datetime.time(0, 0))
    return local_iso(today + datetime.timedelta(days=days, hours=hours, minutes=minutes))


def timeline():
    """Logged communications of two customers, as GET /customer-interactions/communications lists them."""
    def entry(id_, action, channel, title, content, when, first="Anna", last="Petrosyan", contact=TIMELINE_CONTACT_ID,
              **extra):
        row = {"id": id_, "contact_id": contact, "type": action, "action_type": action, "channel": channel,
               "message_title": title, "message_content": content, "created_at": when,
               "user_first_name": first, "user_last_name": last, "status": "completed", "is_read": True,
               "attachments": []}
        row.update(extra)
        return row
    return [
        entry(2001, "inbound", "phone", "Incoming call", "Asked about the delivery date of order #1042.", _at(0, 10, 12),
              has_recording=1, recording_url="/uploads/communications/call-2001.mp3"),
        entry(2002, "outbound", "email", "Price list 2026", "Sent the new price list and a photo of the showroom.",
              _at(-1, 15, 40), attachments=[
                  {"file_name": "showroom.png", "file_path": "/uploads/communications/showroom.png",
                   "file_type": "image/png"},
                  {"file_name": "price-list-2026.pdf", "file_path": "/uploads/communications/price-list-2026.pdf",
                   "file_type": "application/pdf"},
                  {"file_name": "contract-draft.pdf", "file_path": "/uploads/communications/contract-draft.pdf",
                   "file_type": "application/pdf"}]),
        entry(2003, "outbound", "phone", "Follow-up call", "Confirmed the volume discount.", _at(-2, 11, 5),
              first="Davit", last="Sargsyan", has_recording="false", recording_pending=True),
        entry(2004, "internal_comments", "other", None, "Prefers calls after 14:00; do not send SMS.", _at(-3, 9, 30)),
        entry(2005, "scheduled_action", "phone", "Quarterly check-in", "Ask how the new stock sells.", _at(-4, 16),
              scheduled_at=_at(20, 11), notify_all_workers=0, notify_worker_ids=[2, 3], status="pending"),
        entry(2006, "scheduled_action", "email", "Send the contract", "", _at(-5, 12),
              scheduled_at=_at(25, 10, 30), notify_all_workers="0", notify_worker_ids="[3, 9]", status="pending"),
        entry(2007, "outbound", "sms", None, "Your order is on its way.", None),
        entry(2008, "inbound", "email", "Invoice question", "Which bank account should we pay to?", _at(-1, 9),
              contact=OTHER_CONTACT_ID),
    ]


def social_messages():
    """Social-network messages by contact id, as GET /social-accounts/messages/by-contact/{id} gives them."""
    def message(id_, platform, direction, content, sender, when, media="", kind="text", account="ORVO Demo"):
        row = {"id": id_, "platform": platform, "content": content, "sender_name": sender, "created_at": when,
               "media_url": media, "message_type": kind, "account_name": account}
        if direction is not None:
            row["direction"] = direction
        return row
    return {TIMELINE_CONTACT_ID: [
        message(301, "facebook", "inbound", "Hello! Is the 20 kg pack back in stock?", "Hayk Avagyan",
                _at(0, 12, 30)),
        message(302, "facebook", "outbound", "Yes, it arrived this morning.", "ORVO Demo", _at(0, 12, 45)),
        message(303, "telegram", "inbound", "Sending the photo of the shelf.", None, _at(-1, 18, 20),
                media="/uploads/social/photo.png", kind="image", account="ORVO Telegram"),
        message(304, "instagram", None, "Loved the new packaging!", "hayk.av", _at(-2, 20, 15), account="orvo.demo"),
    ]}


def _png(width, height, top, bottom):
    """A PNG of a vertical gradient from `top` to `bottom` (RGB triples): a picture that reads as one."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b""
    for y in range(height):
        t = y / max(1, height - 1)
        pixel = bytes(round(a + (b - a) * t) for a, b in zip(top, bottom))
        rows += b"\x00" + pixel * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def attachment_files():
    """The files the entries point at, by folder and name: {"bytes", "type"}. "contract-draft.pdf" is
    named by an entry but missing, as a file removed on the server would be."""
    pdf = (b"%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Count 0/Kids[]>>endobj\n"
           b"trailer<</Root 1 0 R>>\n%%EOF\n")
    return {
        "communications": {
            "showroom.png": {"bytes": _png(220, 140, (59, 130, 246), (16, 185, 129)), "type": "image/png"},
            "price-list-2026.pdf": {"bytes": pdf, "type": "application/pdf"},
            "call-2001.mp3": {"bytes": b"ID3\x03\x00\x00\x00\x00\x00\x00" + bytes(64), "type": "audio/mpeg"},
        },
        "social": {
            "photo.png": {"bytes": _png(160, 200, (245, 158, 11), (139, 92, 246)), "type": "image/png"},
        },
    }
