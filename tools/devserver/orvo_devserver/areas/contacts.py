"""Contacts (leads and customers): the contact list with search, the type, the list filters,
custom-field filters and paging; the lead sources and the custom-field definitions.

Later screens (the contact form, import, archive) extend this module; the rows live in the
"contacts" store. The list's filters ("name", "mobile", "email", "company" contain their text;
"status_id", "lead_source_id", "assigned_to" (0: nobody), "contact_type" are equal; "created_from"
/ "created_to" a day range; "campaign_id" with "campaign_mode", "campaign_channel" and
"campaign_days" over the seeded campaign sends; "cf[name]" the text of a defined custom field)
are also the bulk-message audience's (areas/bulk.py).
"""
import json
from datetime import datetime, timedelta, timezone
from types import SimpleNamespace

from aiohttp import web

from ..core import (API, ApiError, DateRange, Listing, as_text, check_any, ok, read_json, requires, requires_any,
                    signed_in_user)
from ..seed import contacts as seed
from ..seed.common import BASE_TIME, iso
from ..seed.session import workers
from ._reference import next_id, remove_row, required_name, row_of
from .custom_fields import custom_fields_store

routes = web.RouteTableDef()

VIEW_CONTACTS = ("contacts.view", "leads.view", "customers.view")


def full_name(row):
    return "%s %s" % (row.get("first_name") or "", row.get("last_name") or "")


CONTACTS = Listing(search=("first_name", "last_name", "email", "phone", "mobile", "contact_company_name",
                           full_name),
                   equal=("contact_type", "status_id", "lead_source_id"),
                   dates=[DateRange("created_at", since="created_from", until="created_to")],
                   default_limit=20)
# Filters that look for their text inside a field, ignoring case.
CONTAINS = (("name", full_name),
            ("mobile", lambda r: "%s %s" % (r.get("mobile") or "", r.get("phone") or "")),
            ("email", lambda r: r.get("email")),
            ("company", lambda r: r.get("contact_company_name")))


def contacts_store(state):
    return state.store("contacts", seed.contacts)


def campaign_sends_store(state):
    return state.store("campaign_sends", lambda: seed.campaign_sends(contacts_store(state)))


def custom_values(row):
    """A row's custom fields, stored as an object or as JSON text; anything else is none."""
    values = row.get("custom_fields")
    if isinstance(values, str):
        try:
            values = json.loads(values)
        except ValueError:
            return {}
    return values if isinstance(values, dict) else {}


def _assigned(rows, wanted):
    if not wanted:
        return rows
    if wanted == "0":
        return [r for r in rows if not isinstance(r, dict) or r.get("assigned_to") in (None, "", 0)]
    return [r for r in rows if not isinstance(r, dict) or as_text(r.get("assigned_to")) == wanted]


def _campaign(state, rows, query):
    """Contacts that received (or, with "not_received", did not receive) the campaign, over a
    channel and within the last days when given. Days that are no number count as all time."""
    campaign = query.get("campaign_id")
    if not campaign:
        return rows
    channel = query.get("campaign_channel", "")
    try:
        days = int(query.get("campaign_days", ""))
    except ValueError:
        days = None
    since = BASE_TIME - timedelta(days=days) if days is not None else None
    got = {s["contact_id"] for s in campaign_sends_store(state)
           if as_text(s["campaign_id"]) == campaign and (not channel or s["channel"] == channel)
           and (since is None or s["sent_at"] >= since)}
    received = query.get("campaign_mode", "received") != "not_received"
    return [r for r in rows if not isinstance(r, dict) or ((r.get("id") in got) == received)]


def matching(state, query, entity_type="customer"):
    """The contacts a list query selects, before sorting and paging. Custom-field filters apply
    only to fields defined for `entity_type`; their values are compared as text, never run."""
    rows = CONTACTS.select(SimpleNamespace(query=query), contacts_store(state))
    for param, value_of in CONTAINS:
        needle = query.get(param, "").strip().lower()
        if needle:
            rows = [r for r in rows if not isinstance(r, dict) or needle in as_text(value_of(r)).lower()]
    rows = _assigned(rows, query.get("assigned_to", ""))
    rows = _campaign(state, rows, query)
    defined = {f["field_name"] for f in custom_fields_store(state) if f.get("entity_type") == entity_type}
    for key in query:
        if key.startswith("cf[") and key.endswith("]") and key[3:-1] in defined and query.get(key):
            name, wanted = key[3:-1], query.get(key).strip().lower()
            rows = [r for r in rows if not isinstance(r, dict) or as_text(custom_values(r).get(name)).lower() == wanted]
    return rows


