"""More scheduled customer actions for the customer actions page, counted from today's midnight:
the range boundaries, undated ones, done ones in the past, unread ones, every channel, the message
under either key, the worker ids as text, as a list and empty, times with and without a zone."""
import datetime

from .common import iso, local_text


def _zoned(moment):
    """The same local moment written with the server's offset ("2025-03-05T18:00:00+04:00")."""
    return moment.astimezone().isoformat()


def scheduled_actions():
    today = datetime.datetime.combine(datetime.date.today(), datetime.time(0, 0))

    def at(days, hours=0, minutes=0, form=local_text):
        return form(today + datetime.timedelta(days=days, hours=hours, minutes=minutes))

    def action(id_, channel, title, when, status="pending", is_read=True, contact=("", ""), body=None,
               body_key="message_content", notify_all=1, workers=None, user=("Anna", "Petrosyan")):
        row = {"id": id_, "type": "scheduled_action", "action_type": "scheduled_action", "channel": channel,
               "message_title": title, "scheduled_at": when, "is_read": is_read, "status": status,
               "contact_id": 1000 + id_ % 7, "contact_first_name": contact[0], "contact_last_name": contact[1],
               "user_first_name": user[0], "user_last_name": user[1],
               "notify_all_workers": notify_all, "notify_worker_ids": workers}
        if body is not None:
            row[body_key] = body
        return row

    return [
        # On the range boundaries: today's midnight, yesterday's last minute, +24 h, +7 x 24 h.
        action(110, "phone", "Morning call to the warehouse", at(0), contact=("Hayk", "Manukyan"), is_read=False),
        action(111, "sms", "Late reminder", at(0, 0, -1), contact=("Ani", "Hakobyan"), body="Your order is ready."),
        action(112, "email", "Send the signed contract", at(1), contact=("Lilit", "Avetisyan"),
               body="Contract 2026/14 with the stamp.", body_key="message_body", notify_all=0, workers="[2, 4]"),
        action(113, "linkedin", "Congratulate on the new office", at(7), contact=("Gor", "Vardanyan"),
               notify_all=0, workers=[3, 5]),
        # Without a date.
        action(114, "other", "Ask for a reference", None, contact=("Mariam", "Sargsyan"), is_read=False),
        action(115, "website_chat", "", None, contact=("Narek", "Petrosyan"), body="Reply in the chat widget."),
        # Done ones in the past.
        action(116, "phone", "Confirm the payment", at(-1, 10), status="completed", contact=("Tigran", "Hovhannisyan")),
        action(117, "email", "Send the invoice copy", at(-4, 9, 30), status="cancelled", contact=("Armen", "Grigoryan")),
        action(118, "instagram", "Answer the story reply", at(-2, 18), status="rejected", contact=("Sona", "Mkrtchyan")),
        # Unread ones, every channel, ids in each form, with and without a zone.
        action(119, "messenger", "Share the delivery photos", at(0, 14, 30, _zoned), is_read=False,
               contact=("Ruzanna", "Ghazaryan"), notify_all=0, workers="[1,2]"),
        action(120, "twitter", "Thank for the mention", at(2, 12, form=iso), contact=("Vahe", "Karapetyan"),
               notify_all=0, workers=""),
        action(121, "whatsapp", "Send the catalogue", at(2, 16), is_read=0, contact=("Елена", "Смирнова"),
               body="Новый каталог со скидками.", body_key="message_body", notify_all=0, workers=[6]),
        action(122, "telegram", "Remind about the demo", at(4, 11), is_read="false", contact=("Karen", "Mirzoyan"),
               notify_all=0, workers="[]"),
        action(123, "email", "Ask for feedback on the service visit with the engineer and the sales manager", at(-1, 9),
               is_read=False, contact=("Armine", "Stepanyan"), body="Short survey link and a thank-you note."),
        action(124, "phone", "Discuss the discount", at(6, 17, 30), status="in_progress", contact=("Davit", "Sahakyan"),
               notify_all=0, workers="[5, 2, 3]"),
        action(125, "sms", "Birthday greetings", at(3, 9), contact=("Lusine", "Harutyunyan"), body=""),
        action(126, "website_chat", "Follow up on the chat question", at(1, 10, form=_zoned), is_read=False,
               contact=("Hasmik", "Avagyan"), notify_all=0, workers=None),
        action(127, "linkedin", "Introduce the new account manager", at(12, 10), contact=("Aram", "Khachatryan")),
        action(128, "other", "Visit the branch", at(-6, 15), contact=("Seda", "Poghosyan"), is_read=False),
        action(129, "instagram", "Post the case study", at(0, 16), status="completed", contact=("Levon", "Arakelyan")),
        action(130, "messenger", "Check the reorder", at(-9, 11), contact=("", ""), user=("", "")),
    ]
