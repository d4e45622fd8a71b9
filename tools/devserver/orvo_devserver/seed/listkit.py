"""The demo list of the shared list page: 250 customers with a status, an amount, a date, a region
and an owner, the same rows on every run."""
import datetime
import random

FIRST = ["Anna", "Armen", "Lilit", "Davit", "Sona", "Tigran", "Mariam", "Aram", "Nare", "Hayk",
         "Elena", "Ivan", "Olga", "Sergey", "Karen", "Ani", "Gor", "Milena", "Narek", "Emma"]
LAST = ["Hakobyan", "Grigoryan", "Avetisyan", "Mkrtchyan", "Hovhannisyan", "Sargsyan", "Petrosyan",
        "Karapetyan", "Vardanyan", "Ghazaryan", "Petrov", "Ivanova", "Smirnov", "Harutyunyan"]
COMPANIES = ["Ararat Trade", "Sevan Foods", "Yerevan Motors", "Dilijan Wood", "Gyumri Textile",
             "Noyan Tech", "Masis Build", "Aragats Dairy", "Zangak Print", "Lori Stone"]
REGIONS = ["Yerevan", "Gyumri", "Vanadzor", "Dilijan", "Abovyan"]
STATUSES = ["pending", "approved", "paid", "completed", "processing", "canceled", "refunded"]
OWNERS = ["Davit Sargsyan", "Lilit Avetisyan", "Armen Grigoryan", "Sona Mkrtchyan"]
BASE_DAY = datetime.datetime(2025, 3, 28, 17, 30)


def demo_items():
    """The 250 rows of the demo list."""
    rng = random.Random(20250328)  # the same rows on every run
    rows = []
    moment = BASE_DAY
    for i in range(1, 251):
        first = rng.choice(FIRST)
        last = rng.choice(LAST)
        moment -= datetime.timedelta(hours=rng.randint(2, 14), minutes=rng.choice([0, 15, 30, 45]))
        rows.append({
            "id": i,
            "name": f"{first} {last}",
            "email": f"{first.lower()}.{last.lower()}{i}@example.am",
            "phone": "+3749%d%06d" % (rng.choice([1, 3, 4, 5, 8, 9]), rng.randint(0, 999999)),
            "company": rng.choice(COMPANIES),
            "status": rng.choice(STATUSES),
            "amount": round(rng.uniform(5, 2500) * rng.choice([100, 100, 1000]) / 10, 2),
            "currency": "USD" if rng.random() < 0.12 else "AMD",
            "items": rng.randint(1, 12),
            "region": rng.choice(REGIONS),
            "owner": rng.choice(OWNERS),
            "created_at": moment.strftime("%Y-%m-%dT%H:%M:%S"),
        })
    return rows
