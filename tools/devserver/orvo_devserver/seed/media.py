"""The media library's seed: categories (one named only under "name", one without a colour, one
with a colour that is not "#RRGGBB") and files of every type, among them the odd records the
client must survive: a thumbnail that is null or empty, a path without a leading "/", an address
on another host, a name that looks like a path and a file without a size."""
from .common import canary


def categories():
    return [
        {"id": 1, "category_name": "Products", "description": "Catalogue photos", "color": "#3B82F6"},
        {"id": 2, "category_name": "Banners", "description": "Website headers and promotions", "color": "#EC4899"},
        {"id": 3, "name": "Documents", "description": "", "color": "#F59E0B"},
        {"id": 4, "category_name": "Team", "description": "Staff portraits"},
        {"id": 5, "category_name": "Archive", "description": "Old campaigns", "color": "blue"},
    ]


def _file(id_, media_type, name, file_type, size, category_id, url=None, thumb="same", mime=None,
          created="2026-03-0%dT10:15:00Z"):
    row = {"id": id_, "media_type": media_type, "original_name": name, "file_name": "f%d.%s" % (id_, file_type),
           "file_type": file_type, "mime_type": mime, "file_size": size, "alt_text": "", "description": "",
           "category_id": category_id, "created_at": created % (1 + id_ % 9),
           "file_url": url if url is not None else "/uploads/media-%d.%s" % (id_, file_type)}
    if thumb == "same":
        row["thumbnail_url"] = row["file_url"] if media_type == "image" else None
    else:
        row["thumbnail_url"] = thumb
    return row


def media():
    rows = [
        _file(1, "image", "storefront.png", "png", 245760, 2, mime="image/png"),
        _file(2, "image", "jazve-set.jpg", "jpg", 1572864, 1, mime="image/jpeg"),
        _file(3, "image", "team-photo.png", "png", 512, 4, thumb=None),
        _file(4, "image", "icon-empty-thumb.png", "png", 2048, None, thumb=""),
        _file(5, "image", "relative.png", "png", 3000, 1, url="uploads/relative.png"),
        _file(6, "image", "elsewhere.png", "png", 88000, None, url="https://cdn.elsewhere.example/pic.png"),
        _file(7, "document", "price-list-2026.pdf", "pdf", 1048575, 3, mime="application/pdf"),
        _file(8, "document", "../../etc/passwd", "doc", 1024, 3),
        _file(9, "video", "promo-spring.mp4", "mp4", 10485760, 2, mime="video/mp4"),
        _file(10, "other", "brand-fonts.zip", "zip", None, None),
        _file(11, "image", "banner-summer.webp", "webp", 402000, 2),
        _file(12, "image", "logo.svg", "svg", 7400, 99),
        _file(13, "video", "how-to-order.mp4", "mp4", 52428800, None),
        _file(14, "other", canary("data export") + ".csv", "csv", 2560, 5),
    ]
    del rows[9]["file_size"]
    rows[3]["original_name"] = None
    # Enough images for a second page of 24.
    for i in range(15, 45):
        rows.append(_file(i, "image", "gallery-%02d.jpg" % (i - 14), "jpg", 20000 + i * 997, 1 + i % 2))
    return rows
