/*
 * Builds the read-only summary of a contact and runs it as a coroutine. showContactQuickView asks
 * the server for the contact, keeps the list row's own data when that brings nothing usable, and
 * hands the resulting JSON map to a modal builder. The builder has contactQuickViewSections turn
 * the map into headings and label/value pairs, then stacks one widget per section with the profile
 * button last. The value that button closes the dialog with comes back through the modal as the
 * coroutine's result.
 */
#include "screens/contacts/contact_quick_view.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

// Defined after the includes so that the one-letter macro cannot rewrite anything inside the
// headers. QStringLiteral accepts only a string literal, so helpers that receive a `const char*`
// key convert it at run time instead.
#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kLabelColumn = 116;
constexpr int kMaxWidth = 520;
const QString kDash = QStringLiteral("—");

QString text(const QJsonObject& map, const char* key)
{
    const QString value = asString(map.value(QLatin1String(key)));
    return value.isEmpty() ? kDash : value;
}

QString yesNo(const QJsonObject& map, const char* key)
{
    return i18n::tr(asBool(map.value(QLatin1String(key))) ? L("common.yes") : L("common.no"));
}

// `empty` is what the user reads when the value holds no readable date.
QString dateOf(const QJsonObject& map, const char* key, const QString& empty = kDash)
{
    const std::optional<QDateTime> moment = asDate(map.value(QLatin1String(key)));
    return moment ? i18n::fmtDate(*moment) : empty;
}

QString label(const char* key)
{
    return i18n::tr(QString::fromLatin1(key));
}

QLabel* mutedLabel(const QString& text, qreal px, int weight, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("tone", L("muted"));
    label->setFont(ui::sizedFont(label->font(), px, weight));
    return label;
}

QWidget* sectionView(const QuickViewSection& section, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(L("quickViewSection"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = mutedLabel(section.heading, 12, QFont::Bold, box);
    heading->setObjectName(L("quickViewHeading"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    for (const auto& [name, value] : section.rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* nameLabel = mutedLabel(name, 13, -1, box);
        nameLabel->setObjectName(L("quickViewLabel"));
        // The fixed width lines the values up in one column across all sections; the value label
        // takes the rest of the line.
        nameLabel->setFixedWidth(kLabelColumn);
        nameLabel->setWordWrap(true);
        // Top alignment keeps a short name beside the first line of a value that wraps over
        // several.
        nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(nameLabel, 0, Qt::AlignTop);
        // Server and user text: shown literally, selectable for copying.
        auto* valueLabel = ui::plainLabel(value, box);
        valueLabel->setObjectName(L("quickViewValue"));
        valueLabel->setWordWrap(true);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(valueLabel, 1);
        column->addLayout(line);
    }
    return box;
}

// The widget is returned without a parent, so the receiver has to take ownership of it.
QWidget* quickViewContent(const QString& title, const QJsonObject& map)
{
    auto* content = new QWidget;
    content->setObjectName(L("contactQuickView"));
    auto* column = new QVBoxLayout(content);
    // Room on the right for the dialog's round close button beside the title.
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    auto* heading = ui::plainLabel(title, content);
    heading->setObjectName(L("quickViewTitle"));
    heading->setFont(ui::sizedFont(heading->font(), 17, QFont::Bold));
    heading->setWordWrap(true);
    // With the column's own right margin of 20 this keeps 56 pixels free beside the title.
    heading->setContentsMargins(0, 0, 36, 0);
    column->addWidget(heading);
    for (const QuickViewSection& section : contactQuickViewSections(map))
        column->addWidget(sectionView(section, content));
    auto* open = new QPushButton(i18n::tr(L("c2.openProfile")), content);
    open->setObjectName(L("quickViewOpenProfile"));
    open->setProperty("variant", L("outlined"));
    // The button is also the connection's context, so the handler ends with the button it
    // captures. The `true` is what tells showContactQuickView that the profile was asked for.
    QObject::connect(open, &QPushButton::clicked, open, [open] { closeDialogWith(open, true); });
    column->addWidget(open, 0, Qt::AlignLeft);
    return content;
}

}  // namespace

QList<QuickViewSection> contactQuickViewSections(const QJsonObject& map)
{
    // Every type other than "customer", a missing one included, is labelled as a lead.
    const bool customer = asString(map.value(L("contact_type"))) == u"customer";
    // The order here is the order on screen. These four sections are present even when their
    // fields are empty.
    QList<QuickViewSection> sections{
        {i18n::tr(L("c2.personalInfo")),
         {{label("contacts.email"), text(map, "email")},
          {label("contacts.phone"), text(map, "phone")},
          {label("contacts.mobile"), text(map, "mobile")}}},
        {i18n::tr(L("c2.companyInfo")),
         {{label("contacts.company"), text(map, "contact_company_name")},
          {label("contacts.jobTitle"), text(map, "job_title")},
          {label("contacts.type"), i18n::tr(customer ? L("contacts.customer") : L("contacts.lead"))},
          {label("contacts.status"), text(map, "status_name")}}},
        {i18n::tr(L("c2.additionalInfo")),
         {{label("contacts.leadSource"), text(map, "source_name")},
          {label("c2.leadScore"), QString::number(asInt(map.value(L("lead_score"))))},
          {label("c2.created"), dateOf(map, "created_at")},
          {label("c2.lastContacted"), dateOf(map, "last_contacted_at", i18n::tr(L("customers.never")))}}},
        {i18n::tr(L("contacts.consents")),
         {{label("contacts.emailConsent"), yesNo(map, "email_consent")},
          {label("contacts.smsConsent"), yesNo(map, "sms_consent")},
          {label("contacts.phoneConsent"), yesNo(map, "phone_consent")}}},
    };
    // Unlike the sections above, the notes are left out entirely when empty, so no block with a
    // lone dash appears.
    if (!asString(map.value(L("notes"))).isEmpty())
        sections.append({i18n::tr(L("contacts.notes")), {{label("contacts.notes"), text(map, "notes")}}});
    return sections;
}

QCoro::Task<bool> showContactQuickView(QWidget* context, Contact row)
{
    // The widget may be destroyed while the request runs; the QPointer turns null then, where the
    // raw pointer would dangle.
    QPointer<QWidget> owner(context);
    // The starting value is the fallback: it is replaced only by an answer whose "data" is an
    // object.
    QJsonObject map = row.raw;
    try {
        const QString path = L("/contacts/") + QString::number(row.id);
        QCoro::Task<QJsonObject> fetching = ApiClient::instance().get(path);
        const QJsonObject answer = co_await std::move(fetching);
        const QJsonValue data = answer.value(L("data"));
        if (data.isObject())
            map = data.toObject();
    } catch (...) {
        // The row itself is enough to show: the detail only adds to it.
    }
    if (!owner)
        co_return false;
    const QString title = row.fullName();
    // Title and map are captured by value, so the builder does not depend on this coroutine's
    // locals when the modal calls it.
    ModalBuilder build = [title, map](ModalLayer&) -> QWidget* { return quickViewContent(title, map); };
    ModalOptions options;
    options.maxWidth = kMaxWidth;
    QCoro::Task<std::optional<bool>> shown = showAppModal<bool>(owner, std::move(build), options);
    const std::optional<bool> opened = co_await std::move(shown);
    // Closing the dialog in any way that gives no value counts as "do not open the profile".
    co_return opened.value_or(false);
}

}  // namespace orvo
