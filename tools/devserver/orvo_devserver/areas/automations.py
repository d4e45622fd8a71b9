"""Automation rules, first part: one rule, the fields a condition may use, and saving a condition.

A condition is SQL that the hosted service runs; the stand-in stores what it is sent as text and
never runs or parses it. Literal paths ("fields/available") come before the rule id.
"""
from aiohttp import web

from ..core import API, ApiError, ok, read_json, requires, requires_any
from ..seed import automations as seed

routes = web.RouteTableDef()


def automations_store(state):
    return state.store("automations", seed.automations)


def fields_store(state):
    return state.store("automation_fields", seed.available_fields)


def find_rule(request):
    rule_id = int(request.match_info["id"])
    for row in automations_store(request.app["state"]):
        if row["id"] == rule_id:
            return row
    raise ApiError(404, "Automation not found", "NOT_FOUND")


@routes.get(API + "/automations/fields/available")
@requires_any("automations.view", "automations.edit")
async def available_fields(request):
    return ok(fields_store(request.app["state"]))


@routes.get(API + r"/automations/{id:\d+}")
@requires("automations.view")
async def get_rule(request):
    return ok(find_rule(request))


@routes.patch(API + r"/automations/{id:\d+}/condition")
@requires("automations.edit")
async def save_condition(request):
    body = await read_json(request)
    condition = body.get("condition_sql")
    if not isinstance(condition, str) or not condition.strip():
        raise ApiError(400, "condition_sql is required", "VALIDATION_ERROR")
    rule = find_rule(request)
    rule["condition_sql"] = condition
    return ok(rule)
