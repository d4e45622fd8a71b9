"""The stand-in server: `core` (envelope, auth, list helpers, request log), one module per area in
`areas/`, their seed data in `seed/`, and `application.build_app` joining them.

Importing this package imports nothing else, so tools can use `orvo_devserver.seed` without the
web framework.
"""
