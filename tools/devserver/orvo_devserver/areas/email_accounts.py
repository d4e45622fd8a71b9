"""The company's mailboxes, as the e-mail inbox lists them (its filter and its senders). A first
cut: the list only; the mailbox administration adds the writes. Passwords are never part of an
answer."""
from aiohttp import web

from ..core import API, check_any, ok, signed_in_user
from ..seed import email as seed

routes = web.RouteTableDef()

_SECRET_KEYS = ("imap_password", "smtp_password")


def accounts_store(state):
    return state.store("email_accounts", seed.accounts)


def public_account(account):
    return {k: v for k, v in account.items() if k not in _SECRET_KEYS}


@routes.get(API + "/email-accounts")
async def list_accounts(request):
    check_any(signed_in_user(request), ("email.view", "integrations.manage"))
    return ok([public_account(a) for a in accounts_store(request.app["state"])])
