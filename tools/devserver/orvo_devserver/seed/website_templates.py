"""The website template catalogue's seed: categories (one without a colour, one whose colour has
no "#", one without templates, one whose key holds a blank and a "?") and templates with their
pages, among them the odd records the client must survive: a template without a picture, one
whose picture is missing on the server, one whose pages have no home page, one without pages and
one with only the English name."""

# The templates whose pictures the server does not have (their addresses answer 404).
MISSING_PICTURES = {("shop", "market")}


def _names(base, hy, en, ru):
    return {base + "_hy": hy, base + "_en": en, base + "_ru": ru}


def categories():
    return [
        dict(id="business", color="#2563EB", **_names("name", "Բիզնես", "Business", "Бизнес")),
        dict(id="shop", color="16A34A", **_names("name", "Խանութ", "Online store", "Интернет-магазин")),
        dict(id="promo 2027?", color="#D97706", **_names("name", "Ակցիաներ", "Promotions", "Акции")),
        dict(id="portfolio", **_names("name", "Պորտֆոլիո", "Portfolio", "Портфолио")),
        dict(id="blog", color="#8B5CF6", **_names("name", "Բլոգ", "Blog", "Блог")),
    ]


def _page(slug, hy, en, ru, home=False):
    row = {"slug": slug, "is_home": home}
    row.update(_names("title", hy, en, ru))
    return row


def _thumb(category, id_):
    return "/website-templates/%s/%s/thumb.png" % (category, id_)


# (category, id, names, colour, picture, pages); page_count is the number of pages.
def templates():
    rows = [
        ("business", "consulting", _names("name", "Խորհրդատվություն", "Consulting firm", "Консалтинг"), "#2563EB",
         _thumb("business", "consulting"),
         [_page("services", "Ծառայություններ", "Services", "Услуги"),
          _page("home", "Գլխավոր", "Home", "Главная", home=True),
          _page("about", "Մեր մասին", "About us", "О нас"),
          _page("team", "Թիմ", "Team", "Команда"),
          _page("contact", "Կապ", "Contact", "Контакты")]),
        ("business", "agency", _names("name", "Գովազդային գործակալություն", "Creative agency", "Креативное агентство"),
         "#0EA5E9", "",
         [_page("home", "Գլխավոր", "Home", "Главная", home=True),
          _page("work", "Աշխատանքներ", "Our work", "Работы"),
          _page("contact", "Կապ", "Contact", "Контакты")]),
        ("shop", "boutique", _names("name", "Բուտիկ", "Fashion boutique", "Бутик"), "#EC4899",
         _thumb("shop", "boutique"),
         [_page("catalogue", "Տեսականի", "Catalogue", "Каталог"),
          _page("delivery", "Առաքում", "Delivery", "Доставка"),
          _page("returns", "Վերադարձ", "Returns", "Возврат"),
          _page("contact", "Կապ", "Contact", "Контакты")]),
        ("shop", "market", _names("name", "Մթերային շուկա", "Farmers market", "Фермерский рынок"), "#16A34A",
         "/website-templates/shop/market/missing.png",
         [_page("home", "Գլխավոր", "Home", "Главная", home=True),
          _page("produce", "Ապրանքներ", "Produce", "Продукты")]),
        ("promo 2027?", "spring sale?", _names("name", "Գարնանային զեղչեր", "Spring sale", "Весенняя распродажа"),
         "D97706", "",
         [_page("home", "Գլխավոր", "Home", "Главная", home=True),
          _page("offers", "Առաջարկներ", "Offers", "Предложения")]),
        ("portfolio", "photographer", {"name_en": "Photographer"}, "#8B5CF6", _thumb("portfolio", "photographer"), []),
    ]
    result = []
    for category, id_, names, colour, picture, pages in rows:
        row = {"id": id_, "category": category, "preview_color": colour, "preview_image": picture,
               "page_count": len(pages), "pages": pages}
        row.update(names)
        result.append(row)
    return result
