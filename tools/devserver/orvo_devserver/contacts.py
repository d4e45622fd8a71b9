"""Contacts (leads and customers): the contact list with search and paging.

Later areas (contact lists with filters, the contact form, import, archive) extend this module;
the rows live in `state.stores["contacts"]`.
"""
from . import demo_data
from .catalog import matches, require_any
from .core import API, ok, paginate

_SEARCHED = ("first_name", "last_name", "email", "phone", "mobile", "contact_company_name")


def contacts_store(state):
    return state.stores.setdefault("contacts", demo_data.contacts())


def setup(app, state):
    async def list_contacts(request):
        require_any(state, request, ["contacts.view", "leads.view", "customers.view"])
        rows = contacts_store(state)
        needle = request.query.get("search", "").strip().lower()
        if needle:
            rows = [r for r in rows
                    if matches(r, needle, _SEARCHED)
                    or needle in ("%s %s" % (r.get("first_name") or "", r.get("last_name") or "")).lower()]
        page, pagination = paginate(rows, request, default_limit=20)
        return ok(page, pagination=pagination)

    app.router.add_get(API + "/contacts", list_contacts)
