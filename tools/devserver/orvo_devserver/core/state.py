"""What one running stand-in holds in memory: users and tokens, the request log, the test-control
switches and each area's data. Handlers reach it as `request.app["state"]`."""
import secrets
import time

from .envelope import ApiError

REQUEST_LOG_SIZE = 500


class State:
    def __init__(self, users, company, token_ttl=3600, test_control=False):
        self.token_ttl = token_ttl
        self.test_control = test_control
        self.users = users
        self.company = company
        self.access_tokens = {}   # token -> {"user_id", "expires_at"}
        self.refresh_tokens = {}  # token -> user_id (one use)
        self.request_log = []     # {"method", "path", "query", "headers"[, "body" | "multipart"]}
        self.next_failures = []   # failures the next requests get: [{"status", "body" | "raw", "path"}]
        self.next_delays = []     # waits before the next requests: [{"ms", "path", "method", "hold"}]
        self.held = []            # requests kept waiting until test control releases them (events)
        self.waiting = 0          # requests in a queued delay or hold now
        self.every_delay_ms = 0   # a wait before every request (a slow line)
        self.stores = {}          # area data by name; see store()

    def store(self, name, make):
        """The data an area keeps under `name`, made by `make()` on first use. Areas that read each
        other's rows (orders pointing at contacts) ask for the same name and get the same rows."""
        if name not in self.stores:
            self.stores[name] = make()
        return self.stores[name]

    # tokens -------------------------------------------------------------------------------
    def issue_tokens(self, user_id):
        access = "at_" + secrets.token_urlsafe(24)
        refresh = "rt_" + secrets.token_urlsafe(24)
        self.access_tokens[access] = {"user_id": user_id, "expires_at": time.time() + self.token_ttl}
        self.refresh_tokens[refresh] = user_id
        return access, refresh

    def user_by_id(self, user_id):
        for u in self.users:
            if u["id"] == user_id:
                return u
        return None

    def user_for_token(self, token):
        """The user of a valid access token, or raises the 401 the real service sends."""
        if not token:
            raise ApiError(401, "Authentication required", "UNAUTHORIZED")
        entry = self.access_tokens.get(token)
        if entry is None:
            raise ApiError(401, "Invalid token", "INVALID_TOKEN")
        if entry["expires_at"] <= time.time():
            raise ApiError(401, "Token expired", "TOKEN_EXPIRED")
        return self.user_by_id(entry["user_id"])
