"""Social-network messages exchanged with one contact through the company's channel accounts, as
the customer page's timeline reads them."""
from aiohttp import web

from ..core import API, ApiError, check_any, ok, signed_in_user
from ..seed import communications as seed

routes = web.RouteTableDef()


def messages_by_contact_store(state):
    """{contact id: [message, ...]}."""
    return state.store("social_messages_by_contact", seed.social_messages)


@routes.get(API + "/social-accounts/messages/by-contact/{id}")
async def messages_by_contact(request):
    check_any(signed_in_user(request), ("social_messages.view", "customers.view", "contacts.view"))
    try:
        contact_id = int(request.match_info["id"])
    except ValueError:
        raise ApiError(400, "Invalid contact id", "BAD_REQUEST")
    return ok(list(messages_by_contact_store(request.app["state"]).get(contact_id, [])))
