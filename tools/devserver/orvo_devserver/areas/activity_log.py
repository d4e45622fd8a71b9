"""The activity log of the sales records: the entries the service writes for every change of a
request, order, delivery or payment (through `record_activity`, which the sales routes call), their
list with its filters, and their export as a CSV file."""
import csv
import io
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, DateRange, Listing, requires
from ..seed import activity_log as seed
from ..seed.session import workers
from .stores import deliveries_store, orders_store, requests_store, transactions_store

routes = web.RouteTableDef()

RIGHT = "customers.activity.view"


def _user_name(row):
    return "%s %s" % (row.get("user_first_name") or "", row.get("user_last_name") or "")


def _customer_name(row):
    return "%s %s" % (row.get("customer_first_name") or "", row.get("customer_last_name") or "")


ACTIVITY = Listing(search=("description", "activity_description", "entity_number", _user_name, _customer_name),
                   equal=("category", "user_id", "contact_id", "entity_type"),
                   dates=[DateRange("created_at")], sortable=("created_at",),
                   default_sort=("created_at", "desc"), default_limit=25)
EXPORT_COLUMNS = ["created_at", "activity_type", "category", "description", "entity_type", "entity_number",
                  "customer", "user"]


def activity_store(state):
    return state.store("activity_log", lambda: seed.activity_entries(
        {"request": requests_store(state), "order": orders_store(state), "delivery": deliveries_store(state),
         "transaction": transactions_store(state)}, workers()))


def record_activity(state, user, entity_type, record, action, number_key):
    """Writes what `user` did (`action`: "created", "status_changed", ...) to one record; the
    newest entry comes first."""
    entries = activity_store(state)
    activity_type = "%s_%s" % (entity_type, action)
    number = record.get(number_key)
    entries.insert(0, {
        "id": max([e["id"] for e in entries if isinstance(e, dict) and isinstance(e.get("id"), int)] + [0]) + 1,
        "created_at": datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z"),
        "activity_type": activity_type,
        "category": seed.category_of(activity_type),
        "activity_description": seed.describe(activity_type, number),
        "description": seed.describe(activity_type, number),
        "entity_type": entity_type,
        "entity_id": record.get("id"),
        "entity_number": number,
        "user_id": user["id"] if user else None,
        "user_first_name": user.get("first_name") if user else None,
        "user_last_name": user.get("last_name") if user else None,
        "customer_first_name": record.get("customer_first_name"),
        "customer_last_name": record.get("customer_last_name"),
        "contact_id": record.get("contact_id"),
        "metadata": None,
    })


@routes.get(API + "/customer-interactions/activity-log")
@requires(RIGHT)
async def list_activity(request):
    return ACTIVITY.answer(request, activity_store(request.app["state"]))


@routes.get(API + "/customer-interactions/activity-log/export")
@requires(RIGHT)
async def export_activity(request):
    """The entries the filters select, all of them, as a CSV file named by the day."""
    rows = [r for r in ACTIVITY.select(request, activity_store(request.app["state"])) if isinstance(r, dict)]
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\r\n")
    writer.writerow(EXPORT_COLUMNS)
    for row in rows:
        writer.writerow([row.get("created_at") or "", row.get("activity_type") or "", row.get("category") or "",
                         row.get("activity_description") or row.get("description") or "",
                         row.get("entity_type") or "", row.get("entity_number") or "",
                         _customer_name(row).strip(), _user_name(row).strip()])
    name = "activity-log-%s.csv" % datetime.now(timezone.utc).strftime("%Y-%m-%d")
    return web.Response(body=out.getvalue().encode("utf-8"), content_type="text/csv", charset="utf-8",
                        headers={"Content-Disposition": 'attachment; filename="%s"' % name})
