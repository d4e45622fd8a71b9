/*
 * Lays out one company record as a read-only panel and runs it as a modal that answers yes or no.
 * The constructor reads the JSON once into labels and thumbnails and keeps no copy, so a later
 * change of the record does not reach an open panel. Lines without a value are left out, and the
 * captions are aligned in one step after the last line is added. The button only closes the dialog
 * with true; showCdbCompanyDetail turns that, or a close without a value, into a bool.
 */
#include "screens/contacts/cdb_company_detail.h"

#include "i18n/i18n.h"
#include "i18n/contacts_table.h"
#include "models/json_readers.h"
#include "screens/contacts/cdb_companies_state.h"
#include "theme/icons.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/network_image.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kLabelWidth = 110;
constexpr int kThumb = 96;

// The format is fixed to plain text because the values come from company data: with QLabel's
// default, a text such as "<b>A</b>" would be drawn as markup.
QLabel* plain(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A label in a muted column and its value beside it, wrapping; the label above its value where
// the two do not fit side by side (a long address or link in a narrow window). The label, or
// null when there is no value.
QLabel* addLine(QVBoxLayout* lines, const QString& label, const QString& value, QWidget* parent)
{
    if (value.isEmpty())
        return nullptr;
    // The row starts without a parent and gets one from addLayout below. The two labels belong to
    // `parent`, not to the layout.
    auto* row = new FieldRowLayout(nullptr, 12);
    QLabel* caption = plain(label, parent);
    caption->setProperty("tone", L("muted"));
    row->addWidget(caption, 0, Qt::AlignTop);
    row->addWidget(plain(value, parent), 1);
    lines->addLayout(row);
    return caption;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* label = plain(text, parent);
    label->setProperty("textStyle", L("dialogTitle"));
    return label;
}

}  // namespace

CdbCompanyDetail::CdbCompanyDetail(const QJsonObject& company, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("cdbCompanyDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 18, 22, 18);
    column->setSpacing(12);
    QLabel* name = plain(cdb::nameOf(company), this);
    name->setObjectName(L("companyName"));
    name->setProperty("textStyle", L("appBarTitle"));
    column->addWidget(name);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(8);
    // Collects the captions of both groups of lines for the alignment further down. A line that
    // was left out adds a null here.
    QList<QLabel*> captions;
    captions << addLine(lines, i18n::tr(L("cdb.category")), asString(company.value(L("category_name"))), this);
    captions << addLine(lines, i18n::tr(L("contacts.email")), asString(company.value(L("email"))), this);
    captions << addLine(lines, i18n::tr(L("contacts.city")), asString(company.value(L("city"))), this);
    captions << addLine(lines, i18n::tr(L("contacts.addressLine1")), asString(company.value(L("address"))), this);
    captions << addLine(lines, i18n::tr(L("contacts.country")), asString(company.value(L("country"))), this);
    // The numbers "+100", "200" and "300" give "200, 300" as landlines and "+100" as the mobile. A
    // group without numbers joins to an empty text, so addLine drops its line.
    captions << addLine(lines, i18n::tr(L("cdb.landline")), cdb::landlinesOf(company).join(L(", ")), this);
    captions << addLine(lines, i18n::tr(L("cdb.mobile")), cdb::mobilesOf(company).join(L(", ")), this);
    captions << addLine(lines, i18n::tr(L("common.description")), asString(company.value(L("description"))), this);
    column->addLayout(lines);

    const QList<cdb::Link> links = cdb::linksOf(company);
    if (!links.isEmpty()) {
        column->addWidget(caption(i18n::contacts2::tr2(L("c2.socialLinks")), this));
        auto* linkLines = new QVBoxLayout;
        linkLines->setSpacing(8);
        // The link captions go into the same list as those above, so the alignment has to stay
        // after this loop for all values to start at one column.
        for (const cdb::Link& link : links)
            captions << addLine(linkLines, link.platform, link.url, this);
        column->addLayout(linkLines);
    }
    // One column of names, as wide as before and wider only for a longer word (Armenian).
    ui::alignLabelColumn(captions, kLabelWidth, kLabelWidth);

    const QStringList images = cdb::imagesOf(company);
    if (!images.isEmpty()) {
        column->addWidget(caption(i18n::contacts2::tr2(L("c2.images")), this));
        auto* box = new QWidget(this);
        box->setObjectName(L("companyImages"));
        auto* flow = new FlowLayout(box, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& address : images) {
            auto* image = new NetworkImage(box);
            image->setFixedSize(kThumb, kThumb);
            image->setRadius(8);
            image->setFit(NetworkImage::Fit::cover);
            image->setFallbackIcon(L("broken_image"));
            image->setSource(address);
            flow->addWidget(image);
        }
        column->addWidget(box);
    }

    auto* create = new QPushButton(i18n::tr(L("cdb.createLead")), this);
    create->setObjectName(L("createLead"));
    create->setIcon(icons::icon(L("person_add"), QColor(kOnAccentRgb)));
    column->addSpacing(6);
    column->addWidget(create, 0, Qt::AlignLeft);
    markMainButton(create);
    // The value has to stay a bool, because showCdbCompanyDetail waits for the result of
    // showAppModal<bool>. No import starts here.
    connect(create, &QPushButton::clicked, this, [this] { closeDialogWith(this, true); });
}

QCoro::Task<bool> showCdbCompanyDetail(QWidget* context, QJsonObject company)
{
    // The builder holds its own copy of the company, so it does not depend on this coroutine's
    // parameter.
    ModalBuilder builder = [company](ModalLayer&) -> QWidget* { return new CdbCompanyDetail(company); };
    ModalOptions options;
    options.maxWidth = 560;
    auto shown = showAppModal<bool>(context, std::move(builder), options);
    const std::optional<bool> create = co_await std::move(shown);
    // A dialog closed without a value leaves the optional empty, which counts as "do not create a
    // lead".
    co_return create.value_or(false);
}

}  // namespace orvo
