"""Downloads, public files and uploads: what the client's file handling is tested against."""
import base64
import secrets

from aiohttp import web

from ..core import API, TOKEN_IN_EITHER, ApiError, ok, requires, signed_in, signed_in_user

routes = web.RouteTableDef()

# A 1x1 PNG, standing in for the company logo and other public images.
PIXEL_PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")


def uploads_store(state):
    """What was uploaded, by the key in its public URL: {"bytes", "type"}."""
    return state.store("uploads", dict)


async def read_parts(request):
    """Every part of a multipart body: fields as text, files by name, type and size."""
    parts = []
    reader = await request.multipart()
    while True:
        part = await reader.next()
        if part is None:
            break
        data = await part.read(decode=False)
        entry = {"name": part.name, "filename": part.filename,
                 "content_type": part.headers.get("Content-Type"), "size": len(data)}
        if part.filename is None:
            entry["value"] = data.decode("utf-8", "replace")
        parts.append(entry)
    return parts


@routes.get(API + "/files/download")
async def download(request):
    """A file whose failure and header forms the query picks: status, plain, cd."""
    status = int(request.query.get("status", "200"))
    if status != 200:
        if request.query.get("plain"):
            return web.Response(status=status, text="gateway trouble")
        body = {"success": False}
        if request.query.get("error", "1") == "1":
            body["error"] = "File not found"
        return web.json_response(body, status=status)
    # Downloads carry the token in the query as well as in the header.
    signed_in_user(request, TOKEN_IN_EITHER)
    headers = {}
    if "cd" in request.query:
        headers["Content-Disposition"] = request.query["cd"]
    return web.Response(body=b"id,name\n1,Anna\n", headers=headers, content_type="text/csv")


@routes.get("/uploads/{name}")
@routes.get("/uploads/company/{name}")
async def public_file(request):
    name = request.match_info["name"]
    uploads = uploads_store(request.app["state"])
    if name in uploads:
        entry = uploads[name]
        return web.Response(body=entry["bytes"], content_type=entry["type"])
    if name.endswith(".png"):
        return web.Response(body=PIXEL_PNG, content_type="image/png")
    raise web.HTTPNotFound()


@routes.post(API + "/uploads/echo")
@signed_in
async def upload_echo(request):
    """What a multipart upload carried; "refuse" answers 413, with a message when "message"."""
    parts = await read_parts(request)
    if request.query.get("refuse"):
        body = {"success": False}
        if request.query.get("refuse") == "message":
            body["error"] = "File too large"
        return web.json_response(body, status=413)
    return ok({"parts": parts})


@routes.post(API + "/team-chat/upload")
@requires("team_chat.view")
async def team_chat_upload(request):
    """Keeps every "files" part and answers where each can be fetched."""
    uploads = uploads_store(request.app["state"])
    reader = await request.multipart()
    files = []
    while True:
        part = await reader.next()
        if part is None:
            break
        if part.name != "files":
            continue
        data = await part.read(decode=False)
        key = secrets.token_hex(8) + "-" + (part.filename or "file")
        uploads[key] = {"bytes": data, "type": part.headers.get("Content-Type", "application/octet-stream")}
        files.append({"url": "/uploads/" + key, "name": part.filename,
                      "mime_type": part.headers.get("Content-Type"), "size": len(data)})
    if not files:
        raise ApiError(400, "No files", "NO_FILES")
    return ok(files)

