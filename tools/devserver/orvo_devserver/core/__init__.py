"""What every area shares; an area imports it all from here:

    from ..core import API, ApiError, Listing, current_user, ok, read_json, requires_any

- envelope: `ok`, `fail`, `ApiError`, `read_json`, the `API` prefix
- auth: `requires`, `requires_any`, `signed_in`, `current_user`, `signed_in_user`, `can`,
  `public_user`, the `TOKEN_IN_…` sources
- lists: `Listing`, `DateRange`, `as_text`, `as_flag`, and for odd lists the single steps `search_rows`,
  `where_equal`, `where_in`, `where_flag`, `where_dates`, `sort_rows`, `paginate`
- state: `State` (`request.app["state"]`): users, tokens, `store(name, make)`, the request log
- middleware: the request log, test-control failures and delays, `ApiError` to envelope
"""
from .auth import (TOKEN_IN_EITHER, TOKEN_IN_HEADER, TOKEN_IN_QUERY, bearer_token, can, check_any,
                   current_user, public_user, requires, requires_any, signed_in, signed_in_user)
from .envelope import API, ApiError, dumps, fail, ok, read_json
from .lists import (DateRange, Listing, as_flag, as_text, paginate, search_rows, sort_rows, where_dates,
                    where_equal, where_flag, where_in)
from .middleware import envelope_middleware
from .state import State

__all__ = [
    "API", "ApiError", "dumps", "fail", "ok", "read_json",
    "TOKEN_IN_EITHER", "TOKEN_IN_HEADER", "TOKEN_IN_QUERY", "bearer_token", "can", "check_any",
    "current_user", "public_user", "requires", "requires_any", "signed_in", "signed_in_user",
    "DateRange", "Listing", "as_flag", "as_text", "paginate", "search_rows", "sort_rows", "where_dates",
    "where_equal", "where_flag", "where_in",
    "envelope_middleware", "State",
]
