"""The media library: files by type, category, file type and name; the four counters; categories
with their counts; the detail, its edit and delete; multipart uploads, kept in the uploads store so
that "/uploads/<key>" serves them back; and the slow AI image. A file named "refused.txt" is always
refused, so that a failed upload can be shown."""
import asyncio
import os
import secrets
from datetime import datetime, timezone

from aiohttp import web

from ..core import API, ApiError, Listing, ok, read_json, requires, requires_any
from ..seed import media as seed
from .files import PIXEL_PNG, uploads_store

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

MEDIA = API + "/media"
CATEGORIES = MEDIA + "/categories"
VIEW_ANY = ("media.view", "media.create", "media.edit", "media.delete")
CATEGORY_VIEW_ANY = VIEW_ANY + ("media_categories.view", "media_categories.create", "media_categories.edit",
                                "media_categories.delete")
TYPES = ("image", "video", "document", "other")
PLURALS = {"images": "image", "videos": "video", "documents": "document", "others": "other"}
REFUSED_NAME = "refused.txt"
AI_IMAGE_SECONDS = 1.5
AI_STYLES = ("professional", "creative", "minimal", "vibrant", "elegant", "modern", "natural", "bold")

FILES = Listing(search=("original_name", "file_name", "description"), equal=("category_id", "file_type"),
                sortable=("created_at", "id"), default_limit=24)


def media_store(state):
    return state.store("media", seed.media)


def categories_store(state):
    return state.store("media_categories", seed.categories)


def _next_id(rows):
    return max((r["id"] for r in rows), default=0) + 1


def _now():
    return datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def _number(request, what):
    text = request.match_info["id"]
    if not text.isdigit():
        raise ApiError(404, what + " not found", "NOT_FOUND")
    return int(text)


def _find_media(request):
    number = _number(request, "File")
    row = next((r for r in media_store(request.app["state"]) if r["id"] == number), None)
    if row is None:
        raise ApiError(404, "File not found", "NOT_FOUND")
    return row


def _find_category(request):
    number = _number(request, "Category")
    row = next((c for c in categories_store(request.app["state"]) if c["id"] == number), None)
    if row is None:
        raise ApiError(404, "Category not found", "NOT_FOUND")
    return row


@routes.get(MEDIA)
@requires_any(*VIEW_ANY)
async def list_media(request):
    rows = media_store(request.app["state"])
    plural = request.query.get("category")
    if plural:
        wanted = PLURALS.get(plural)
        rows = [r for r in rows if r.get("media_type") == wanted]
    return FILES.answer(request, rows)


@routes.get(MEDIA + "/files")
@requires_any(*VIEW_ANY)
async def list_files(request):
    """The files of one type and category at once, for the page editor's picker: "media_type",
    "category_id" (absent: every category) and "limit" (default 100), without paging."""
    rows = media_store(request.app["state"])
    wanted = request.query.get("media_type")
    if wanted:
        rows = [r for r in rows if r.get("media_type") == wanted]
    category = request.query.get("category_id")
    if category is not None:
        if not category.isdigit():
            raise ApiError(400, "category_id must be a number", "VALIDATION_ERROR")
        rows = [r for r in rows if r.get("category_id") == int(category)]
    limit = request.query.get("limit", "100")
    if not limit.isdigit():
        raise ApiError(400, "limit must be a number", "VALIDATION_ERROR")
    return ok(rows[:int(limit)])


@routes.get(MEDIA + "/stats")
@requires_any(*VIEW_ANY)
async def stats(request):
    rows = media_store(request.app["state"])
    count = {t: sum(1 for r in rows if r.get("media_type") == t) for t in TYPES}
    return ok({"total": len(rows), "images": count["image"], "videos": count["video"],
               "documents": count["document"]})


def _shown_category(state, row):
    files = [m for m in media_store(state) if m.get("category_id") == row["id"]]
    counts = {"count_" + t: sum(1 for m in files if m.get("media_type") == t) for t in TYPES}
    return dict(row, media_count=len(files), **counts)


@routes.get(CATEGORIES)
@requires_any(*CATEGORY_VIEW_ANY)
async def list_categories(request):
    state = request.app["state"]
    return ok([_shown_category(state, c) for c in categories_store(state)])


def _category_fields(body):
    name = str(body.get("name") or "").strip()
    if not name:
        raise ApiError(400, "Category name is required", "VALIDATION_ERROR")
    return {"category_name": name, "description": str(body.get("description") or "").strip(),
            "color": str(body.get("color") or "")}


@routes.post(CATEGORIES)
@requires("media_categories.create")
async def create_category(request):
    rows = categories_store(request.app["state"])
    row = dict(_category_fields(await read_json(request)), id=_next_id(rows))
    rows.append(row)
    return ok(row, status=201)


@routes.put(CATEGORIES + r"/{id:\d+}")
@requires("media_categories.edit")
async def update_category(request):
    row = _find_category(request)
    fields = _category_fields(await read_json(request))
    row.pop("name", None)
    row.update(fields)
    return ok(row)


