"""Message templates of the three channels ("/sms-templates", "/viber-templates",
"/email-templates"): the whole list (open to any signed-in user: the bulk message sheet reads it
too), one template, create, update and delete under the channel's own rights, and the AI
generation, which stores a new template of the type asked for. Bodies are stored as they come.

Test control: `POST /__control/templates-reset` restores the seeded templates of every channel."""
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, ApiError, Listing, current_user, ok, read_json, requires, signed_in
from ..seed import message_templates as seed

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

LIST = Listing(search=("template_name", "category"), equal=("category",), default_limit=100)

# channel: (path, store name, seed, permission prefix, the fields a write keeps)
CHANNELS = {
    "sms": ("/sms-templates", "sms_templates", seed.sms_templates, "sms_templates",
            ("template_name", "content", "category", "variables", "is_active")),
    "viber": ("/viber-templates", "viber_templates", seed.viber_templates, "viber_templates",
              ("template_name", "content", "variables", "category", "is_active")),
    "email": ("/email-templates", "email_templates", seed.email_templates, "email_templates",
              ("template_name", "subject", "body_text", "body_html", "variables", "category", "is_active")),
}


def store(state, channel):
    _, name, make, _, _ = CHANNELS[channel]
    return state.store(name, make)


def _now():
    return datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")


def _find(request, channel):
    wanted = int(request.match_info["id"])
    row = next((t for t in store(request.app["state"], channel) if t.get("id") == wanted), None)
    if row is None:
        raise ApiError(404, "Template not found", "NOT_FOUND")
    return row


def _fields(channel, body, creating):
    fields = {k: body[k] for k in CHANNELS[channel][4] if k in body}
    if creating or "template_name" in body:
        name = body.get("template_name")
        if not isinstance(name, str) or not name.strip():
            raise ApiError(400, "Template name is required", "VALIDATION_ERROR")
    return fields


def _add(state, channel, fields, user):
    rows = store(state, channel)
    row = {"id": max([r["id"] for r in rows] + [0]) + 1, "is_active": True, **fields,
           "created_at": _now(), "created_by": user["id"]}
    rows.append(row)
    return row


def _generated(channel, kind, info):
    title = kind.replace("_", " ").capitalize()
    extra = (" " + info.strip()) if info and info.strip() else ""
    if channel == "email":
        text = "Dear {first_name}, this is our %s message.%s" % (title.lower(), extra)
        return {"template_name": "AI: " + title, "subject": title + " from Ararat Trade",
                "body_text": text, "body_html": "<p>%s</p>" % text, "category": title, "is_active": True}
    return {"template_name": "AI: " + title, "content": "Hi {first_name}! %s from Ararat Trade.%s" % (title, extra),
            "category": title, "is_active": True}


def _register(channel):
    path, _, _, prefix, _ = CHANNELS[channel]

    @routes.get(API + path)
    @signed_in
    async def list_templates(request):
        return LIST.answer(request, store(request.app["state"], channel))

    @routes.get(API + path + "/{id:\\d+}")
    @signed_in
    async def get_template(request):
        return ok(_find(request, channel))

    @routes.post(API + path)
    @requires(prefix + ".create")
    async def create_template(request):
        body = await read_json(request)
        row = _add(request.app["state"], channel, _fields(channel, body, True), current_user(request))
        return ok(row, status=201, message="Template created")

    @routes.put(API + path + "/{id:\\d+}")
    @requires(prefix + ".edit")
    async def update_template(request):
        row = _find(request, channel)
        body = await read_json(request)
        row.update(_fields(channel, body, False))
        row["updated_at"] = _now()
        return ok(row, message="Template updated")

    @routes.delete(API + path + "/{id:\\d+}")
    @requires(prefix + ".delete")
    async def delete_template(request):
        row = _find(request, channel)
        store(request.app["state"], channel).remove(row)
        return ok(message="Template deleted")

    @routes.post(API + path + "/generate-ai")
    @requires(prefix + ".create")
    async def generate_template(request):
        body = await read_json(request)
        kind = body.get("templateType")
        if not isinstance(kind, str) or not kind:
            raise ApiError(400, "Template type is required", "VALIDATION_ERROR")
        info = body.get("additionalInfo")
        if info is not None and not isinstance(info, str):
            raise ApiError(400, "additionalInfo must be text", "VALIDATION_ERROR")
        row = _add(request.app["state"], channel, _generated(channel, kind, info), current_user(request))
        return ok(row, status=201, message="Template generated")


for _channel in CHANNELS:
    _register(_channel)


@control_routes.post("/__control/templates-reset")
async def reset_templates(request):
    """The seeded templates of every channel again, as on a fresh start."""
    for _, name, _, _, _ in CHANNELS.values():
        request.app["state"].stores.pop(name, None)
    return ok()
