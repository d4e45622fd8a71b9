"""Contacts (leads and customers): the contact list with search and paging.

Later screens (contact lists with filters, the contact form, import, archive) extend this module;
the rows live in the "contacts" store.
"""
from aiohttp import web

from ..core import API, Listing, requires_any
from ..seed import contacts as seed

routes = web.RouteTableDef()


def full_name(row):
    return "%s %s" % (row.get("first_name") or "", row.get("last_name") or "")


CONTACTS = Listing(search=("first_name", "last_name", "email", "phone", "mobile", "contact_company_name",
                           full_name),
                   default_limit=20)


def contacts_store(state):
    return state.store("contacts", seed.contacts)


@routes.get(API + "/contacts")
@requires_any("contacts.view", "leads.view", "customers.view")
async def list_contacts(request):
    return CONTACTS.answer(request, contacts_store(request.app["state"]))
