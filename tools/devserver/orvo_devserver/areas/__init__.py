"""The areas of the stand-in, one module each (`areas/<area>.py`), found without being listed:
a new module here is served on the next start. tools/devserver/README.md shows how to write one.

An area module may have, all optional:
- `routes`, a `web.RouteTableDef` of its handlers (module-level `async def`s that read the
  server's data through `request.app["state"]`);
- `control_routes`, another `RouteTableDef`, served only with --test-control (under /__control/);
- `setup(app)`, for what a route table cannot say (a socket server, a middleware, data that must
  exist from the start).
"""
import importlib
import pkgutil


def discover():
    """Every area module of this folder, in name order."""
    names = sorted(info.name for info in pkgutil.iter_modules(__path__) if not info.name.startswith("_"))
    return [importlib.import_module(f"{__name__}.{name}") for name in names]


def install(app, area):
    setup = getattr(area, "setup", None)
    if callable(setup):
        setup(app)
    routes = getattr(area, "routes", None)
    if routes is not None:
        app.add_routes(routes)
    control_routes = getattr(area, "control_routes", None)
    if control_routes is not None and app["state"].test_control:
        app.add_routes(control_routes)
