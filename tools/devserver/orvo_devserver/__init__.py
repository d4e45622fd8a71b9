"""The stand-in server's application: core services plus every route module of this package.

A route module is any module here with a `setup(app, state)` function; it is picked up without
being listed, so areas can be added side by side.
"""
import importlib
import pkgutil

from aiohttp import web

from .core import State, envelope_middleware, API


def build_app(test_control=False, token_ttl=3600):
    state = State(token_ttl=token_ttl, test_control=test_control)
    app = web.Application(middlewares=[envelope_middleware], client_max_size=64 * 1024 * 1024)
    app["state"] = state
    for info in sorted(pkgutil.iter_modules(__path__), key=lambda m: m.name):
        if info.name in ("core",):
            continue
        module = importlib.import_module(f"{__name__}.{info.name}")
        setup = getattr(module, "setup", None)
        if callable(setup):
            setup(app, state)
    return app


__all__ = ["build_app", "API"]
