"""The company profile of the settings page's quick edit: name, website and industry."""
from aiohttp import web

from ..core import API, ApiError, ok, read_json, requires, signed_in
from ..seed import company_profile as seed

routes = web.RouteTableDef()

FIELDS = ("company_name", "website", "industry")


def profile_store(state):
    return state.store("company_profile", lambda: seed.profile(state.company))


@routes.get(API + "/company/profile")
@signed_in
async def get_profile(request):
    return ok(dict(profile_store(request.app["state"])))


@routes.put(API + "/company/profile")
@requires("company.edit")
async def put_profile(request):
    body = await read_json(request)
    values = {key: body.get(key) for key in FIELDS if key in body}
    for key, value in values.items():
        if value is not None and not isinstance(value, str):
            raise ApiError(400, key + " must be text", "VALIDATION_ERROR")
    if "company_name" in values and not (values["company_name"] or "").strip():
        raise ApiError(400, "Company name is required", "VALIDATION_ERROR")
    state = request.app["state"]
    profile = profile_store(state)
    profile.update(values)
    # The bootstrap record names the company too.
    state.company["company_name"] = profile["company_name"]
    return ok(dict(profile))
