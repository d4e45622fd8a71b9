"""The history of the assistant's change batches: the list (search, outcome filter, 25 a page),
the counts by outcome, and one batch with its items. The assistant area records into the same
store: a proposal as a pending batch, a run as its outcome item by item.

Every path needs "company.changes.view". The store keeps what ran with the values bound apart from
the statement and secrets masked; nothing in it is ever executed."""
import copy

from aiohttp import web

from ..core import API, ApiError, Listing, dumps, ok, requires
from ..seed import change_batches as seed
from ..seed.common import iso
from ._batch_actions import masked

routes = web.RouteTableDef()

BATCHES = Listing(search=("ai_message", "first_name", "last_name", "email", "batch_uuid"), equal=("status",),
                  default_sort=("created_at", "desc"), default_limit=25)

# The row fields of a batch record, as the list sends them.
_ROW_FIELDS = ("id", "batch_uuid", "status", "ai_message", "total_items", "success_items", "failed_items",
               "skipped_items", "first_name", "last_name", "email", "created_at", "executed_at")


def _make():
    rows, items = seed.batches()
    return {"rows": rows, "items": items, "next_id": max(r["id"] for r in rows) + 1}


def change_batches_store(state):
    return state.store("change_batches", _make)


def _row(record):
    return {k: record[k] for k in _ROW_FIELDS if k in record}


def _counts(items):
    statuses = [i["status"] for i in items]
    return {"total_items": len(statuses), "success_items": statuses.count("success"),
            "failed_items": statuses.count("failed"), "skipped_items": statuses.count("skipped")}


def record_proposal(state, user, message, items, session_uuid, now):
    """Records a proposed batch as pending; gives its id in the history."""
    store = change_batches_store(state)
    record_id = store["next_id"]
    store["next_id"] += 1
    records = [{"item_index": item["index"], "action": item["action"], "status": "pending",
                "description": item.get("description", ""), "entity_type": item.get("entity_type", ""),
                "entity_id": None, "params": masked(copy.deepcopy(item.get("params"))), "result_message": "",
                "result_data": None, "sql_executed": "", "sql_params": None, "executed_at": None}
               for item in items]
    record = {"id": record_id, "batch_uuid": "b7c0%04x-5e1d-4a2b-9c3f-%012d" % (record_id, record_id * 7919),
              "status": "pending", "ai_message": message, **_counts(records),
              "first_name": user.get("first_name"), "last_name": user.get("last_name"), "email": user.get("email"),
              "user_id": user["id"], "session_uuid": session_uuid, "created_at": iso(now), "executed_at": None}
    store["rows"].insert(0, record)
    store["items"][record_id] = records
    return record_id


def _record(state, record_id):
    store = change_batches_store(state)
    return next(r for r in store["rows"] if r["id"] == record_id), store["items"][record_id]


def record_run(state, record_id, runs, now):
    """Records the outcome of a run: `runs` holds, per item in batch order, (status, message, the
    parameters it ran with, outcome or None for a skipped item)."""
    record, records = _record(state, record_id)
    at = iso(now)
    for item, (status, message, params, outcome) in zip(records, runs):
        item.update(status=status, result_message=message, params=masked(copy.deepcopy(params)))
        if outcome is not None:
            item.update(entity_id=outcome.entity_id, sql_executed=outcome.sql,
                        sql_params=masked(copy.deepcopy(outcome.sql_params)),
                        result_data=masked(copy.deepcopy(outcome.result)), executed_at=at)
    counts = _counts(records)
    if counts["failed_items"] == 0:
        status = "completed"
    elif counts["success_items"] == 0:
        status = "failed"
    else:
        status = "partial"
    record.update(status=status, executed_at=at, **counts)


def record_rejection(state, record_id):
    record, records = _record(state, record_id)
    record["status"] = "rejected"
    for item in records:
        item["status"] = "skipped"
    record.update(_counts(records))


@routes.get(API + "/change-batches")
@requires("company.changes.view")
async def list_batches(request):
    store = change_batches_store(request.app["state"])
    return BATCHES.answer(request, [_row(r) for r in store["rows"]])


@routes.get(API + "/change-batches/stats")
@requires("company.changes.view")
async def batch_stats(request):
    rows = change_batches_store(request.app["state"])["rows"]
    by = [r["status"] for r in rows]
    return ok({"total_batches": len(rows), "completed_batches": by.count("completed"),
               "partial_batches": by.count("partial"), "failed_batches": by.count("failed")})


@routes.get(API + "/change-batches/{id}/items")
@requires("company.changes.view")
async def batch_items(request):
    store = change_batches_store(request.app["state"])
    raw = request.match_info["id"]
    record = next((r for r in store["rows"] if str(r["id"]) == raw), None)
    if record is None:
        raise ApiError(404, "Batch not found", "NOT_FOUND")
    items = copy.deepcopy(store["items"][record["id"]])
    if record["id"] == seed.WITHOUT_BATCH:
        return web.json_response({"success": True, "items": items}, dumps=dumps)
    return web.json_response({"success": True, "batch": _row(record), "items": items}, dumps=dumps)
