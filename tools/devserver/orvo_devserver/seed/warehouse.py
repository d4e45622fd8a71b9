"""Warehouses and their stock: three warehouses (one default, one without a code) and the
catalogue products some of them already hold."""
from . import catalogue

# The catalogue rows offered for seeding: the base list and its larger packs.
SEEDABLE_COUNT = 40


def seedable_products():
    return catalogue.products(SEEDABLE_COUNT)


def warehouses():
    return [
        {"id": 1, "warehouse_name": "Main warehouse", "warehouse_code": "MAIN", "is_default": True,
         "is_active": True, "location_id": 1, "manager_user_id": 2, "description": "Central stock for Yerevan."},
        {"id": 2, "warehouse_name": "Gyumri store", "warehouse_code": "GYU", "is_default": False,
         "is_active": True, "location_id": 2, "manager_user_id": None, "description": ""},
        {"id": 3, "warehouse_name": "Returns shelf", "warehouse_code": "", "is_default": False,
         "is_active": False, "location_id": None, "manager_user_id": 40, "description": "Damaged and returned goods."},
    ]


def stock():
    """Stock items: {warehouse id: {product id: quantity}}."""
    return {
        1: {1: 40, 2: 12, 4: 6, 7: 150, 10: 3, 13: 20, 16: 2, 21: 35},
        2: {1: 8, 3: 15},
        3: {},
    }
