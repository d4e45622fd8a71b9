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
from datetime import timedelta
from types import SimpleNamespace

from aiohttp import web

from ..core import (API, ApiError, DateRange, Listing, as_text, check_any, ok, read_json, requires, requires_any,
                    signed_in_user)
from ..seed import contacts as seed
from ._reference import next_id, remove_row, required_name, row_of
from .custom_fields import custom_fields_store
from ..seed.common import BASE_TIME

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
    return ok(contact_for(request, "view"))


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
