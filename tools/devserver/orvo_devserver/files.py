"""Downloads, public files and uploads: what the client's file handling is tested against."""
import base64
import secrets

from aiohttp import web

from .core import API, ApiError, ok

# A 1x1 PNG, standing in for the company logo and other public images.
PIXEL_PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")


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


def setup(app, state):
    uploads = state.stores.setdefault("uploads", {})

    def authenticate_any(request):
        """Downloads carry the token in the query as well as in the header."""
        if request.query.get("token"):
            return state.authenticate_query(request)
        return state.authenticate(request)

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
        authenticate_any(request)
        headers = {}
        if "cd" in request.query:
            headers["Content-Disposition"] = request.query["cd"]
        return web.Response(body=b"id,name\n1,Anna\n", headers=headers, content_type="text/csv")

    async def public_file(request):
        name = request.match_info["name"]
        if name in uploads:
            entry = uploads[name]
            return web.Response(body=entry["bytes"], content_type=entry["type"])
        if name.endswith(".png"):
            return web.Response(body=PIXEL_PNG, content_type="image/png")
        raise web.HTTPNotFound()

    async def upload_echo(request):
        state.require(request)
        parts = await read_parts(request)
        if request.query.get("refuse"):
            body = {"success": False}
            if request.query.get("refuse") == "message":
                body["error"] = "File too large"
            return web.json_response(body, status=413)
        return ok({"parts": parts})

    async def team_chat_upload(request):
        state.require(request, "team_chat.view")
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

    app.router.add_get(API + "/files/download", download)
    app.router.add_get("/uploads/{name}", public_file)
    app.router.add_get("/uploads/company/{name}", public_file)
    app.router.add_post(API + "/uploads/echo", upload_echo)
    app.router.add_post(API + "/team-chat/upload", team_chat_upload)
