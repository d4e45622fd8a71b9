"""The stores that more than one area reads: the sales records (the activity log describes them,
the assistant's batches change them), the company's members and roles, and what a member may do.
Each area module imports from here, so no two areas import each other."""
from ..seed import company as company_seed
from ..seed import roles as roles_seed
from ..seed import sales as sales_seed


def requests_store(state):
    return state.store("sales_requests", lambda: sales_seed.with_list_fields("request", sales_seed.request_records()))


def orders_store(state):
    return state.store("sales_orders", lambda: sales_seed.with_list_fields(
        "order", sales_seed.order_records(request_rows=requests_store(state))))


def deliveries_store(state):
    return state.store("sales_deliveries", lambda: sales_seed.with_list_fields(
        "delivery", sales_seed.delivery_records(order_rows=orders_store(state))))


def transactions_store(state):
    return state.store("sales_transactions", lambda: sales_seed.with_list_fields(
        "transaction", sales_seed.transaction_records(order_rows=orders_store(state))))


def users_store(state):
    return state.store("company_users", lambda: company_seed.users(state.users))


def roles_store(state):
    return state.store("roles", roles_seed.roles)


def role_keys_by_id():
    return {i: k for k, i in roles_seed.permission_ids().items()}


def held_role(state, user):
    """The role the user holds, or None."""
    for member in users_store(state):
        if member.get("id") == user.get("id") and member.get("company_role_id"):
            for row in roles_store(state):
                if row["id"] == member["company_role_id"]:
                    return row
    return None


def permissions_of(state, user):
    """What a signed-in user may do: everything for an author, else their role's strings, else
    the account's own list."""
    if user.get("role") == "author":
        return list(state.company["all_permissions"])
    role = held_role(state, user)
    if role is None:
        return list(user.get("permissions", []))
    keys = role_keys_by_id()
    return [keys[i] for i in role["permission_ids"] if i in keys]