@routes.get(API + "/contacts")
@requires_any(*VIEW_CONTACTS)
async def list_contacts(request):
    page, pagination = CONTACTS.paginate(request, matching(request.app["state"], request.query))
    return ok(page, pagination=pagination)


@routes.get(API + "/contacts/lead-sources")
@requires_any(*VIEW_CONTACTS)
async def lead_sources(request):
    return ok(lead_sources_store(request.app["state"]))




def type_rights(row, action):
    """The rights that allow `action` ("view", "edit", ...) on a contact: the general one and the
    one of its type ("leads" or "customers")."""
    kind = "customers" if isinstance(row, dict) and row.get("contact_type") == "customer" else "leads"
    return ["contacts." + action, kind + "." + action]


def contact_for(request, action):
    """The contact the path names, once the signed-in user may `action` it (404 before 403, so
    a refusal tells nothing about contacts that do not exist)."""
    wanted = request.match_info["id"]
    for row in contacts_store(request.app["state"]):
        if isinstance(row, dict) and as_text(row.get("id")) == wanted:
            check_any(signed_in_user(request), type_rights(row, action))
            return row
    raise ApiError(404, "Contact not found", "NOT_FOUND")


@routes.get(API + "/contacts/{id:[0-9]+}")
async def get_contact(request):
    row = contact_for(request, "view")
    return ok(dict(row, recent_interactions=seed.interactions(row["id"])))


# ----- the contact form, the lead detail and the archive ----------------------------------------

# Fields a save may set; anything else in the body is ignored.
CONTACT_FIELDS = ("contact_type", "first_name", "last_name", "email", "mobile", "phone", "contact_company_name",
                  "notes", "lead_source_id", "custom_fields", "assigned_to", "address_line1", "address_line2", "city",
                  "state_province", "postal_code", "country", "date_of_birth", "job_title", "email_consent",
                  "sms_consent", "phone_consent", "status_id")
ARCHIVE = Listing(search=("first_name", "last_name", "email", "phone", "mobile", full_name),
                  equal=("contact_type",), default_limit=25)


def archive_store(state):
    return state.store("contacts_archive", lambda: seed.archive(workers()))


def _norm(value):
    return as_text(value).strip().lower()


def duplicates(rows, wanted, exclude=None):
    """(blocking, warning): contacts sharing an e-mail, phone or mobile with `wanted`, blocking
    when they also bear its first and last name."""
    keys = [(k, _norm(wanted.get(k))) for k in ("email", "phone", "mobile")]
    keys = [(k, v) for k, v in keys if v]
    name = (_norm(wanted.get("first_name")), _norm(wanted.get("last_name")))
    blocking, warning = [], []
    for row in rows:
        if not isinstance(row, dict) or (exclude is not None and as_text(row.get("id")) == exclude):
            continue
        if not any(_norm(row.get(k)) == v for k, v in keys):
            continue
        match = {k: row.get(k) for k in ("id", "first_name", "last_name", "contact_type", "email", "phone", "mobile")}
        same_name = (_norm(row.get("first_name")), _norm(row.get("last_name"))) == name
        (blocking if same_name else warning).append(match)
    return blocking, warning


@routes.get(API + "/contacts/check-duplicate")
@requires_any("contacts.create", "leads.create", "customers.create", "contacts.edit", "leads.edit", "customers.edit")
async def check_duplicate(request):
    blocking, warning = duplicates(contacts_store(request.app["state"]), request.query,
                                   request.query.get("exclude_id"))
    return ok(blocking=blocking, warning=warning)


def _contact_body(body):
    kind = body.get("contact_type")
    if kind not in ("lead", "customer"):
        raise ApiError(400, "contact_type must be lead or customer", "VALIDATION_ERROR")
    return {k: body[k] for k in CONTACT_FIELDS if k in body}


def _fill_names(state, row):
    """The names the list shows beside the ids a save sets."""
    statuses = seed.status_names()
    sources = {s["id"]: s["source_name"] for s in state.store("lead_sources", seed.lead_sources)}
    row["status_name"] = statuses.get(row.get("status_id"))
    row["source_name"] = sources.get(row.get("lead_source_id"))


def _refuse_duplicate(state, row, exclude=None):
    if duplicates(contacts_store(state), row, exclude)[0]:
        raise ApiError(409, "A contact with this name and phone/email already exists", "duplicate_blocked")


