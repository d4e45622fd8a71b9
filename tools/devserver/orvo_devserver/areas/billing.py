"""The company's account with the service: the subscription with its cards, the plans and a plan
change, the cancellation, removing a card, the invoices and the support tickets. Every route
needs "company.settings.manage". The plan and status the company profile shows follow every
change made here."""
import copy

from aiohttp import web

from ..core import API, ApiError, ok, read_json, requires
from ..seed import billing as seed
from .company_profile import profile_store

routes = web.RouteTableDef()
control_routes = web.RouteTableDef()

MANAGE = "company.settings.manage"


def account_store(state):
    return state.store("billing", seed.account)


def _company(state, account):
    profile = profile_store(state)
    return {"id": 1, "company_name": profile.get("company_name", ""),
            "subscription_plan": profile.get("subscription_plan"),
            "subscription_status": account["company_status"] or profile.get("subscription_status"),
            "trial_ends_at": account["company_trial_ends_at"]}


def _set_profile(state, **values):
    profile_store(state).update(values)


@routes.get(API + "/billing/me")
@requires(MANAGE)
async def get_account(request):
    state = request.app["state"]
    account = account_store(state)
    if account["bare"]:
        return ok()
    # The service sends the account's parts beside "success", not under "data".
    extra = {"payment_methods": account["payment_methods"], "company": _company(state, account)}
    if account["subscription"] is not None:
        extra = {"subscription": account["subscription"], **extra}
    return ok(**extra)


@routes.get(API + "/billing/plans")
@requires(MANAGE)
async def list_plans(request):
    under = account_store(request.app["state"])["plans_under"]
    if under == "plans":
        return ok(plans=seed.plans())
    if under == "none":
        return ok()
    return ok(seed.plans())


@routes.post(API + "/subscription/change-plan")
@requires(MANAGE)
async def change_plan(request):
    body = await read_json(request)
    state = request.app["state"]
    plan = next((p for p in seed.plans() if p["plan_key"] == body.get("plan_key")), None)
    if plan is None:
        raise ApiError(400, "Unknown plan", "VALIDATION_ERROR")
    account = account_store(state)
    subscription = account["subscription"] or {"id": 9}
    subscription.update({"plan_key": plan["plan_key"], "display_name": plan.get("display_name") or plan["plan_name"],
                         "status": "active", "price_amount": plan["price_amount"], "currency": plan["currency"],
                         "billing_cycle": plan["billing_cycle"], "trial_ends_at": None, "cancel_at_period_end": False})
    account.update({"subscription": subscription, "company_status": None, "company_trial_ends_at": None, "bare": False})
    _set_profile(state, subscription_plan=plan["plan_key"], subscription_status="active")
    return ok(subscription)


@routes.post(API + "/subscription/cancel")
@requires(MANAGE)
async def cancel(request):
    body = await read_json(request)
    reason = body.get("reason")
    if reason is not None and not isinstance(reason, str):
        raise ApiError(400, "reason must be text", "VALIDATION_ERROR")
    state = request.app["state"]
    subscription = account_store(state)["subscription"]
    if subscription is None:
        raise ApiError(409, "The company has no subscription to cancel", "CONFLICT")
    # Kept as sent; the service never acts on the text.
    subscription["cancel_reason"] = reason or ""
    if body.get("immediate") is True:
        subscription["status"] = "cancelled"
        _set_profile(state, subscription_status="cancelled")
    else:
        subscription["cancel_at_period_end"] = True
    return ok(subscription)


@routes.delete(API + "/billing/payment-methods/{id}")
@requires(MANAGE)
async def remove_card(request):
    cards = account_store(request.app["state"])["payment_methods"]
    text = request.match_info["id"]
    card = next((c for c in cards if text.isdigit() and c["id"] == int(text)), None)
    if card is None:
        raise ApiError(404, "Card not found", "NOT_FOUND")
    cards.remove(card)
    if card.get("is_default") and cards:
        cards[0]["is_default"] = True
    return ok({"id": card["id"]})


@routes.get(API + "/billing/invoices")
@requires(MANAGE)
async def list_invoices(request):
    return ok(invoices=seed.invoices())


@routes.get(API + "/billing/support/tickets")
@requires(MANAGE)
async def list_tickets(request):
    return ok(tickets=seed.tickets())


@control_routes.post("/__control/billing")
async def control_billing(request):
    """{"variant": one of seed.VARIANTS} puts that account record in place of the stored one;
    {"plans": "data" | "plans" | "none"} chooses where the plans answer holds its list."""
    body = await read_json(request)
    state = request.app["state"]
    if "variant" in body:
        if body["variant"] not in seed.VARIANTS:
            raise ApiError(400, "Unknown variant", "BAD_REQUEST")
        account = seed.account()
        account.update(copy.deepcopy(seed.VARIANTS[body["variant"]]))
        state.stores["billing"] = account
    if "plans" in body:
        if body["plans"] not in ("data", "plans", "none"):
            raise ApiError(400, "Unknown plans answer", "BAD_REQUEST")
        account_store(state)["plans_under"] = body["plans"]
    return ok()
