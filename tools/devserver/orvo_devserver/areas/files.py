"""Downloads, public files and uploads: what the client's file handling is tested against."""
import asyncio
import base64
import secrets

from aiohttp import web

from ..core import API, TOKEN_IN_EITHER, ApiError, ok, requires, signed_in, signed_in_user
from ..seed import communications as communications_seed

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


# The body of a download that breaks off: long enough that half of it is a visible part.
BROKEN_BODY = b"id,name\n" + b"".join(b"%d,Row %d\n" % (i, i) for i in range(1, 400))


async def broken_download(request, how):
    """Announces the whole length, sends half of it, then closes the connection ("short") or
    sends nothing more ("stall", until the client gives up)."""
    response = web.StreamResponse(headers={"Content-Type": "text/csv"})
    response.content_length = len(BROKEN_BODY)
    await response.prepare(request)
    await response.write(BROKEN_BODY[: len(BROKEN_BODY) // 2])
    if how == "stall":
        await asyncio.sleep(60)
    request.transport.close()
    return response


@routes.get(API + "/files/download")
async def download(request):
    """A file whose failure and header forms the query picks: status, plain, cd, broken."""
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
    if request.query.get("broken") in ("short", "stall"):
        return await broken_download(request, request.query["broken"])
    headers = {}
    if "cd" in request.query:
        headers["Content-Disposition"] = request.query["cd"]
    return web.Response(body=b"id,name\n1,Anna\n", headers=headers, content_type="text/csv")


@routes.get("/uploads/private/{name}")
@signed_in
async def private_file(request):
    """A server file outside the API that only a signed-in user may fetch (an attachment, a call
    recording)."""
    return web.Response(body=PIXEL_PNG, content_type="image/png")


def attachment_files_store(state):
    """The files of communications and social messages, by folder and name: {"bytes", "type"}."""
    return state.store("attachment_files", communications_seed.attachment_files)


@routes.get("/uploads/{folder:communications|social}/{name}")
@signed_in
async def attachment_file(request):
    """An attachment, a call recording or a social message's picture, looked up by name in its own
    folder's table: a name never reaches a file system path."""
    folder = attachment_files_store(request.app["state"]).get(request.match_info["folder"], {})
    entry = folder.get(request.match_info["name"])
    if entry is None:
        raise ApiError(404, "File not found", "NOT_FOUND")
    return web.Response(body=entry["bytes"], content_type=entry["type"])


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


async def file_parts(request, field="files"):
    """The file parts under `field` of a multipart body: (file name, content type or None, bytes)."""
    reader = await request.multipart()
    found = []
    while True:
        part = await reader.next()
        if part is None:
            break
        if part.name != field:
            continue
        data = await part.read(decode=False)
        found.append((part.filename, part.headers.get("Content-Type"), data))
    return found


# The largest file team chat takes (a stand-in for the service's own limit).
TEAM_CHAT_UPLOAD_LIMIT = 10 * 1024 * 1024


def attachment_kind(mime):
    """"image", "video" or "audio" by the file's content type, else "file"."""
    mime = str(mime or "")
    return next((k for k in ("image", "video", "audio") if mime.startswith(k + "/")), "file")


@routes.post(API + "/team-chat/upload")
@requires("team_chat.view")
async def team_chat_upload(request):
    """Keeps every "files" part and answers where each can be fetched; a file over the limit is
    refused with 413."""
    uploads = uploads_store(request.app["state"])
    files = []
    for filename, kind, data in await file_parts(request):
        if len(data) > TEAM_CHAT_UPLOAD_LIMIT:
            raise ApiError(413, "The file is larger than 10 MB", "FILE_TOO_LARGE")
        key = secrets.token_hex(8) + "-" + (filename or "file")
        uploads[key] = {"bytes": data, "type": kind or "application/octet-stream"}
        files.append({"url": "/uploads/" + key, "name": filename, "original_name": filename, "mime_type": kind,
                      "size": len(data), "kind": attachment_kind(kind)})
    if not files:
        raise ApiError(400, "No files", "NO_FILES")
    return ok(files)