@routes.post(API + "/contacts")
async def create_contact(request):
    user = signed_in_user(request)
    fields = _contact_body(await read_json(request))
    check_any(user, type_rights(fields, "create"))
    state = request.app["state"]
    _refuse_duplicate(state, fields)
    rows = contacts_store(state)
    now = iso(datetime.now(timezone.utc))
    row = dict(fields, id=max([r["id"] for r in rows if isinstance(r, dict)] + [999]) + 1, created_at=now,
               updated_at=now)
    _fill_names(state, row)
    rows.insert(0, row)
    return ok(row, status=201)


@routes.put(API + "/contacts/{id:[0-9]+}")
async def update_contact(request):
    row = contact_for(request, "edit")
    fields = _contact_body(await read_json(request))
    # Turning a lead into a customer (or back) also needs the right over the new type.
    check_any(signed_in_user(request), type_rights(fields, "edit"))
    state = request.app["state"]
    _refuse_duplicate(state, dict(row, **fields), as_text(row["id"]))
    row.update(fields, updated_at=iso(datetime.now(timezone.utc)))
    _fill_names(state, row)
    return ok(row)


@routes.post(API + "/contacts/{id:[0-9]+}/convert")
async def convert_contact(request):
    row = contact_for(request, "edit")
    row.update(contact_type="customer", status_id=None, status_name=None, lead_score=None)
    return ok(row)


@routes.post(API + "/contacts/{id:[0-9]+}/revert")
async def revert_contact(request):
    """A customer back to a lead; the call carries no body, and one sent is refused."""
    row = contact_for(request, "edit")
    if request.body_exists and await request.read():
        raise ApiError(400, "This request takes no body", "BAD_REQUEST")
    row.update(contact_type="lead")
    return ok(row)


def _archive(state, doomed, user):
    """Moves the rows of `doomed` from the contacts to the archive, marked with who deleted them."""
    rows = contacts_store(state)
    rows[:] = [r for r in rows if not any(r is d for d in doomed)]
    for row in doomed:
        row.update(deleter_first_name=user.get("first_name"), deleter_last_name=user.get("last_name"),
                   deleted_at=iso(datetime.now(timezone.utc)))
        archive_store(state).insert(0, row)


@routes.delete(API + "/contacts/{id:[0-9]+}")
async def delete_contact(request):
    row = contact_for(request, "delete")
    _archive(request.app["state"], [row], signed_in_user(request))
    return ok()


@routes.post(API + "/contacts/bulk-delete")
async def bulk_delete_contacts(request):
    """Deletes every contact of "ids" or none: each one must exist and the user must hold the
    delete right of its type."""
    user = signed_in_user(request)
    body = await read_json(request)
    ids = body.get("ids")
    if not isinstance(ids, list) or not ids or not all(isinstance(i, int) and not isinstance(i, bool) for i in ids):
        raise ApiError(400, "ids must be a non-empty list of contact ids", "BAD_REQUEST")
    state = request.app["state"]
    by_id = {r.get("id"): r for r in contacts_store(state) if isinstance(r, dict)}
    doomed = []
    for wanted in dict.fromkeys(ids):
        row = by_id.get(wanted)
        if row is None:
            raise ApiError(404, "Contact not found", "NOT_FOUND")
        check_any(user, type_rights(row, "delete"))
        doomed.append(row)
    _archive(state, doomed, user)
    return ok({"deleted": len(doomed)})


@routes.get(API + "/contacts/archive")
@requires("contacts.archive.view")
async def contacts_archive(request):
    return ARCHIVE.answer(request, archive_store(request.app["state"]))


@routes.post(API + "/contacts/{id:[0-9]+}/restore")
async def restore_contact(request):
    state = request.app["state"]
    archived = archive_store(state)
    wanted = request.match_info["id"]
    row = next((r for r in archived if isinstance(r, dict) and as_text(r.get("id")) == wanted), None)
    if row is None:
        raise ApiError(404, "Contact not found", "NOT_FOUND")
    check_any(signed_in_user(request), type_rights(row, "edit"))
    archived[:] = [r for r in archived if r is not row]
    for key in ("deleter_first_name", "deleter_last_name", "deleted_at"):
        row.pop(key, None)
    contacts_store(state).insert(0, row)
    return ok(row)


    return ok(contact_for(request, "view"))


# The text fields a bulk import takes from each contact; anything else it is sent is not stored.
BULK_TEXT_FIELDS = ("first_name", "last_name", "email", "phone", "mobile", "contact_company_name", "job_title", "notes")