@routes.delete(CATEGORIES + r"/{id:\d+}")
@requires("media_categories.delete")
async def delete_category(request):
    row = _find_category(request)
    state = request.app["state"]
    categories_store(state).remove(row)
    for m in media_store(state):
        if m.get("category_id") == row["id"]:
            m["category_id"] = None
    return ok()


@routes.get(MEDIA + r"/{id:\d+}")
@requires_any(*VIEW_ANY)
async def get_media(request):
    return ok(_find_media(request))


@routes.put(MEDIA + r"/{id:\d+}")
@requires("media.edit")
async def update_media(request):
    row = _find_media(request)
    body = await read_json(request)
    category = body.get("category_id")
    if category is not None and (not isinstance(category, int) or isinstance(category, bool)):
        raise ApiError(400, "category_id must be a number", "VALIDATION_ERROR")
    row.update(alt_text=str(body.get("alt_text") or ""), description=str(body.get("description") or ""),
               category_id=category)
    return ok(row)


@routes.delete(MEDIA + r"/{id:\d+}")
@requires("media.delete")
async def delete_media(request):
    row = _find_media(request)
    media_store(request.app["state"]).remove(row)
    return ok()


def _media_type(mime, extension):
    mime = str(mime or "")
    if mime.startswith("image/"):
        return "image"
    if mime.startswith("video/"):
        return "video"
    if extension in ("pdf", "doc", "docx", "xls", "xlsx", "txt", "csv"):
        return "document"
    return "other"


def _extension(name):
    """The file type of an uploaded name: its last extension, letters and digits only."""
    ext = os.path.splitext(str(name or ""))[1][1:].lower()
    return ext if ext.isalnum() and len(ext) <= 8 else ""


@routes.post(MEDIA + "/upload")
@requires("media.create")
async def upload(request):
    fields, files = {}, []
    reader = await request.multipart()
    while True:
        part = await reader.next()
        if part is None:
            break
        data = await part.read(decode=False)
        if part.filename is None:
            fields[part.name] = data.decode("utf-8", "replace")
        elif part.name == "file":
            files.append((part.filename, part.headers.get("Content-Type"), data))
    if len(files) != 1:
        raise ApiError(400, "One file is required", "NO_FILE")
    name, mime, data = files[0]
    # What each upload carried besides its file, for tests (the request log keeps no multipart).
    request.app["state"].store("media_upload_fields", list).append(dict(fields, file=os.path.basename(name or "")))
    if os.path.basename(str(name or "")) == REFUSED_NAME:
        raise ApiError(415, "This file type is not allowed", "FILE_TYPE")
    category = fields.get("category_id")
    if category is not None and not category.isdigit():
        raise ApiError(400, "category_id must be a number", "VALIDATION_ERROR")
    ext = _extension(name)
    # The stored key is ours: the uploaded name never becomes part of a path.
    key = "media-" + secrets.token_hex(8) + ("." + ext if ext else "")
    uploads_store(request.app["state"])[key] = {"bytes": data, "type": mime or "application/octet-stream"}
    rows = media_store(request.app["state"])
    kind = _media_type(mime, ext)
    row = {"id": _next_id(rows), "media_type": kind, "original_name": name, "file_name": key, "file_type": ext,
           "mime_type": mime, "file_size": len(data), "alt_text": fields.get("alt_text", ""),
           "description": fields.get("description", ""), "category_id": int(category) if category else None,
           "created_at": _now(), "file_url": "/uploads/" + key,
           "thumbnail_url": "/uploads/" + key if kind == "image" else None}
    rows.insert(0, row)
    return ok(row, status=201)


@routes.post(MEDIA + "/generate-ai-image")
@requires("media.create")
async def generate_ai_image(request):
    body = await read_json(request)
    style = body.get("style")
    if style not in AI_STYLES:
        raise ApiError(400, "Unknown style", "VALIDATION_ERROR")
    await asyncio.sleep(AI_IMAGE_SECONDS)
    key = "media-ai-" + secrets.token_hex(6) + ".png"
    uploads_store(request.app["state"])[key] = {"bytes": PIXEL_PNG, "type": "image/png"}
    rows = media_store(request.app["state"])
    row = {"id": _next_id(rows), "media_type": "image", "original_name": "ai-%s.png" % style, "file_name": key,
           "file_type": "png", "mime_type": "image/png", "file_size": len(PIXEL_PNG),
           "alt_text": "", "description": str(body.get("additionalPrompt") or ""), "category_id": None,
           "created_at": _now(), "file_url": "/uploads/" + key, "thumbnail_url": "/uploads/" + key}
    rows.insert(0, row)
    return ok(row, status=201)


@control_routes.post("/__control/media-reset")
async def media_reset(request):
    """The seeded files and categories again; the text fields uploads carried, forgotten."""
    state = request.app["state"]
    state.stores["media"] = seed.media()
    state.stores["media_categories"] = seed.categories()
    state.stores["media_upload_fields"] = []
    return ok()


@control_routes.post("/__control/media-upload-fields")
async def media_upload_fields(request):
    """The text fields of every upload since the last reset, with the file's base name."""
    return ok(request.app["state"].store("media_upload_fields", list))
