"""The stand-in's application: core services plus every area of `areas/`."""
from aiohttp import web

from . import areas
from .core import State, envelope_middleware
from .seed import app as company_seed, session as session_seed

MAX_BODY = 64 * 1024 * 1024


def build_app(test_control=False, token_ttl=3600):
    state = State(users=session_seed.users(), company=company_seed.company(),
                  token_ttl=token_ttl, test_control=test_control)
    app = web.Application(middlewares=[envelope_middleware], client_max_size=MAX_BODY)
    app["state"] = state
    for area in areas.discover():
        areas.install(app, area)
    return app
