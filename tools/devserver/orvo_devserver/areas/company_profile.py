"""The company profile (also read by the settings page's quick edit and by the bootstrap's
company name and logo), its about texts and the company-wide settings record.

Every PUT merges the keys it names into the stored record and keeps the others. Anyone signed in
reads the profile; the about texts and the settings need "company.view"; profile and about writes
need "company.edit", settings writes "company.settings.manage"."""
from aiohttp import web

from ..core import API, ApiError, ok, read_json, requires, signed_in
from ..seed import company_profile as seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

# The profile keys a client may write; the slug, plan, status and creation date are the service's.
FIELDS = ("company_name", "website", "industry", "logo_url", "timezone", "default_language", "ai_knowledge_base")
ABOUT_FIELDS = ("about_text", "mission_statement", "vision_statement", "founding_year", "founder_names",
                "company_history", "values_text")


def profile_store(state):
    return state.store("company_profile", lambda: seed.profile(state.company))


def about_store(state):
    return state.store("company_about", seed.about)


def settings_store(state):
    return state.store("company_settings", seed.settings)


def _text_values(body, fields, allow_number=()):
    values = {key: body.get(key) for key in fields if key in body}
    for key, value in values.items():
        if value is None or isinstance(value, str):
            continue
        if key in allow_number and isinstance(value, int) and not isinstance(value, bool):
            continue
        raise ApiError(400, key + " must be text", "VALIDATION_ERROR")
    return values


@routes.get(API + "/company/profile")
@signed_in
async def get_profile(request):
    return ok(dict(profile_store(request.app["state"])))


@routes.put(API + "/company/profile")
@requires("company.edit")
async def put_profile(request):
    values = _text_values(await read_json(request), FIELDS)
    if "company_name" in values and not (values["company_name"] or "").strip():
        raise ApiError(400, "Company name is required", "VALIDATION_ERROR")
    state = request.app["state"]
    profile = profile_store(state)
    profile.update(values)
    # The bootstrap record names the company and shows its logo too.
    state.company["company_name"] = profile["company_name"]
    state.company["logo_url"] = profile.get("logo_url") or ""
    return ok(dict(profile))


@routes.get(API + "/company/about")
@requires("company.view")
async def get_about(request):
    return ok(dict(about_store(request.app["state"])))


@routes.put(API + "/company/about")
@requires("company.edit")
async def put_about(request):
    values = _text_values(await read_json(request), ABOUT_FIELDS, allow_number=("founding_year",))
    about = about_store(request.app["state"])
    about.update(values)
    return ok(dict(about))


@routes.get(API + "/company/settings")
@requires("company.view")
async def get_settings(request):
    return ok(dict(settings_store(request.app["state"])))


@routes.put(API + "/company/settings")
@requires("company.settings.manage")
async def put_settings(request):
    body = await read_json(request)
    if not body:
        raise ApiError(400, "Nothing to save", "VALIDATION_ERROR")
    if any(not key.strip() for key in body):
        raise ApiError(400, "A setting needs a key", "VALIDATION_ERROR")
    settings = settings_store(request.app["state"])
    settings.update(body)
    return ok(dict(settings))


@control_routes.post("/__control/company-reset")
async def control_reset(request):
    """Puts the seeded profile (with the bootstrap's name and logo), about texts and settings back;
    {"about": "empty"} or {"settings": "empty"} stores an empty record instead."""
    body = await read_json(request)
    state = request.app["state"]
    state.company["company_name"] = seed.COMPANY_NAME
    state.company["logo_url"] = seed.LOGO_URL
    state.stores["company_profile"] = seed.profile(state.company)
    state.stores["company_about"] = seed.about()
    state.stores["company_settings"] = {} if body.get("settings") == "empty" else seed.settings()
    if body.get("about") == "empty":
        state.stores["company_about"] = {}
    return ok()
