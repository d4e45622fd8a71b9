"""PBX accounts: the company's hosted-PBX connections (the call log's account filter reads them)."""
from aiohttp import web

from ..core import API, ok, requires_any
from ..seed import pbx as seed

routes = web.RouteTableDef()

# Seeing the accounts; changing them takes "integrations.manage".
VIEW_ACCOUNTS = ("integrations.manage", "pbx.manage", "company.view")


def accounts_store(state):
    return state.store("pbx_accounts", seed.accounts)


@routes.get(API + "/pbx-accounts")
@requires_any(*VIEW_ACCOUNTS)
async def list_accounts(request):
    return ok(accounts_store(request.app["state"]))
