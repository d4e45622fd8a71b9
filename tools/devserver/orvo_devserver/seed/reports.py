"""Saved reports with the blocks a run of each gives, and the AI edit conversation of each.

The first report holds one block of every kind the client draws (a metric card, a bar chart of
two series, a line chart, an area chart, an eight-slice pie, a donut, a table of an unknown type
with 250 rows, a block that failed with "timeout" and one without rows), and one bar label
holding "<b>" so that markup in data shows as text. Rows are dicts written in column order: the
client reads the columns of a block in the order the server writes them.
"""
import copy
import random
from datetime import timedelta

from .common import BASE_TIME, canary, iso

_MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
_CATEGORIES = ["Coffee", "Tea", "<b>Gift boxes</b>", "Dried fruit", "Sweets", "Accessories"]
_SOURCES = ["Website", "Instagram", "Facebook", "Referral", "Cold call", "Exhibition", "Telegram", "Walk-in"]
_CUSTOMERS = ["Ani Hakobyan", "Иван Смирнов", "Emily Walker", "Արամ Պետրոսյան", "Ольга Кузнецова",
              "Green Valley LLC", "Noyan Tapan Café", "Марина Ли"]
_ORDER_STATUSES = ["new", "confirmed", "shipped", "delivered", "cancelled"]


def _overview_blocks():
    rnd = random.Random(14105)
    by_category = []
    for c in _CATEGORIES:
        last_year = round(rnd.uniform(300000, 2400000), 2)
        by_category.append({"category": c, "this_year": round(last_year * rnd.uniform(0.7, 1.5), 2), "last_year": last_year})
    daily = []
    for d in range(30):
        day = BASE_TIME - timedelta(days=29 - d)
        daily.append({"day": day.strftime("%b %d"), "total": round(rnd.uniform(150000, 900000) + d * 9000, 2)})
    weekly = [{"week": "W%d" % (w + 1), "new_customers": rnd.randrange(4, 30), "new_leads": rnd.randrange(20, 90)}
              for w in range(12)]
    sources = [{"source": s, "leads": n} for s, n in zip(_SOURCES, [412, 266, 198, 151, 87, 64, 41, 17])]
    statuses = [{"status": "Delivered", "count": 214}, {"status": "Shipped", "count": 58},
                {"status": "Confirmed", "count": 31}, {"status": "Cancelled", "count": 23}]
    orders = []
    for i in range(250):
        created = BASE_TIME - timedelta(hours=7 * i)
        orders.append({"order_no": "ORD-%04d" % (1250 - i), "customer": rnd.choice(_CUSTOMERS),
                       "amount": "%.2f" % rnd.uniform(2500, 480000), "items": rnd.randrange(1, 12),
                       "status": rnd.choice(_ORDER_STATUSES), "created_at": iso(created)})
    return [
        {"label": "Revenue this month", "object_type": "metric_card",
         "data": [{"total_revenue": 18450000.5, "orders": 326, "average_order": "56595.40", "period": "March 2025"}]},
        {"label": "Revenue by category, this year and last", "object_type": "bar_chart", "data": by_category},
        {"label": "Daily sales, last 30 days", "object_type": "line_chart", "data": daily},
        {"label": "New customers and leads by week", "object_type": "area_chart", "data": weekly},
        {"label": "Lead sources", "object_type": "pie_chart", "data": sources},
        {"label": "Orders by status", "object_type": "donut_chart", "data": statuses},
        {"label": "All orders", "object_type": "order_ledger", "data": orders},
        {"label": "Stock by warehouse", "object_type": "bar_chart", "error": "timeout",
         "data": [{"warehouse": "Main", "units": 1200}]},
        {"label": "Refunds this month", "object_type": "table", "data": []},
    ]


def _top_products_block():
    return {"label": "Top products", "object_type": "table",
            "data": [{"product": "Espresso blend 1 kg", "quantity": 148, "revenue": "1923000.00"},
                     {"product": "Чай улун 250 г", "quantity": 96, "revenue": "499200.00"},
                     {"product": "Չրերի տուփ", "quantity": 71, "revenue": "852000.00"}]}


def reports():
    """The saved reports, each with its blocks and its AI edit conversation."""
    rows = [
        {"id": 1, "name": "Sales overview", "description": "Revenue, orders and leads at a glance",
         "status": "active", "access_hash": "7f3a9c21e40b5d18",
         "first_name": "Anna", "last_name": "Petrosyan", "blocks": _overview_blocks(),
         "history": [{"role": "user", "content": "Show revenue by category as bars with the order count."},
                     {"role": "assistant", "content": "I added a bar chart of revenue and orders by category."}]},
        {"id": 2, "name": "Lead sources", "description": "Where new leads come from",
         "status": "draft", "access_hash": "",
         "first_name": "Davit", "last_name": "Sargsyan",
         "blocks": [copy.deepcopy(_overview_blocks()[4])], "history": []},
        {"id": 3, "name": "Top products", "description": "",
         "status": "active", "access_hash": "0b81d5f6aa3c9e27",
         "first_name": "Anna", "last_name": "Petrosyan", "blocks": [_top_products_block()], "history": []},
        {"id": 4, "name": canary("Empty report"), "description": "Nothing built yet",
         "status": "draft", "access_hash": None,
         "first_name": "", "last_name": "", "blocks": [], "history": []},
        # No status: the list shows it as a draft.
        {"id": 5, "name": "Payments this quarter", "description": "Paid, pending and overdue invoices",
         "access_hash": "9c0e5b7d41aa20f3",
         "first_name": "Mariam", "last_name": "Hakobyan",
         "blocks": [copy.deepcopy(_overview_blocks()[0])], "history": []},
        {"id": 6, "name": "Customers by city",
         "description": "Every customer counted by the city of their address, with the share of each city in the year's revenue",
         "status": "active", "access_hash": "c4d2a19e77b3f015",
         "first_name": "Davit", "last_name": "Sargsyan", "blocks": [_top_products_block()], "history": []},
    ]
    for row in rows:
        row["block_count"] = len(row["blocks"])
    return rows


def schedules():
    """The mailing schedules of the reports, as the service keeps them: the recipients of one as a
    list, of another as the text of a list holding an id as text and a junk element, "is_active"
    as 0 or 1. "next_run_at" is computed when a list is read."""
    return [
        {"id": 1, "report_id": 1, "frequency": "weekly", "hour_of_day": 8, "day_of_week": 1, "day_of_month": None,
         "recipient_user_ids": [1, 2], "is_active": 1},
        {"id": 2, "report_id": 1, "frequency": "monthly", "hour_of_day": 9, "day_of_week": None, "day_of_month": 15,
         "recipient_user_ids": "[3, \"4\", \"x\", 9999]", "is_active": 0},
        {"id": 3, "report_id": 3, "frequency": "daily", "hour_of_day": 18, "day_of_week": None, "day_of_month": None,
         "recipient_user_ids": "", "is_active": 1},
    ]


def block_of_kind(kind):
    """A block of the seeded overview of `kind` (a table: the top products)."""
    if kind == "table":
        return _top_products_block()
    return next(b for b in _overview_blocks() if b["object_type"] == kind)


def added_table_block():
    """The block the stand-in's AI editor adds when asked for a table."""
    return _top_products_block()
