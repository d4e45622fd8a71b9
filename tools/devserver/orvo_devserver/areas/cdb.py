"""The company database: its categories and cities, the company list (search, category, city,
paging) and the import of companies as leads of the signed-in user's company."""
from aiohttp import web

from ..core import API, ApiError, Listing, as_text, current_user, ok, read_json, requires
from ..seed import cdb as seed
from ..seed.common import BASE_TIME, iso
from .contacts import contacts_store

routes = web.RouteTableDef()

RIGHT = "leads.get_from_companies"

COMPANIES = Listing(search=("name", "category_name", "city", "email", "executive_name"),
                    equal=("category_id", "city"), default_limit=50)


def companies_store(state):
    return state.store("cdb_companies", seed.companies)


@routes.get(API + "/cdb-companies/categories")
@requires(RIGHT)
async def categories(request):
    return ok(request.app["state"].store("cdb_categories", seed.categories))


@routes.get(API + "/cdb-companies/cities")
@requires(RIGHT)
async def cities(request):
    return ok(request.app["state"].store("cdb_cities", seed.cities))


@routes.get(API + "/cdb-companies")
@requires(RIGHT)
async def list_companies(request):
    return COMPANIES.answer(request, companies_store(request.app["state"]))


@routes.post(API + "/cdb-companies/import-to-leads")
@requires(RIGHT)
async def import_to_leads(request):
    """Each known company becomes a lead once; an unknown id or one imported before counts as
    failed. The counts stand beside "success"."""
    body = await read_json(request)
    ids = body.get("company_ids")
    if not isinstance(ids, list) or not all(isinstance(i, int) and not isinstance(i, bool) for i in ids):
        raise ApiError(400, "company_ids must be a list of integers", "BAD_REQUEST")
    state = request.app["state"]
    by_id = {c["id"]: c for c in companies_store(state)}
    done = state.store("cdb_imported", set)
    contacts = contacts_store(state)
    next_id = max([r["id"] for r in contacts if isinstance(r, dict) and isinstance(r.get("id"), int)] + [0]) + 1
    imported = failed = 0
    for cid in ids:
        company = by_id.get(cid)
        if company is None or cid in done:
            failed += 1
            continue
        done.add(cid)
        phones = [as_text(p.get("phone") or p.get("phone_number")) if isinstance(p, dict) else as_text(p)
                  for p in company.get("phones") or []]
        contacts.append({"id": next_id, "contact_type": "lead", "first_name": as_text(company.get("name")),
                         "last_name": "", "contact_company_name": as_text(company.get("name")),
                         "email": as_text(company.get("email")), "phone": next((p for p in phones if p), ""),
                         "city": as_text(company.get("city")), "country": as_text(company.get("country")),
                         "created_at": iso(BASE_TIME), "created_by": current_user(request)["id"],
                         "custom_fields": {}})
        next_id += 1
        imported += 1
    return ok(imported=imported, failed=failed)
