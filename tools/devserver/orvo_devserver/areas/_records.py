"""The five routes of a record kind the service keeps whole (the marketing posts, the ad
campaigns): the paged list, one record, create, update and delete, each behind its own right.
The kind brings its store, its listing, how a body becomes fields and how a new record is made;
the messages and the 404 name the kind."""
from datetime import datetime, timezone

from ..core import ApiError, current_user, ok, read_json, requires, requires_any


def now_stamp():
    return datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.000Z")


def record_routes(routes, path, *, store, listing, fields, add, view_any, rights, noun):
    """Adds the routes to `routes` and returns the finder of one record by the path's id.

    `fields(body, creating)` gives what a body writes; `add(state, fields, user)` stores a new
    record and returns it; `rights` names the "create", "edit" and "delete" rights."""

    def find(request):
        wanted = int(request.match_info["id"])
        row = next((r for r in store(request.app["state"]) if r.get("id") == wanted), None)
        if row is None:
            raise ApiError(404, "%s not found" % noun, "NOT_FOUND")
        return row

    one = path + "/{id:\\d+}"

    @routes.get(path)
    @requires_any(*view_any)
    async def list_rows(request):
        return listing.answer(request, store(request.app["state"]))

    @routes.get(one)
    @requires_any(*view_any)
    async def get_row(request):
        return ok(find(request))

    @routes.post(path)
    @requires(rights["create"])
    async def create_row(request):
        body = await read_json(request)
        row = add(request.app["state"], fields(body, True), current_user(request))
        return ok(row, status=201, message="%s created" % noun)

    @routes.put(one)
    @requires(rights["edit"])
    async def update_row(request):
        row = find(request)
        body = await read_json(request)
        row.update(fields(body, False))
        row["updated_at"] = now_stamp()
        return ok(row, message="%s updated" % noun)

    @routes.delete(one)
    @requires(rights["delete"])
    async def delete_row(request):
        row = find(request)
        rows = store(request.app["state"])
        rows[:] = [r for r in rows if r.get("id") != row["id"]]
        return ok(message="%s deleted" % noun)

    return find