@routes.post(API + "/contacts/bulk")
async def import_contacts(request):
    """Creates every contact of "contacts" in one go, with the import right of each one's type;
    the answer's "message" stands beside "success"."""
    user = signed_in_user(request)
    body = await read_json(request)
    sent = body.get("contacts")
    if not isinstance(sent, list) or not all(isinstance(c, dict) for c in sent):
        raise ApiError(400, "contacts must be a list of objects", "BAD_REQUEST")
    for contact in sent:
        check_any(user, type_rights(contact, "import"))
    rows = contacts_store(request.app["state"])
    next_id = max([r["id"] for r in rows if isinstance(r, dict) and isinstance(r.get("id"), int)] + [0]) + 1
    for offset, contact in enumerate(sent):
        row = {field: as_text(contact.get(field)) for field in BULK_TEXT_FIELDS}
        row.update({"id": next_id + offset,
                    "contact_type": "customer" if contact.get("contact_type") == "customer" else "lead",
                    "custom_fields": contact.get("custom_fields") if isinstance(contact.get("custom_fields"), dict) else {},
                    "created_at": iso(BASE_TIME),
                    "created_by": user["id"]})
        rows.append(row)
    return ok(message="%d contacts imported" % len(sent))
# ----- contact statuses and lead sources (the reference tables) -----
# The bootstrap's contact statuses are the rows of the same store, so a change shows there too.

STATUS_FIELDS = ("status_name", "status_type", "color", "sort_order", "is_default")
LEAD_SOURCE_FIELDS = ("source_name", "description")


def statuses_store(state):
    return state.store("contact_statuses", seed.contact_statuses)


def lead_sources_store(state):
    return state.store("lead_sources", seed.lead_sources)


def _status_fields(body):
    row = {k: body[k] for k in STATUS_FIELDS if k in body}
    row["status_name"] = required_name(body, "status_name", "Status")
    return row


def _keep_one_default(rows, row):
    if row.get("is_default") is True:
        for other in rows:
            if isinstance(other, dict) and other is not row and other.get("is_default"):
                other["is_default"] = False


@routes.get(API + "/contacts/statuses/all")
@requires_any("contact_statuses.view", "contact_statuses.create", "contact_statuses.edit", "contact_statuses.delete")
async def list_statuses(request):
    return ok(statuses_store(request.app["state"]))


@routes.post(API + "/contacts/statuses")
@requires("contact_statuses.create")
async def create_status(request):
    fields = _status_fields(await read_json(request))
    rows = statuses_store(request.app["state"])
    row = {"id": next_id(rows), "status_type": "both", "color": "#6B7280", "sort_order": 0, "is_default": False,
           **fields}
    rows.append(row)
    _keep_one_default(rows, row)
    return ok(row, status=201)


@routes.put(API + "/contacts/statuses/{id}")
@requires("contact_statuses.edit")
async def update_status(request):
    fields = _status_fields(await read_json(request))
    rows = statuses_store(request.app["state"])
    row = row_of(rows, request.match_info["id"], "Status")
    row.update(fields)
    _keep_one_default(rows, row)
    return ok(row)


@routes.delete(API + "/contacts/statuses/{id}")
@requires("contact_statuses.delete")
async def delete_status(request):
    rows = statuses_store(request.app["state"])
    remove_row(rows, row_of(rows, request.match_info["id"], "Status"))
    return ok(message="Status deleted")


def _lead_source_fields(body):
    row = {k: body[k] for k in LEAD_SOURCE_FIELDS if k in body}
    row["source_name"] = required_name(body, "source_name", "Source")
    return row


@routes.get(API + "/contacts/lead-sources/all")
@requires_any("lead_sources.view", "lead_sources.create", "lead_sources.edit", "lead_sources.delete")
async def list_lead_sources(request):
    return ok(lead_sources_store(request.app["state"]))


@routes.post(API + "/contacts/lead-sources")
@requires("lead_sources.create")
async def create_lead_source(request):
    fields = _lead_source_fields(await read_json(request))
    rows = lead_sources_store(request.app["state"])
    row = {"id": next_id(rows), "description": "", **fields}
    rows.append(row)
    return ok(row, status=201)


@routes.put(API + "/contacts/lead-sources/{id}")
@requires("lead_sources.edit")
async def update_lead_source(request):
    fields = _lead_source_fields(await read_json(request))
    row = row_of(lead_sources_store(request.app["state"]), request.match_info["id"], "Lead source")
    row.update(fields)
    return ok(row)


@routes.delete(API + "/contacts/lead-sources/{id}")
@requires("lead_sources.delete")
async def delete_lead_source(request):
    rows = lead_sources_store(request.app["state"])
    remove_row(rows, row_of(rows, request.match_info["id"], "Lead source"))
    return ok(message="Lead source deleted")
