/*
 * Loads one product and shows it read-only in a modal. showProductDetail() waits for the load,
 * then hands the detail to a sheet whose constructor builds the content once, leaving out
 * pictures, description and custom fields that are empty. Afterwards only two things change:
 * select() swaps the large picture and the marked thumbnail, and a resize turns the two panels
 * between a row and a column.
 */
#include "screens/catalogue/product_detail_sheet.h"

#include "i18n/i18n.h"
#include "screens/catalogue/product_thumbnail.h"
#include "screens/catalogue/product_values.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/custom_fields/custom_fields_view.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/network_image.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#define L QStringLiteral

namespace orvo {

namespace {

// A missing text and an empty one both show as the dash, so a row never has a blank value.
QString orDash(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : L("—");
}

// A titled panel of label and value rows, separated by thin dividers.
QWidget* panel(const QString& name, const QString& title, const QList<std::pair<QString, QString>>& rows, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    // The property is what a style sheet rule can match; the attribute below makes Qt paint a
    // style sheet background on this bare widget.
    box->setProperty("surface", L("field"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    QLabel* heading = ui::plainLabel(title.toUpper(), box);
    heading->setFont(ui::sizedFont(heading->font(), 11, QFont::Bold));
    setStyleProperty(heading, "tone", L("muted"));
    column->addWidget(heading);
    bool first = true;
    for (const auto& [label, value] : rows) {
        // The divider goes in front of a row, except the first: five rows get four dividers and
        // none hangs at the end.
        if (!first)
            column->addWidget(ui::horizontalDivider(box));
        first = false;
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        QLabel* key = ui::plainLabel(label, box);
        setStyleProperty(key, "tone", L("muted"));
        line->addWidget(key);
        QLabel* shown = ui::plainLabel(value, box);
        shown->setObjectName(L("detailValue"));
        shown->setFont(ui::sizedFont(shown->font(), 13, QFont::Bold));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shown->setWordWrap(true);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // With the only stretch in the line, the value takes the width the label leaves and wraps
        // inside it.
        line->addWidget(shown, 1);
        column->addLayout(line);
    }
    // Side by side, the shorter panel is as tall as the other; the spare height collects here
    // instead of spreading the rows apart.
    column->addStretch(1);
    return box;
}

}  // namespace

// `dialog` may be null, as it is by default; the two close buttons then do nothing.
ProductDetailSheet::ProductDetailSheet(ProductDetail detail, ModalLayer* dialog, QWidget* parent)
    : QWidget(parent), m_detail(std::move(detail))
{
    setObjectName(L("productDetail"));
    // Refers to the member, not to the parameter `detail`, which has been moved from by now.
    const Product& p = m_detail.product;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    auto* header = new DialogHeader(i18n::tr(L("prod.detailsTitle")), this);
    connect(header, &DialogHeader::closeClicked, this, [dialog] {
        if (dialog)
            dialog->closeWithoutValue();
    });
    column->addWidget(header);

    // Without pictures `m_large` stays null and no thumbnails are made; select() relies on the
    // same emptiness test before it uses `m_large`.
    if (!m_detail.images.isEmpty()) {
        m_large = new NetworkImage(this);
        m_large->setObjectName(L("productImage"));
        m_large->setFixedHeight(260);
        m_large->setRadius(12);
        m_large->setFit(NetworkImage::Fit::contain);
        m_large->setFallbackIcon(L("broken_image"));
        column->addWidget(m_large);
        // A single picture needs no strip, so `m_thumbnails` stays empty for it.
        if (m_detail.images.size() > 1) {
            auto* strip = new QWidget;
            strip->setObjectName(L("thumbnailStrip"));
            auto* row = new QHBoxLayout(strip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            for (int i = 0; i < m_detail.images.size(); ++i) {
                auto* thumb = new ProductThumbnail(m_detail.images[i], strip);
                thumb->setObjectName(L("thumbnail_%1").arg(i));
                // Object names count from 0 and spoken names from 1: the first picture is
                // "thumbnail_0" but is read out with the number 1.
                thumb->setAccessibleName(i18n::tr(L("prod.images")) + QLatin1Char(' ') + QString::number(i + 1));
                // `i` is captured by value and is the index into both the images and
                // `m_thumbnails`, which are filled in the same order; select() needs them to
                // match.
                connect(thumb, &ClickableRow::activated, this, [this, i] { select(i); });
                row->addWidget(thumb);
                m_thumbnails.append(thumb);
            }
            // Keeps a few thumbnails together at the left when the strip is wider than they need.
            row->addStretch(1);
            QScrollArea* scroll = ui::plainScrollArea(strip, this);
            scroll->setObjectName(L("thumbnailScroll"));
            scroll->setWidgetResizable(true);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setFixedHeight(ProductThumbnail::kSize + 2);
            column->addWidget(scroll);
        }
        // Runs after the thumbnails exist, so that the first one is marked along with the large
        // picture being filled.
        select(0);
    }

    const QString yes = i18n::tr(L("common.yes"));
    const QString no = i18n::tr(L("common.no"));
    // Starts as a row, so panelsSideBySide() is true until a resize to a narrower width turns it.
    // Both panels get stretch 1 and share the width equally.
    m_panels = new QBoxLayout(QBoxLayout::LeftToRight);
    m_panels->setSpacing(12);
    m_panels->addWidget(panel(L("basicPanel"), i18n::tr(L("prod.basicInfo")),
                              {{i18n::tr(L("common.name")), p.name.isEmpty() ? L("—") : p.name},
                               {L("SKU"), orDash(p.sku)},
                               {i18n::tr(L("prod.category")), orDash(p.categoryName)},
                               {i18n::tr(L("contacts.status")), i18n::tr(p.isActive ? L("prod.active") : L("products.inactive"))},
                               {i18n::tr(L("prod.featured")), p.isFeatured ? yes : no}},
                              this),
                        1);
    m_panels->addWidget(panel(L("pricingPanel"), i18n::tr(L("prod.pricingStock")),
                              {{i18n::tr(L("prod.price")), money(p.price, p.currency)},
                               {i18n::tr(L("prod.salePrice")), p.salePrice ? money(*p.salePrice, p.currency) : L("—")},
                               {i18n::tr(L("prod.stockStatus")), stockStatusText(p.stockStatus)},
                               {i18n::tr(L("prod.stockQty")), QString::number(p.stockQuantity)},
                               {i18n::tr(L("prod.currency")), p.currency.isEmpty() ? L("—") : p.currency}},
                              this),
                        1);
    column->addLayout(m_panels);

    // The full description wins; a missing or empty one falls back to the short one. If that is
    // empty too, no label is made.
    const QString description = p.fullDescription && !p.fullDescription->isEmpty() ? *p.fullDescription
                                                                                   : p.shortDescription.value_or(QString());
    if (!description.isEmpty()) {
        QLabel* text = ui::plainLabel(description, this);
        text->setObjectName(L("productDescription"));
        text->setWordWrap(true);
        text->setFont(ui::sizedFont(text->font(), 13));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(text);
    }
    if (!m_detail.cfDefs.isEmpty()) {
        auto* fields = new CustomFieldsView(m_detail.cfDefs, m_detail.cfValues, this);
        fields->setObjectName(L("productCustomFields"));
        column->addWidget(fields);
    }
    auto* close = new QPushButton(i18n::tr(L("common.close")), this);
    close->setObjectName(L("closeButton"));
    close->setProperty("variant", L("outlined"));
    connect(close, &QPushButton::clicked, this, [dialog] {
        if (dialog)
            dialog->closeWithoutValue();
    });
    column->addWidget(close, 0, Qt::AlignRight);
    column->addStretch(1);
}

// Out-of-range indexes are pulled to the nearest picture: with three pictures, 7 selects index 2
// and -1 selects index 0. The cast gives std::clamp three values of one type.
void ProductDetailSheet::select(int index)
{
    if (m_detail.images.isEmpty())
        return;
    m_selected = std::clamp(index, 0, int(m_detail.images.size()) - 1);
    m_large->setSource(m_detail.images[m_selected]);
    for (int i = 0; i < m_thumbnails.size(); ++i)
        m_thumbnails[i]->setSelected(i == m_selected);
}

bool ProductDetailSheet::panelsSideBySide() const
{
    return m_panels->direction() == QBoxLayout::LeftToRight;
}

// At 560 pixels the panels stand side by side, at 559 one under the other. Changing the direction
// keeps the panels in the layout, so nothing is rebuilt.
void ProductDetailSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_panels->setDirection(width() >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

QCoro::Task<> showProductDetail(QWidget* context, Product product)
{
    // `context` can be destroyed while the load is awaited; the guard turns null then, and the
    // dead pointer is not used.
    QPointer<QWidget> guard(context);
    QCoro::Task<ProductDetail> load = ProductsState::loadDetail(std::move(product));
    ProductDetail detail = co_await std::move(load);
    if (!guard)
        co_return;
    ModalOptions options;
    options.maxWidth = 760;
    // The sheet brings its own header with a close button, so the modal's would be a second one.
    options.showCloseButton = false;
    // The factory holds its own copy of the detail and gives the sheet another, so the sheet does
    // not depend on this coroutine's variables. Passing the layer lets its buttons close the
    // modal; the sheet returns no value, so the result is dropped.
    QCoro::Task<std::any> shown = showAppModalAny(
        context, [detail](ModalLayer& dialog) { return new ProductDetailSheet(detail, &dialog); }, options);
    co_await std::move(shown);
}

}  // namespace orvo
