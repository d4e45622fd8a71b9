"""The company profile: the seeded company's name with a website and an industry."""


def profile(company):
    return {"company_name": company.get("company_name", ""), "website": "https://orvo.example",
            "industry": "Retail"}
